/*
 * Sorts characters into word and break characters and finds where the last run of one class
 * begins, which both the typing check and the several-words test rely on. The typing check keeps
 * its progress in the caller's `*position`, which each success moves up to the last run, so
 * repeated calls do not take the same word twice.
 */
#include "sp_break_table.h"

#include <cstring>

void FillBreakTable(uint8_t* table, const uint8_t* breaks, int32_t breakCount, uint8_t abbreviation) {
  std::memset(table, 0, kBreakTableSize);
  for (int32_t i = 0; breaks && i < breakCount && breaks[i] != 0; ++i) table[breaks[i]] = kBreakCharacter;
  if (abbreviation != 0) table[abbreviation] = kAbbreviationCharacter;
}

bool IsBreakCharacter(const uint8_t* table, uint8_t c) {
  if (table) return (table[c] & kBreakCharacter) != 0;
  const bool space = c == ' ' || (c >= 9 && c <= 13);
  const bool printable = c >= 32 && c <= 126;
  return space || !printable;
}

int16_t FindLastRunStart(const uint8_t* text, int32_t length, const uint8_t* table) {
  if (!text || length <= 0 || length > kLongestTypedText) return 0;
  const bool lastBreaks = IsBreakCharacter(table, text[length - 1]);
  int32_t start = length - 1;
  while (start > 0 && IsBreakCharacter(table, text[start - 1]) == lastBreaks) --start;
  return int16_t(start);
}

bool TakeCompletedWord(const uint8_t* text, int32_t length, int16_t* position, const uint8_t* table,
                       char* word, int16_t* wordStart, int16_t* wordLength) {
  if (!text || !position || length <= 0 || length > kLongestTypedText || *position < 0) return false;
  const int16_t lastRun = FindLastRunStart(text, length, table);
  if (*position >= lastRun) return false;  // nothing completed since the last call
  // Stays 0 when `*position` is on a break: in "ab c" with `*position` at 2, the last run starts
  // at 3, so an empty word is taken and `*position` becomes 3.
  int32_t count = 0;
  while (*position + count < length && !IsBreakCharacter(table, text[*position + count])) ++count;
  // Only the copy is cut: a 300-character word gives 255 characters in `word` but a length of 300.
  const int32_t copied = count < kLongestCheckedWord ? count : kLongestCheckedWord;
  std::memcpy(word, text + *position, size_t(copied));
  word[copied] = '\0';
  *wordStart = *position;
  *wordLength = int16_t(count);
  *position = lastRun;
  return true;
}

bool HoldsSeveralWords(const uint8_t* text, int32_t length, const uint8_t* table) {
  return FindLastRunStart(text, length, table) != 0;
}
