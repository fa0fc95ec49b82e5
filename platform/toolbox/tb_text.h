// Text routines of the Macintosh character set (the program's stored set).
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// MapText directions: even convert from the Macintosh set to a foreign set, odd back.
constexpr int16_t kMapMacToWindows = 0;
constexpr int16_t kMapWindowsToMac = 1;
constexpr int16_t kMapMacToLics = 2;
constexpr int16_t kMapLicsToMac = 3;
constexpr int16_t kMapMacToDos = 4;
constexpr int16_t kMapDosToMac = 5;

// HIUChangeCase modes.
constexpr int16_t kCaseUpper = 0;
constexpr int16_t kCaseLower = 1;
constexpr int16_t kCaseWords = 2;  // first letter of every word upper, the rest lower

TB_BEGIN_C
// Converts length bytes of text in place. Every table is a permutation of the 256
// bytes, so a conversion followed by the opposite direction gives the text back.
void MapText(void* text, int32_t length, int16_t direction, int16_t reserved = 0);

void NumToString(int32_t number, Str255 text);
void StringToNum(ConstStr255Param text, int32_t* number);
// caseSensitive 0: letter case ignored; diacSensitive 1: accents count.
Boolean EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSensitive,
                    Boolean diacSensitive);
// Upper case in place; with diacSensitive 0 the accents are removed as well.
void UpperString(Str255 text, Boolean diacSensitive);
// International order of the whole texts (any length up to 32767): < 0, 0, > 0; 0 only
// for identical texts. See tb_collate.cpp for the rules.
int16_t IUMagString(const void* a, const void* b, int16_t aLength, int16_t bLength);
// 0 when the texts are identical, 1 when they differ.
int16_t IUMagIDString(const void* a, const void* b, int16_t aLength, int16_t bLength);
inline int16_t IUCompString(ConstStr255Param a, ConstStr255Param b) {
  return IUMagString(a + 1, b + 1, a[0], b[0]);
}
inline int16_t IUEqualString(ConstStr255Param a, ConstStr255Param b) {
  return IUMagIDString(a + 1, b + 1, a[0], b[0]);
}
void HIUChangeCase(void* text, int32_t length, int16_t reserved, int16_t codeSet, int16_t mode);
// Boundaries of the word around offset (leadingEdge: the character at offset, else
// the one before it): offsets[0] its start, offsets[1] its end. A run of spaces or
// of punctuation counts as a word of its own, as on the Macintosh.
void HIUFindWordEx(const void* text, int32_t length, int32_t offset, Boolean leadingEdge,
                   int16_t codeSet, int32_t offsets[2]);
int16_t HIUIndexLang2CodeSet(int16_t language);  // 0: the Roman set
int16_t HIUFontToCodeSet(int16_t fontNumber);
// Hex digits of hexText stored as bytes at destination (an odd last digit fills the
// high half of its byte); characters that are not hex digits are skipped.
void StuffHex(void* destination, ConstStr255Param hexText);
// In place: a zero-terminated text of up to 255 bytes becomes a length-prefixed one
// and back (longer texts are cut at 255).
StringPtr CtoPstr(char* text);
char* PtoCstr(unsigned char* text);
TB_END_C
