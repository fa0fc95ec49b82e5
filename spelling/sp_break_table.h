// Telling word characters from break characters, for checking as the user types and for the
// several-words test of entries. The table has one byte per character of the Windows set:
// bit 0 marks a break; the abbreviation character (2) is a word character, so abbreviations
// keep their periods. Without a table, C-locale classification: white space and anything not
// printable break, every other character belongs to a word.
#pragma once

#include <cstdint>

constexpr int kBreakTableSize = 256;
constexpr uint8_t kBreakCharacter = 1;
constexpr uint8_t kAbbreviationCharacter = 2;
// Positions are 16-bit: a longer text is not looked at.
constexpr int32_t kLongestTypedText = 32767;
constexpr int kLongestCheckedWord = 255;

// Clears `table`, marks the `breaks` bytes (up to a NUL or `breakCount`), then the
// abbreviation character (0: none) over them.
void FillBreakTable(uint8_t* table, const uint8_t* breaks, int32_t breakCount, uint8_t abbreviation);

bool IsBreakCharacter(const uint8_t* table, uint8_t c);

// Where the last run of one class (word or break characters) begins; 0 for one run, an empty
// text or one longer than kLongestTypedText.
int16_t FindLastRunStart(const uint8_t* text, int32_t length, const uint8_t* table);

// After a keystroke: when a word was completed since `*position`, copies it into `word`
// (at most kLongestCheckedWord characters, NUL-ended), sets its start and length, moves
// `*position` to the start of the last run and answers true. False changes nothing.
bool TakeCompletedWord(const uint8_t* text, int32_t length, int16_t* position, const uint8_t* table,
                       char* word, int16_t* wordStart, int16_t* wordLength);

// An entry holds more than one word when its last run does not start at 0 (so a leading or
// trailing break makes one word "several").
bool HoldsSeveralWords(const uint8_t* text, int32_t length, const uint8_t* table);
