// Paragraph styles of the styled-text engine and their stored (big-endian) form.
//
// ParaStyle, 272 bytes (offsets; every field big-endian when stored):
//     0 Fixed leftIndent      4 Fixed firstIndent (relative to leftIndent)
//     8 Fixed rightIndent    12 Fixed lineSpacing   16 Fixed spaceAbove  20 Fixed spaceBelow
//    24 u8 lineSpacingUnit   25 u8 spaceAboveUnit   26 u8 spaceBelowUnit
//    27 i8 alignment (0 left, 1 centre, -1 right, 2 justified)
//    28 i16 tabCount (0..20) 30 i16 reserved
//    32 TabStop tabs[20], 12 bytes each:
//         0 i16 kind (0 left, 1 right, 2 centre, 3 decimal)  2 i16 fillChar  4 i16 alignChar
//         6 i16 reserved     8 Fixed position
// Paragraph scrap (a handle): 0 i16 run count, then per run 0 i32 first character,
// 4 ParaStyle (276 bytes a run). Stored order is big-endian throughout.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

struct TabStop {
  int16_t kind, fillChar, alignChar, reserved;
  Fixed position;
};
struct ParaStyle {
  Fixed leftIndent, firstIndent, rightIndent;
  Fixed lineSpacing, spaceAbove, spaceBelow;
  uint8_t lineSpacingUnit, spaceAboveUnit, spaceBelowUnit;
  int8_t alignment;
  int16_t tabCount;
  int16_t reserved;
  TabStop tabs[20];
};
struct ParaRun {
  int32_t startChar;
  ParaStyle style;
};
static_assert(sizeof(TabStop) == 12 && sizeof(ParaStyle) == 272 && sizeof(ParaRun) == 276,
              "stored paragraph layouts");

// QTESetSpacingInfo / QTEGetSpacingInfo: which spacing, and its unit.
constexpr int16_t kSpacingLine = 0, kSpacingAbove = 1, kSpacingBelow = 2;
constexpr int16_t kUnitLines = 0, kUnitPoints = 1, kUnitPixels = 2, kUnitInches = 3,
                  kUnitCentimetres = 4;

TB_BEGIN_C
// Swaps every field between memory and stored order (the same operation both ways).
void QTESwapParaStyle(ParaStyle* style);
// toMemory 1: the scrap is in stored order and becomes memory order; 0: back. The run
// count is clamped to what the handle holds. Returns noErr, or paramErr for a nil or
// short handle (then nothing changes).
OSErr QTESwapParaScrap(Handle scrap, int16_t toMemory);
// A one-run scrap in memory order; nil when memory is short.
Handle QTEParaScrapFromParaStyle(const ParaStyle* style);
void QTESetSpacingInfo(ParaStyle* style, int16_t which, Fixed value, int16_t unit);
void QTEGetSpacingInfo(const ParaStyle* style, int16_t which, Fixed* value, int16_t* unit);
void QTEDefaultParaStyle(ParaStyle* style);  // left aligned, single spacing, no tabs
TB_END_C
