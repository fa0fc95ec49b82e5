// Font numbers and text measure.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// 0 for a name that is not a known font. Font 0 is the system font.
void GetFNum(ConstStr255Param name, int16_t* fontNumber);
void GetFontName(int16_t fontNumber, Str255 name);  // empty for an unknown number
// Width in pixels of the text in the font, size (points) and style bits.
int16_t ML_StringWidth(ConstStr255Param text, int16_t fontNumber, int16_t size, int16_t style);
TB_END_C
