/*
 * Divides a field object's bounds into bands, one per shown repetition, and insets a frame to the
 * room left for its content. Both functions are plain arithmetic on the caller's rectangles and
 * keep no state, so the bands may be asked for in any order.
 */
#include "repetition_frames.h"

#include <algorithm>

namespace {
constexpr int16_t kScrollBarUnits = 13;
}

void RepetitionFrameInLayout(const Rect* bounds, int16_t objectRepetitions, int16_t shown,
                             int16_t repetition, Rect* frame, Point* step) {
  // A count of zero or less is taken as one, which also keeps the divisions below from dividing by
  // zero.
  const int16_t n = std::max<int16_t>(1, shown);
  *frame = *bounds;
  *step = {0, 0};
  if (objectRepetitions < 0) {
    const int16_t width = int16_t((bounds->right - bounds->left) / n);
    frame->left = int16_t(bounds->left + width * (repetition - 1));
    // Bounds 0 to 100 with three shown give a width of 33: 0-33, 33-66, then 66-100.
    frame->right = repetition == n ? bounds->right : int16_t(frame->left + width);
    step->h = width;
  } else {
    const int16_t height = int16_t((bounds->bottom - bounds->top) / n);
    frame->top = int16_t(bounds->top + height * (repetition - 1));
    frame->bottom = repetition == n ? bounds->bottom : int16_t(frame->top + height);
    step->v = height;
  }
}

void RowContentInLayout(const Rect* frame, int16_t penWidth, Boolean scrollBar, Rect* content) {
  const int16_t w = std::max<int16_t>(1, penWidth);
  *content = *frame;
  content->left = int16_t(content->left + w);
  content->top = int16_t(content->top + w);
  content->right = int16_t(content->right - w);
  content->bottom = int16_t(content->bottom - w);
  if (scrollBar) content->right = int16_t(content->right - kScrollBarUnits);
}
