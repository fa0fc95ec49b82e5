// The measures a new layout's objects are placed by: the label size, the snap to the grid
// about the layout's corner, and the pitches of field rows.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

// Layout kinds of a new layout's build (the New Layout dialog's buttons are 1 to 7).
enum LayoutKind : uint8_t {
  kNewFieldsOnly = 0,
  kStandardForm = 1,
  kBlankLayout = 2,
  kColumnarReport = 3,
  kWideColumnar = 4,
  kLabelsLayout = 5,
  kEnvelopeLayout = 6,
  kPageForm = 7,
};

// The Size menu's sizes, entries 1 to 11.
extern const int16_t kSizeMenuSizes[11];

// The label size for a text size: the Size menu entry just before the largest one (entries
// 11 down to 2) smaller than size; size itself when none is, or the result is below 9.
int16_t LabelSize(int16_t size);
// v snapped to the grid about 0: half away from zero to a multiple of grid; grid <= 1 keeps v.
int16_t SnapToSpacing(int32_t v, int16_t grid);

struct PlacementMeasures {
  TextFormat label;   // the label format, measured
  int16_t fieldHeight;
  int16_t labelHeight;  // the label's line height + 2
  int16_t fieldPitch;
  int16_t containerPitch;
  int16_t grid, half;
};
// The measures of a kind from the default text format (measured), its border flags and
// border width, and the window's grid spacing; the label format measured by measure.
void ComputePlacementMeasures(uint8_t kind, const TextFormat* text, uint8_t borderFlags,
                              uint8_t borderWidth, int16_t grid, void (*measure)(TextFormat*),
                              PlacementMeasures* m);
