// The progress bar's state and its arithmetic, apart from its window: the messages'
// effects on the state and where the frame, ticks and the done part are drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace filters {

struct ProgressBarState {
  int16_t minimum = 0;
  int16_t maximum = 100;
  int16_t position = 0;
  int16_t ticks = 0;
};

// Each returns what the message returns: the previous value, or 0 when refused.
uint32_t BarSetPosition(ProgressBarState& s, uint16_t position);
uint32_t BarSetRange(ProgressBarState& s, uint16_t minimum, uint16_t maximum);
uint32_t BarSetTicks(ProgressBarState& s, uint16_t ticks);
uint32_t BarStepPosition(ProgressBarState& s, uint16_t step);

struct BarLayout {
  int32_t barTop = 0, barBottom = 0;      // the framed bar, inside the client rectangle
  std::vector<int32_t> tickX;
  int32_t innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
  int32_t split = 0;                      // done part [innerLeft, split), rest [split + 1, innerRight)
  int32_t inset = 0;
};

BarLayout LayoutBar(const ProgressBarState& s, int32_t clientWidth, int32_t clientHeight);

}  // namespace filters
