// The editing record's procedures.
#include "text_edit_callbacks.h"

#include <algorithm>

#include "document_tables.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "layout_parts.h"
#include "window_content.h"
#include "pending_services.h"
#include "port_stack.h"
#include "shared_text_edit.h"
#include "text_format_rules.h"
#include "window_scroll_bars.h"
#include "content_view.h"
#include "portal_rows.h"
#include "zoom.h"

namespace {

// Height in unzoomed layout units. It caps a single growth step as it stands, and goes through
// ZoomValue before it is compared with on-screen heights.
constexpr int32_t kMaximumLayoutHeight = 8000;
constexpr int16_t kEnlargeLayoutAction = 3415;
constexpr uint8_t kContentArea = 4;

bool ScrollsWithWindow() { return EditKind == kEditKindField || EditKind == kEditKindLayout; }

// Without an owner the rectangle stays far larger than any view, so clipping to it changes
// nothing.
Rect AreaRect() {
  Rect area{-32000, -32000, 32000, 32000};
  Point origin{0, 0};
  if (EditOwner != nullptr) GetWindowAreaRect(EditOwner, &area, &origin, kContentArea);
  return area;
}

Boolean ConfirmEnlargeLayout() { return ConfirmAction(kEnlargeLayoutAction); }

// Takes unzoomed units and answers in zoomed pixels, the scale LayoutGrowth uses for its heights.
// The amount is clamped before it is narrowed to 16 bits, and the answer is read back from the
// layout after the change instead of being computed from the request.
int32_t GrowLastPart(int32_t units) {
  FileRecord* file = EditOwner;
  if (file == nullptr) return 0;
  int16_t delta = int16_t(std::clamp<int32_t>(units, 0, kMaximumLayoutHeight));
  AdjustPartHeight(file, LastVisiblePart(file), &delta, 0);
  InvalidateWindowContent(file);
  return ZoomValue(LayoutContentHeight(file));
}

int32_t Unzoom(int32_t pixels) { return UnzoomValue(pixels); }

}  // namespace

Boolean EditingTextClick(QTEHandle te, Point mouse) {
  if (!ScrollsWithWindow() || te == nullptr) return 1;
  Rect view;
  QTEGetViewRect(te, &view);
  // The right and bottom edges lie outside the view, hence the minus one: with a view from 10 to
  // 110, a mouse at 300 becomes 109. The window thus follows the drag no further than the text's
  // own view, while the auto-scroll step below still gets the unclamped mouse.v.
  Point inside{int16_t(std::clamp(mouse.h, view.left, int16_t(view.right - 1))),
               int16_t(std::clamp(mouse.v, view.top, int16_t(view.bottom - 1)))};
  ScrollPointIntoView(inside);
  // What of the text shows: the view less its margins, within the window's area.
  Rect shown = view;
  if (EditKind == kEditKindField) {
    shown.top = int16_t(shown.top + Edit.insetTopLeft.v);
    shown.bottom = int16_t(shown.bottom - Edit.insetBottomRight.v);
  }
  const Rect area = AreaRect();
  shown.top = std::max(shown.top, area.top);
  shown.bottom = std::min(shown.bottom, area.bottom);
  Rect dest;
  QTEGetDestRect(te, &dest);
  // Text can move down when some of it is hidden above the view, and up when its end lies below.
  // With a view from 100 to 200, a dest top of 80 and a height of 150, the text ends at 230, so
  // both hold.
  const Boolean canMoveDown = dest.top < view.top;
  const Boolean canMoveUp = dest.top + QTEGetHeight(te, kQTESizeLimit) > view.bottom;
  const int16_t step =
      AutoScrollStep(mouse.v, shown.top, shown.bottom, canMoveDown, canMoveUp, FastScrollKeyHeld());
  if (step != 0) QTEPinScroll(te, 0, step);
  return 1;
}

void EditingTextControl(QTEHandle te, int32_t scrollPosition) {
  if (te == nullptr || EditKind != kEditKindField || !(Edit.flags & kEditScrollBarField)) return;
  Rect view;
  QTEGetViewRect(te, &view);
  // The maximum is the part of the text that does not fit: 300 pixels of text in a 100 pixel view
  // give 200, and a text shorter than its view gives 0.
  const int32_t maximum = std::max<int32_t>(0, QTEGetHeight(te, kQTESizeLimit) - (view.bottom - view.top));
  const Point none = {0, 0};
  DrawOrTrackScrollBar(kBarRecord, none, scrollPosition, maximum, 1, 1);
  // The thumb follows the text at once, unless the whole window is about to be drawn.
  if (CurrentPort != nullptr && EditOwner != nullptr && !ContentViewOf(EditOwner)->contentPending)
    DrawOrTrackScrollBar(kBarThumb, none, scrollPosition, maximum, 1, 1);
}

Boolean EditingTextBottomLimit(QTEHandle te, int16_t* newBottom, Boolean* out) {
  if (te == nullptr || newBottom == nullptr || EditOwner == nullptr) return 0;
  if (EditKind == kEditKindField) {
    // A field in a portal grows within the portal's content and by the portal's own scroll range;
    // the window's scroll values serve only fields outside one.
    if (Edit.portal.objectIndex >= 0) {
      const int32_t base = Edit.portal.content.bottom;
      return LimitTextBottom(base, FieldGrowthRoom(Edit.portal.scrollMaximum, Edit.portal.scrollValue, 0),
                             newBottom, out);
    }
    const int32_t room = FieldGrowthRoom(ScrollMaximum(EditOwner, 1), VerticalScrollValue(EditOwner), 1);
    return LimitTextBottom(AreaRect().bottom, room, newBottom, out);
  }
  if (EditKind == kEditKindLayout) {
    // Both heights are zoomed so that they compare with newBottom in window pixels; Unzoom takes a
    // pixel amount back to the layout units GrowLastPart expects.
    LayoutGrowth growth{ZoomValue(LayoutContentHeight(EditOwner)), ZoomValue(kMaximumLayoutHeight),
                        ConfirmEnlargeLayout, GrowLastPart, Unzoom};
    return LimitLayoutTextBottom(&growth, newBottom, out);
  }
  return 0;
}

void EditingTextRulerUpdate(QTEHandle) {
  if (EditOwner != nullptr) MarkRulersDirty(EditOwner);
}

void EditingTextScroll(QTEHandle, const Rect* wanted) {
  if (wanted != nullptr && ScrollsWithWindow()) ScrollRectIntoView(wanted, 0);
}

void InstallEditingTextProcs(QTEHandle te) {
  QTEProcs procs{};
  procs.click = EditingTextClick;
  procs.control = EditingTextControl;
  procs.bottomLimit = EditingTextBottomLimit;
  procs.rulerUpdate = EditingTextRulerUpdate;
  procs.error = EditingTextErrorInWindow;
  procs.scroll = EditingTextScroll;
  QTESetProcs(te, &procs);
}
