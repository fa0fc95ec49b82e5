// Rules that turn an object's text format into the engine's terms when a text is loaded,
// scrolled or typed into: alignment, spacing and the default paragraph style of a
// format, the height limit of a loaded record, which format attributes a stored text
// keeps, and the auto-scroll step.
#pragma once

#include "format_records.h"
#include "tb_qte.h"
#include "tb_styles.h"
#include "tb_types.h"

// Flags bits 0/1/2 give left (0), centre (1) and right (-1); none of them full (2).
int16_t TextAlignmentOfFormat(const TextFormat* format);
// Bit 3 single (1.0), bit 4 double (2.0), neither: 0 (the paragraph style's own).
Fixed LineSpacingOfFormat(const TextFormat* format);
// The engine's default paragraph style for the format's alignment and spacing.
void DefaultParaStyleForFormat(const TextFormat* format, ParaStyle* style);

// The line spacing of the record's selection into the format: 0 single (flags bit 3), 1
// double (bit 4), -1 custom and -2 mixed (both bits cleared).
int16_t LineSpacingFromText(TextFormat* format, QTEHandle record);

// The height limit of a loaded record from the zoomed maximum layout height (8000 at
// 100 %): that value, or 32760 when zooming made it smaller than 8000; always below
// 32768.
int16_t EditHeightLimit(int32_t zoomedMaximum);
// Of a stored text's difference word (CompareTextWithFormat): the paragraph attributes
// of the object's own style to apply to all text (bits 8-14 differ: 0x8080; bit 15
// differs: 0x007F; both: nothing; neither: everything, 0x80FF) ...
int32_t ParaMaskForStoredText(uint16_t difference);
// ... and the character attributes of the format to apply when the text carries style
// runs: those that do not differ (15 minus bits 0-3), 0 when all four differ.
int16_t CharMaskForStoredText(uint16_t difference);

// Pixels to scroll the text while the mouse is held outside the visible area
// (rows top to bottom - 1): 2, or 10 from 16 pixels away; down (positive) above it, up below;
// doubled when the text can still move that way and the fast-scroll key is held. 0
// inside.
int16_t AutoScrollStep(int16_t mouseV, int16_t top, int16_t bottom, Boolean canMoveDown,
                       Boolean canMoveUp, Boolean fast);
// Byte 3 of the toolbox key map (Alt).
Boolean FastScrollKeyHeld();

// Flags bit 7 centre, bit 8 bottom, neither top.
int16_t VerticalAlignmentOfTextFormat(const TextFormat* format);

// The room a field's text may grow below its base: what is left of a scroll range
// (maximum minus value, never negative), at most 32000 for the window's own range.
int32_t FieldGrowthRoom(int32_t maximum, int32_t value, Boolean capped);
// A new bottom more than limit below base is set to base + limit with *out set: true.
// Otherwise nothing changes: false.
Boolean LimitTextBottom(int32_t base, int32_t limit, int16_t* newBottom, Boolean* out);

// A layout text object growing past the layout's zoomed height: what the bottom-limit
// procedure decides. Below the zoomed 8000 maximum the user is asked (confirm) to enlarge
// the layout; on yes grow() gets the unzoomed excess plus 6 units and answers the new
// zoomed height, and the answer is false (the bottom stays). Otherwise the bottom goes 2
// pixels above the layout's end, *out is cleared and the answer is true.
struct LayoutGrowth {
  int32_t zoomedHeight;   // the layout's height at the window's zoom
  int32_t zoomedMaximum;  // 8000 at the window's zoom
  Boolean (*confirm)();
  int32_t (*grow)(int32_t units);
  int32_t (*unzoom)(int32_t pixels);
};
Boolean LimitLayoutTextBottom(LayoutGrowth* growth, int16_t* newBottom, Boolean* out);
