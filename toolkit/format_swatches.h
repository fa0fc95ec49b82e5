// The colour, pattern and line-width swatches of the format dialogs: which format they
// edit and how a choice from a swatch's palette changes it.
#pragma once

#include <cstdint>

#include "bitmaps.h"
#include "pending_services.h"

// Format kinds: 0 a fill format, 1 the first line format, 2 the second line format.
constexpr uint8_t kSwatchFill = 0, kSwatchFirstLine = 1, kSwatchSecondLine = 2;
// Entries: the colour, pattern and line-width swatches, then the sample item.
constexpr int16_t kColorSwatch = 0, kPatternSwatch = 1, kLineWidthSwatch = 2, kSampleSwatch = 3;

struct FormatSwatchEntry {
  int16_t item;    // 0: not present
  int16_t slot;    // its 3-D control
  int16_t menuId;  // its palette menu (18, 17, 16)
};

struct FormatSwatchSet {
  FormatSwatchEntry entries[4];
  uint8_t formatKind;
  void* firstFormat;   // the fill format (kind 0) or the first line format (kind 1)
  void* secondFormat;  // the second line format (kind 2)
  uint8_t lineFlag;    // the line-width swatch applies
  ImageListRecord* imageList;
};

// Changes the format of the set's current kind by a choice from the entry's palette: a
// colour makes a transparent pattern (1) solid (2); a pattern makes a white colour black;
// a width (the shell's LineWidthOfMenuItem) applies to line formats only. Nothing for
// item 0 or a missing format.
void ApplySwatchChoice(FormatSwatchSet* set, int16_t entry, int16_t item);
