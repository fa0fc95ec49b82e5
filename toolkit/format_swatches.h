// The colour, pattern and line-width swatches of the format dialogs: which format they
// edit and how a choice from a swatch's palette changes it.
#pragma once

#include <cstdint>

#include "bitmaps.h"
#include "dialogs.h"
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

// The dialog's reference value while it lives; its dialog is kept so that disposing the
// set also clears that value (a later repaint then finds no set).
struct FormatSwatchSet {
  DialogPtr dialog;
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

// --- the swatches in their dialog (format_swatch_items.cpp, Windows build) -------------
// Builds the set as the dialog's reference value: a 3-D push button on each given swatch
// item (0: none), user-item ports drawn by SwatchItemProc over the swatches and the
// sample, kind 0 (a fill) with the line-width swatch disabled. Nil, with nothing left
// behind, when memory or a control slot runs out.
FormatSwatchSet* NewFormatSwatches(DialogPtr dialog, int16_t colorItem, int16_t patternItem,
                                   int16_t lineWidthItem, int16_t sampleItem, void* firstFormat,
                                   void* secondFormat);
// Frees the controls, the image list and the set, and clears the dialog's reference value
// when it is still this set. Nothing for nil.
void DisposeFormatSwatches(FormatSwatchSet* set);
// Makes kind current: the colour (none for pattern 1), pattern and, for lines, width are
// checked in palette menus 18, 17 and 16; the line-width swatch is enabled for lines only;
// the sample is drawn again at once.
void ShowFormatInSwatches(DialogPtr dialog, FormatSwatchSet* set, uint8_t kind);
// A click on a swatch item: its palette pops up at the item's top-right corner and a
// choice changes the format of kind (ApplySwatchChoice), then the sample is drawn again.
// Nothing for the sample, an item of no swatch, or a palette without a menu.
void TrackFormatSwatch(DialogPtr dialog, FormatSwatchSet* set, uint8_t kind, int16_t item);
// The user-item procedure of every swatch and sample port; nothing once the dialog has no
// set.
void SwatchItemProc(DialogPtr dialog, int16_t item);
