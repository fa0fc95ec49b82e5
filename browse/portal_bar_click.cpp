// A click on the session portal's scroll bar: arrows and pages step while held, the thumb
// is dragged along the track and the portal scrolls to where it is let go.
#include "edit_session.h"
#include "portal_rows.h"
#include "zoom.h"

namespace {

constexpr int16_t kThumbSlop = 26;

PortalEditState& P() { return Edit.portal; }

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

ScrollBarGeometry BarNow() {
  ScrollBarGeometry g;
  const int16_t w = int16_t(P().scrollBar.right - P().scrollBar.left);
  ComputeScrollBarGeometry(&P().scrollBar, w, P().scrollValue, P().scrollMaximum, &g);
  return g;
}

}  // namespace

Boolean TrackPortalThumb(Point press, const ScrollTrackInput* input) {
  if (!P().hasScrollBar || P().scrollMaximum <= 0 || input == nullptr) return 0;
  const ScrollBarGeometry g = BarNow();
  if (!g.hasThumb) return 0;
  const int16_t slop = int16_t(ZoomValue(kThumbSlop));
  const Rect slopArea = {int16_t(g.bar.left - slop), int16_t(g.bar.top - slop),
                         int16_t(g.bar.right + slop), int16_t(g.bar.bottom + slop)};
  Point at = press;
  while (input->stillDown(&at))
    if (input->idle != nullptr) input->idle();
  // Let go outside the slop area: the drag is given up.
  if (!Inside(slopArea, at)) return 0;
  const int16_t height = int16_t(g.thumb.bottom - g.thumb.top);
  int32_t top = g.thumb.top + (at.v - press.v);
  if (top < g.track.top) top = g.track.top;
  if (top + height > g.track.bottom) top = g.track.bottom - height;
  const int32_t value = ValueForThumb(&g, int16_t(top), P().scrollMaximum);
  if (value == P().scrollValue) return 0;
  ScrollPortalBy(value - P().scrollValue, 1);
  return 1;
}

Boolean ClickPortalScrollBar(Point where, const ScrollTrackInput* input) {
  if (P().objectIndex < 0 || !P().hasScrollBar || !Inside(P().scrollBar, where)) return 0;
  if (input == nullptr) return 1;
  const ScrollBarGeometry g = BarNow();
  const int16_t part = ScrollBarPart(&g, where);
  if (part == kPartThumb)
    TrackPortalThumb(where, input);
  else if (part != kPartNone)
    TrackPortalScrollBar(part, kPortalArrowStep, input);
  return 1;
}
