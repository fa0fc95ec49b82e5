// Letter case, accents and word boundaries in the Macintosh character set.
#include <cstring>

#include "tb_charset_tables.h"
#include "tb_text.h"

namespace {

// The accent comes off before the case is folded, so with both flags off an accented small letter
// ends as the plain capital; with both flags set the byte is returned unchanged.
inline uint8_t Fold(uint8_t c, bool caseSensitive, bool diacSensitive) {
  if (!diacSensitive) c = tb::kMacBase[c];
  if (!caseSensitive) c = tb::kMacUpper[c];
  return c;
}

// A byte counts as a letter when its upper and lower forms differ, so a letter without such a pair
// has to be listed by hand, as ß is.
inline bool IsLetterOrDigit(uint8_t c) {
  return tb::kMacUpper[c] != tb::kMacLower[c] || (c >= '0' && c <= '9') || c == 0xA7 /* ß */;
}

// Word classes: letters and digits (with the apostrophe inside a word), blanks, and
// every other character on its own.
int ClassOf(uint8_t c) {
  if (IsLetterOrDigit(c)) return 1;
  if (c == ' ' || c == '\t' || c == 0xCA || c == '\r' || c == '\n') return 2;
  return 3;
}

}  // namespace

extern "C" {

Boolean EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSensitive,
                    Boolean diacSensitive) {
  // Two nil strings are equal; nil against a real string, even an empty one, is not.
  if (!a || !b) return a == b;
  // Byte 0 is the length, so texts of different length fail here before any character is folded.
  if (a[0] != b[0]) return 0;
  for (int i = 1; i <= a[0]; ++i)
    if (Fold(a[i], caseSensitive, diacSensitive) != Fold(b[i], caseSensitive, diacSensitive))
      return 0;
  return 1;
}

void UpperString(Str255 text, Boolean diacSensitive) {
  if (!text) return;
  for (int i = 1; i <= text[0]; ++i) text[i] = Fold(text[i], false, diacSensitive);
}

// Converts in place. An unknown mode returns at the first byte, with the text untouched.
void HIUChangeCase(void* text, int32_t length, int16_t reserved, int16_t codeSet, int16_t mode) {
  (void)reserved;
  (void)codeSet;  // only the Roman set is carried
  if (!text || length <= 0) return;
  auto* p = static_cast<uint8_t*>(text);
  bool inWord = false;
  for (int32_t i = 0; i < length; ++i) {
    uint8_t c = p[i];
    switch (mode) {
      case kCaseUpper:
        p[i] = tb::kMacUpper[c];
        break;
      case kCaseLower:
        p[i] = tb::kMacLower[c];
        break;
      case kCaseWords:
        p[i] = inWord ? tb::kMacLower[c] : tb::kMacUpper[c];
        break;
      default:
        return;
    }
    // Judged from c, the byte before conversion. An apostrophe continues a word but cannot start
    // one: "don't STOP" becomes "Don't Stop", and "'tis" becomes "'Tis".
    inWord = IsLetterOrDigit(c) || (inWord && c == '\'');
  }
}

void HIUFindWordEx(const void* text, int32_t length, int32_t offset, Boolean leadingEdge,
                   int16_t codeSet, int32_t offsets[2]) {
  (void)codeSet;
  if (!offsets) return;
  offsets[0] = offsets[1] = 0;
  if (!text || length <= 0) return;
  auto* p = static_cast<const uint8_t*>(text);
  // The leading edge means the character at offset, otherwise the one before it: in "ab cd" with
  // offset 2 the result is the blank (2, 3) or the word (0, 2).
  int32_t at = leadingEdge ? offset : offset - 1;
  if (at < 0) at = 0;
  if (at >= length) at = length - 1;
  auto cls = [&](int32_t i) {
    int k = ClassOf(p[i]);
    // An apostrophe between two letters belongs to the word ("don't").
    if (p[i] == '\'' && i > 0 && i + 1 < length && ClassOf(p[i - 1]) == 1 && ClassOf(p[i + 1]) == 1)
      k = 1;
    return k;
  };
  int k = cls(at);
  int32_t start = at, end = at + 1;
  // Characters of class 3 never join, so in "!!" only one mark is selected.
  if (k != 3) {
    while (start > 0 && cls(start - 1) == k) --start;
    while (end < length && cls(end) == k) ++end;
  }
  offsets[0] = start;
  offsets[1] = end;
}

int16_t HIUIndexLang2CodeSet(int16_t language) {
  (void)language;
  return 0;
}

int16_t HIUFontToCodeSet(int16_t fontNumber) {
  (void)fontNumber;
  return 0;
}

}  // extern "C"
