// Where the value-list pop-up goes.
#include "value_list_popup.h"

#include <algorithm>

namespace {
constexpr int16_t kFewestRows = 5;
constexpr int16_t kPixelsPerItem = 60;
constexpr int16_t kGapBelowField = 3, kFrameExtra = 5, kRightInset = 2;
}  // namespace

int16_t ValueListPopupItemLimit(int16_t usableHeight) {
  // A height of 480 allows 8 items; 200 would allow 3 and is raised to 5.
  return int16_t(std::max<int>(kFewestRows, usableHeight / kPixelsPerItem));
}

int16_t ValueListPopupRows(int16_t itemCount, int16_t limit) {
  // The minimum is applied last, so a list of 2 items still gets 5 rows.
  return int16_t(std::max<int>(kFewestRows, std::min<int>(itemCount, limit)));
}

Rect PlaceValueListPopup(const ValueListPopupPlacement* in) {
  const Rect& u = in->usable;
  const Rect& f = in->field;
  const int line = std::max<int>(1, in->lineHeight);
  const int limit = ValueListPopupItemLimit(int16_t(u.bottom - u.top));
  const int rows = ValueListPopupRows(in->itemCount, int16_t(limit));
  // Wide enough for the widest item or the field, each with the scroll bar added, then capped at
  // the usable width.
  int right = std::max(f.left + in->widestItem + in->scrollBarWidth, f.right + in->scrollBarWidth);
  right = std::min(right, f.left + (u.right - u.left));
  const int above = f.top - u.top, below = u.bottom - f.bottom;
  // The larger side is cut to whole lines: 205 pixels with lines of 16 give 192. At least one line
  // remains.
  const int room = std::max(line, std::max(above, below) / line * line);
  const int height = std::min(rows * line, room);
  int left = f.left, top = f.bottom + kGapBelowField;
  int r = right + 1, bottom = top + height + kFrameExtra;
  // Kept inside the usable area's right edge, never past its left one.
  if (r > u.right - kRightInset) {
    // The shift is limited by the space on the left, so a wide pop-up may still overrun the right
    // inset.
    const int shift = std::min(r - (u.right - kRightInset), left - (u.left + kRightInset));
    if (shift > 0) {
      left -= shift;
      r -= shift;
    }
  }
  const int over = bottom - u.bottom;
  // With a field 20 high and lines of 16, an overrun of up to 4 slides the pop-up upwards; from 5
  // on it goes above the field.
  if (over > (f.bottom - f.top) - line) {
    bottom = f.top - kGapBelowField;
    top = bottom - height - kFrameExtra;
  } else if (over > 0) {
    top -= over;
    bottom -= over;
  }
  return Rect{int16_t(left), int16_t(top), int16_t(r), int16_t(bottom)};
}
