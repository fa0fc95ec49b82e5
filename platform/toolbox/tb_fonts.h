// Font numbers and text measure.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// 0 for a name that is not a known font. Font 0 is the system font.
void GetFNum(ConstStr255Param name, int16_t* fontNumber);
void GetFontName(int16_t fontNumber, Str255 name);  // empty for an unknown number
// How the system makes the font: 1 outline (TrueType), 2 bitmap, 3 device; 0 unknown or
// none of these (a vector font).
int16_t GetFontType(int16_t fontNumber);
// The Windows character set the font is made in: ANSI (0) unless the font offers only
// another (Symbol and Wingdings offer the symbol set, 2).
uint8_t GetCharSet(int16_t fontNumber);
// Width in pixels of the text in the font, size (points) and style bits.
int16_t ML_StringWidth(ConstStr255Param text, int16_t fontNumber, int16_t size, int16_t style);
// Ascent, descent and leading in pixels, and the advance width of every character (by
// its Macintosh code), of a font at a size and style. Natively (no system fonts) a font
// is its size: ascent size - size / 4, descent size / 4 + 1, no leading, every
// character size / 2 wide, one more in bold, and the controls 0 to 31 nothing.
void ML_GetFontMeasures(int16_t fontNumber, int16_t size, int16_t style, int16_t* ascent,
                        int16_t* descent, int16_t* leading, int16_t widths[256]);
TB_END_C
