/*
 * Blanks punctuation in place in two passes. The first turns no-break spaces and dashes into plain
 * spaces and hyphens, so the second needs no cases for them. The second walks the text with three
 * flags about the current word, which are reset by a space it reads but not by one it writes.
 */
#include "sp_text_cleaning.h"

#include <cstring>

namespace {

constexpr uint8_t kNoBreakSpace = 160;
constexpr uint8_t kDash = 151;

bool InSet(const char* ascii, const uint8_t* high, int highCount, uint8_t c) {
  // strchr also finds the string's own NUL, so 0 is ruled out first.
  if (c < 128) return c != 0 && std::strchr(ascii, c) != nullptr;
  for (int i = 0; i < highCount; ++i) if (high[i] == c) return true;
  return false;
}

constexpr uint8_t kWordPunctuationHigh[] = {169, 171, 187, 174, 172, 175};
constexpr uint8_t kLeadingPunctuationHigh[] = {191, 161, 171, 172, 175};

bool IsWordPunctuation(uint8_t c) {
  return InSet("-. !%&()*+,:;<=>?@[]_`~{|}$", kWordPunctuationHigh, 6, c);
}
bool IsLeadingPunctuation(uint8_t c) {
  return InSet("- #$(*[{}<>%_=+~", kLeadingPunctuationHigh, 5, c);
}

}  // namespace

bool IsWindowsAlphaNumeric(uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // The letters of code page 1252 above 127 (as the system's character tables say).
  if (c == 131 || c == 138 || c == 140 || c == 142 || c == 154 || c == 156 || c == 158 ||
      c == 159 || c == 170 || c == 181 || c == 186)
    return true;
  return c >= 192 && c != 215 && c != 247;
}

void CleanTextForSpelling(uint8_t* text, int length) {
  int end = 0;
  while (end < length && text[end] != 0) ++end;
  for (int i = 0; i < end; ++i) {
    if (text[i] == kNoBreakSpace) text[i] = ' ';
    else if (text[i] == kDash) text[i] = '-';
  }
  bool inWord = false, hyphenSeen = false, periodSeen = false;
  for (int i = 0; i < end; ++i) {
    uint8_t c = text[i];
    bool last = i + 1 >= end;
    uint8_t next = last ? 0 : text[i + 1];
    // Joins or ends the word: the last character, or before a letter, digit or space.
    bool joins = last || IsWindowsAlphaNumeric(next) || next == ' ';
    if (IsWindowsAlphaNumeric(c)) {
      inWord = true;
    } else if (c == ' ') {
      inWord = hyphenSeen = periodSeen = false;
    } else if (inWord && IsWordPunctuation(c)) {
      if ((c == '-' || c == '_') && !hyphenSeen) {
        // The flag is set only when a hyphen or underscore is blanked. So "a-b-c" keeps both
        // hyphens, while "a--b" loses both: the first because another hyphen follows it, the
        // second because the flag is now set.
        if (!joins) { text[i] = ' '; hyphenSeen = true; }
      } else if (c == '.' && !periodSeen) {
        if (!joins) { text[i] = ' '; periodSeen = true; }
      } else if (c == ':') {
        // "10:30" keeps its colon, "note: x" loses it.
        if (last || next == ' ') text[i] = ' ';
      } else {
        text[i] = ' ';
      }
    } else if (!inWord && IsLeadingPunctuation(c)) {
      text[i] = ' ';
    }
  }
}
