// A click on the session portal's scroll bar: arrows and pages step while held, the thumb
// is dragged along the track and the portal scrolls to where it is let go.
#include "edit_session.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "tb_ports.h"
#include "zoom.h"

namespace {

constexpr int16_t kThumbSlop = 26;

PortalEditState& P() { return Edit.portal; }

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The thumb's gray outline, drawn in XOR so that drawing it again takes it away.
void FrameOutline(const Rect& outline) {
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port == nullptr) return;
  Pattern gray;
  ML_GetIndexedPattern(7, gray);
  ML_PenNormal(port);
  ML_PenPat(port, gray);
  ML_PenMode(port, kPatXor);
  ML_FrameRect(port, &outline);
  ML_PenNormal(port);
}

// The thumb moved by dv and kept on the track.
Rect OutlineAt(const ScrollBarGeometry& g, int32_t dv) {
  const int16_t height = int16_t(g.thumb.bottom - g.thumb.top);
  int32_t top = g.thumb.top + dv;
  if (top < g.track.top) top = g.track.top;
  if (top + height > g.track.bottom) top = g.track.bottom - height;
  return {g.thumb.left, int16_t(top), g.thumb.right, int16_t(top + height)};
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

ScrollBarGeometry BarNow() {
  ScrollBarGeometry g;
  const int16_t w = int16_t(P().scrollBar.right - P().scrollBar.left);
  ComputeScrollBarGeometry(&P().scrollBar, w, P().scrollValue, P().scrollMaximum, &g);
  return g;
}

}  // namespace

int32_t DragScrollThumb(const ScrollBarGeometry* bar, Point press, int32_t maximum,
                        const ScrollTrackInput* input) {
  if (bar == nullptr || input == nullptr || !bar->hasThumb || maximum <= 0) return -1;
  const ScrollBarGeometry& g = *bar;
  const int16_t slop = int16_t(ZoomValue(kThumbSlop));
  const Rect slopArea = {int16_t(g.bar.left - slop), int16_t(g.bar.top - slop),
                         int16_t(g.bar.right + slop), int16_t(g.bar.bottom + slop)};
  Point at = press;
  Rect shown = OutlineAt(g, 0);
  bool visible = true;
  FrameOutline(shown);
  for (;;) {
    const bool down = input->stillDown(&at);
    // Outside the slop area the outline goes away; back inside it follows the mouse.
    const bool inside = Inside(slopArea, at);
    const Rect wanted = OutlineAt(g, at.v - press.v);
    if (visible && (!inside || !down || !SameRect(wanted, shown))) {
      FrameOutline(shown);
      visible = false;
    }
    if (!down) break;
    if (inside && !visible) {
      shown = wanted;
      FrameOutline(shown);
      visible = true;
    }
    if (input->idle != nullptr) input->idle();
  }
  // Let go outside the slop area: the drag is given up.
  if (!Inside(slopArea, at)) return -1;
  const Rect outline = OutlineAt(g, at.v - press.v);
  return ValueForThumb(&g, outline.top, maximum);
}

Boolean TrackPortalThumb(Point press, const ScrollTrackInput* input) {
  if (!P().hasScrollBar || P().scrollMaximum <= 0 || input == nullptr) return 0;
  const ScrollBarGeometry g = BarNow();
  const int32_t value = DragScrollThumb(&g, press, P().scrollMaximum, input);
  if (value < 0 || value == P().scrollValue) return 0;
  ScrollPortalBy(value - P().scrollValue, 1);
  return 1;
}

Boolean ClickPortalScrollBar(Point where, const ScrollTrackInput* input) {
  if (P().objectIndex < 0 || !P().hasScrollBar || !Inside(P().scrollBar, where)) return 0;
  if (input == nullptr) return 1;
  const ScrollTrackInput* saved = ScrollBarTrackInput;
  ScrollBarTrackInput = input;
  DrawOrTrackScrollBar(kBarTrack, where, P().scrollValue, P().scrollMaximum, 1, 0);
  ScrollBarTrackInput = saved;
  return 1;
}
