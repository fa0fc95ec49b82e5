// PostScript document structuring comments read slice by slice: the font requests of an
// EPS text ("%%IncludeFont: name", "%%IncludeResource: font name") found across the slices
// it is sent in.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// Kept across slices: the start of the line the last slice ended in.
struct DscState {
  uint8_t line[256];
  int16_t length;  // bytes of the current line kept (a longer line is not a request)
  Boolean overflow;
};

constexpr int16_t kDscNone = 0;
constexpr int16_t kDscFontRequest = 1;

TB_BEGIN_C
void ML_InitDSC(DscState* state);
// Reads slice until a line that requests a font ends in it: then kDscFontRequest, *used the
// bytes up to and with that line's end, and the font's name. Otherwise kDscNone with the whole
// slice used.
int16_t ML_GetNextDSC(DscState* state, const uint8_t* slice, int16_t length, int16_t* used,
                      Str255 fontName);
TB_END_C
