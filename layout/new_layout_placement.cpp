/*
 * Derives label sizes, grid snapping and row pitches from a text format, for whole layout builds
 * and for a label added to a single field.
 */
#include "new_layout_placement.h"

#include <cstdlib>

#include "drag_constraints.h"

const int16_t kSizeMenuSizes[11] = {6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};

namespace {
constexpr int16_t kSmallestLabelSize = 9;
constexpr int16_t kContainerHeight = 125;
constexpr uint16_t kBoldStyle = 0x0100, kBoldUnderlinedStyle = 0x0500;
}  // namespace

int16_t LabelSize(int16_t size) {
  for (int entry = 11; entry >= 2; --entry)
    if (kSizeMenuSizes[entry - 1] < size) {
      // Text size 12 finds entry 10 and returns 9; size 10 finds 9, but the 8 before it is too
      // small, so 10 stays.
      const int16_t before = kSizeMenuSizes[entry - 2];
      return before < kSmallestLabelSize ? size : before;
    }
  return size;
}

int16_t SnapToSpacing(int32_t v, int16_t grid) {
  if (grid <= 1) return int16_t(v);
  // With grid 6, 9 and -9 become 12 and -12, while 8 becomes 6.
  const int32_t steps = (std::abs(v) + grid / 2) / grid;
  return int16_t(v < 0 ? -steps * grid : steps * grid);
}

void ComputePlacementMeasures(uint8_t kind, const TextFormat* text, uint8_t borderFlags,
                              uint8_t borderWidth, int16_t grid, void (*measure)(TextFormat*),
                              PlacementMeasures* m) {
  m->grid = grid;
  m->half = int16_t(grid / 2);
  Point size{};
  MinimumFieldSize(text, borderFlags, borderWidth, &size);
  m->fieldHeight = size.v;
  m->label = *text;
  m->label.size = LabelSize(text->size);
  m->label.style = kind == kColumnarReport ? kBoldUnderlinedStyle
                   : kind == kLabelsLayout || kind == kEnvelopeLayout ? 0
                                                                      : kBoldStyle;
  if (measure != nullptr) measure(&m->label);
  m->labelHeight = int16_t(m->label.lineHeight + 2);
  if (kind == kLabelsLayout || kind == kEnvelopeLayout) {
    m->fieldPitch = m->containerPitch = m->labelHeight;
  } else {
    // Adding half before snapping keeps the pitch from falling below the height: height 16 on grid
    // 6 gives 18.
    m->fieldPitch = SnapToSpacing(m->fieldHeight + m->half, grid);
    m->containerPitch = SnapToSpacing(kContainerHeight + m->half, grid);
  }
}
