/*
 * Places three sample rectangles of different sizes in an area and aligns them on each axis
 * separately. The Span pointers lead into the samples themselves, so AlignAxis can treat
 * left/right and top/bottom alike and write its result straight back.
 */
#include "alignment_preview.h"

namespace {

// One axis of a sample: its low and high edges.
struct Span {
  int16_t* low;
  int16_t* high;
};

void Shift(Span s, int16_t by) {
  *s.low = int16_t(*s.low + by);
  *s.high = int16_t(*s.high + by);
}

void AlignAxis(uint8_t mode, int16_t areaLow, int16_t areaHigh, Span spans[3]) {
  if (mode == 4) {
    // The middle one half way between the others' facing edges.
    const int16_t size = int16_t(*spans[1].high - *spans[1].low);
    // For an area 200 wide from 0, the outer samples face each other at 49 and 187 and the middle
    // one is 25 wide: the gap is 113 / 2 = 56, and the sample moves from 70 to 105.
    const int16_t gap = int16_t((*spans[2].low - *spans[0].high - size) / 2);
    Shift(spans[1], int16_t(*spans[0].high + gap - *spans[1].low));
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const int16_t low = *spans[i].low, high = *spans[i].high;
    switch (mode) {
      case 1: Shift(spans[i], int16_t(areaLow - low)); break;
      // Both centres are rounded down: in 0..200 the span 0..49 moves by 100 - 24 = 76.
      case 2: Shift(spans[i], int16_t((areaLow + (areaHigh - areaLow) / 2) - (low + (high - low) / 2))); break;
      case 3: Shift(spans[i], int16_t(areaHigh - high)); break;
      default: break;
    }
  }
}

}  // namespace

void AlignmentPreviewRects(const Rect* area, uint8_t horizontal, uint8_t vertical, Rect samples[3]) {
  samples[0] = Rect{area->left, area->top, int16_t(area->left + 49), int16_t(area->top + 15)};
  samples[1] = Rect{int16_t(area->left + 70), int16_t(area->top + 20), int16_t(area->left + 95),
                    int16_t(area->top + 37)};
  samples[2] = Rect{int16_t(area->right - 13), int16_t(area->bottom - 19), area->right, area->bottom};
  Span across[3], down[3];
  for (int i = 0; i < 3; ++i) {
    across[i] = Span{&samples[i].left, &samples[i].right};
    down[i] = Span{&samples[i].top, &samples[i].bottom};
  }
  AlignAxis(horizontal, area->left, area->right, across);
  AlignAxis(vertical, area->top, area->bottom, down);
}
