// The scrap: the program's text on the Windows clipboard.
//
// Text is handed over in the Macintosh character set and stored as CF_TEXT in code page
// 1252, NUL-terminated. Line ends: the program ends lines with a lone CR (13); CF_TEXT's
// convention is CR LF, so every CR not already followed by LF gains one there. A lone LF
// stays as it is. Text stops at the first NUL byte, which CF_TEXT cannot carry.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// Empties the clipboard (the program becomes its owner). 0, or -1 when the clipboard
// could not be opened (another program holds it).
int16_t ML_ZeroScrap(void);
// Adds text as CF_TEXT to the emptied clipboard. 0; memFullErr without memory for the
// converted copy; -1 when the clipboard could not be opened or would not take the data.
int16_t ML_PutScrapTEXT(const void* text, int32_t length);
// The CF_TEXT form of length bytes of Macintosh text, into out (room for outRoom bytes,
// the NUL included). The bytes needed, the NUL included; nothing is written past outRoom
// (out may be nil to measure).
int32_t ML_ScrapTextToWindows(const void* text, int32_t length, char* out, int32_t outRoom);

constexpr OSErr noTypeErr = -102;  // the clipboard offers no data of that flavour

// The clipboard format of a flavour code (0 when none can be had).
uint16_t ML_MapMacToWinType(OSType code);
// Non-zero when the clipboard offers the code's format.
Boolean ML_TestScrap(OSType code);
// Adds length bytes of the code's data to the clipboard: 0; memFullErr; paramErr for a
// negative length or a picture handle format ("META", "BIT "), which have their own
// converters; -1 when the clipboard could not be opened or would not take the data.
int16_t ML_PutScrap(int32_t length, OSType code, const void* source);
// The code's data into destination (resized; nil only measures): its length, noTypeErr when
// the clipboard has none, paramErr for private data whose length runs past its block,
// memFullErr, or -1 when the clipboard could not be opened. "META" gives a metafile picture
// (tb_scrap_pictures.h) with a copy of the metafile the caller kills; "BIT " a packed
// device-independent bitmap.
int32_t ML_GetScrap(Handle destination, OSType code);
TB_END_C
