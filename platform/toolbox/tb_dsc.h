// PostScript document structuring comments read piece by piece: the font requests of an
// EPS text ("%%IncludeFont: name", "%%IncludeResource: font name") found across the pieces
// it is sent in.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// Kept across pieces: the start of the line the last piece ended in.
struct DscState {
  uint8_t line[256];
  int16_t length;  // bytes of the current line kept (a longer line is not a request)
  Boolean overflow;
};

constexpr int16_t kDscNone = 0;
constexpr int16_t kDscFontRequest = 1;

TB_BEGIN_C
void ML_InitDSC(DscState* state);
// Reads piece until a line that requests a font ends in it: then kDscFontRequest, *used the
// bytes up to and with that line's end, and the font's name. Otherwise kDscNone with the whole
// piece used.
int16_t ML_GetNextDSC(DscState* state, const uint8_t* piece, int16_t length, int16_t* used,
                      Str255 fontName);
TB_END_C
