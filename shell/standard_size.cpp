/*
 * Sizes a window to its content one axis at a time, each capped at the bounds and shifted back
 * when it overruns the high side.
 */
#include "standard_size.h"

#include <algorithm>

namespace {

// One axis: the new extent from low, moved back when it passes high.
void Fit(int16_t* low, int16_t* high, int16_t boundsLow, int16_t boundsHigh, int32_t content,
         int16_t nonContent) {
  const int32_t extent = std::min<int32_t>(boundsHigh - boundsLow, content + nonContent);
  int32_t end = *low + extent;
  int32_t start = *low;
  // With bounds 0 to 600, low 200 and extent 500, the end 700 is 100 over, so the side becomes 100
  // to 600.
  if (end > boundsHigh) {
    start -= end - boundsHigh;
    end = boundsHigh;
  }
  *low = int16_t(start);
  *high = int16_t(end);
}

}  // namespace

void StandardWindowRect(Rect* rect, const Rect& bounds, int32_t contentWidth,
                        int32_t contentHeight, int16_t nonContentWidth, int16_t nonContentHeight) {
  if (!rect || contentWidth <= 0 || contentHeight <= 0) return;
  Fit(&rect->left, &rect->right, bounds.left, bounds.right, contentWidth, nonContentWidth);
  Fit(&rect->top, &rect->bottom, bounds.top, bounds.bottom, contentHeight, nonContentHeight);
}
