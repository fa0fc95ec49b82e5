/*
 * Applies the bar's messages to its state and turns that state into drawing coordinates. The
 * setters take raw message words, read them as signed 16-bit numbers and hand back the former
 * value packed as unsigned words. Position and range changes end in the same clamp, so LayoutBar
 * can place the split without checking the position again.
 */
#include "progress_bar_state.h"

namespace filters {
namespace {

int16_t Clamp(const ProgressBarState& s, int16_t v) {
  if (v < s.minimum) return s.minimum;
  if (v > s.maximum) return s.maximum;
  return v;
}

// Going through uint16_t stops sign extension: -1 becomes 0x0000FFFF, so a negative minimum cannot
// spill into the maximum's half.
uint32_t Word(int16_t v) { return static_cast<uint16_t>(v); }

}  // namespace

uint32_t BarSetPosition(ProgressBarState& s, uint16_t position) {
  uint32_t old = Word(s.position);
  s.position = Clamp(s, static_cast<int16_t>(position));
  return old;
}

uint32_t BarSetRange(ProgressBarState& s, uint16_t minimum, uint16_t maximum) {
  auto lo = static_cast<int16_t>(minimum), hi = static_cast<int16_t>(maximum);
  if (hi < lo) return 0;
  uint32_t old = Word(s.minimum) | (Word(s.maximum) << 16);
  s.minimum = lo;
  s.maximum = hi;
  s.position = Clamp(s, s.position);
  return old;
}

uint32_t BarSetTicks(ProgressBarState& s, uint16_t ticks) {
  if (ticks & 0x8000) return 0;
  uint32_t old = Word(s.ticks);
  s.ticks = static_cast<int16_t>(ticks);
  return old;
}

uint32_t BarStepPosition(ProgressBarState& s, uint16_t step) {
  uint32_t old = Word(s.position);
  // The sum wraps to 16 bits before the clamp, so a step of 0xFFFF moves 50 back to 49.
  s.position = Clamp(s, static_cast<int16_t>(static_cast<uint16_t>(s.position) + step));
  return old;
}

BarLayout LayoutBar(const ProgressBarState& s, int32_t width, int32_t height) {
  BarLayout l;
  l.inset = height / 10 < 1 ? 1 : height / 10;
  l.barTop = 0;
  l.barBottom = height;
  if (2 * l.inset < height) {
    l.barTop += l.inset;
    l.barBottom -= l.inset;
  }
  // Three ticks on a width of 100 fall at 25, 50 and 75.
  for (int32_t i = 1; i <= s.ticks; ++i) l.tickX.push_back(i * width / (s.ticks + 1));
  l.innerLeft = 1;
  l.innerTop = l.barTop + 1;
  l.innerRight = width - 1;
  l.innerBottom = l.barBottom - 1;
  int32_t inner = l.innerRight - l.innerLeft;
  int32_t range = s.maximum - s.minimum;
  // An empty range draws as done when the position is at its end, which it always is.
  l.split = range > 0 ? l.innerLeft + (s.position - s.minimum) * inner / range : l.innerRight;
  return l;
}

}  // namespace filters
