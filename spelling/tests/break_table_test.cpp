// The break table, the start of the last run and the word completed since the last call, with
// the library's own break characters and without a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hv_character_lists.h"
#include "sp_break_table.h"

namespace {

// The bytes the library's BreakChars and AbbrevChar resources are built from.
const uint8_t kBreaks[] = HV_BREAK_CHARACTERS;
const uint8_t kAbbreviation = uint8_t(HV_ABBREVIATION_CHARACTER[0]);

struct Table {
  Table() { FillBreakTable(bytes, kBreaks, sizeof kBreaks - 1, kAbbreviation); }
  uint8_t bytes[kBreakTableSize];
};

int16_t LastRun(const std::string& text, const uint8_t* table) {
  return FindLastRunStart(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), table);
}

TEST(BreakTable, MarksBreaksAndThePeriodAsAWordCharacter) {
  Table t;
  for (int c : {32, ';' + 0, ',' + 0, 10, 13, 0xA0, 9}) EXPECT_EQ(t.bytes[c], kBreakCharacter) << c;
  EXPECT_EQ(t.bytes[uint8_t('.')], kAbbreviationCharacter);
  EXPECT_FALSE(IsBreakCharacter(t.bytes, '.'));
  EXPECT_FALSE(IsBreakCharacter(t.bytes, '!'));
  EXPECT_EQ(t.bytes[uint8_t('a')], 0);
}

TEST(BreakTable, LastRunStartsAsTheRulesSay) {
  Table t;
  struct Case {
    const char* text;
    int16_t withTable, withoutTable;
  } cases[] = {
      {"ab cd", 3, 3}, {"abc", 0, 0}, {"ab ", 2, 2}, {"", 0, 0}, {"   ", 0, 0},
      {"e.g. x", 5, 5}, {"a;b", 2, 0},   // ';' breaks only by the table
      {"caf\xE9 ", 4, 3},                  // no C-locale class above 126: a break there
      {"x\xA0y", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastRun(c.text, t.bytes), c.withTable) << c.text;
    EXPECT_EQ(LastRun(c.text, nullptr), c.withoutTable) << c.text;
  }
  const std::string tooLong(32768, 'a');
  EXPECT_EQ(LastRun(tooLong + " b", t.bytes), 0);  // positions are 16-bit: nothing looked at
  EXPECT_EQ(LastRun(std::string(32765, 'a') + " b", t.bytes), 32766);
}

TEST(BreakTable, SeveralWordsWhenTheLastRunIsNotAtTheStart) {
  Table t;
  auto several = [&](const char* s) {
    return HoldsSeveralWords(reinterpret_cast<const uint8_t*>(s), int32_t(std::strlen(s)), t.bytes);
  };
  for (const char* one : {"a", "e.g.", "don't"}) EXPECT_FALSE(several(one)) << one;
  for (const char* more : {" a", "a ", "two words"}) EXPECT_TRUE(several(more)) << more;
}

// Typing one character at a time, as the host calls after each keystroke.
TEST(BreakTable, EachCompletedWordIsTakenOnce) {
  Table t;
  const std::string typed = "xqz e.g. ab";
  int16_t position = 0, start = -1, length = -1;
  std::string taken;
  for (size_t n = 1; n <= typed.size(); ++n) {
    char word[kLongestCheckedWord + 1];
    if (TakeCompletedWord(reinterpret_cast<const uint8_t*>(typed.data()), int32_t(n), &position, t.bytes, word,
                          &start, &length))
      taken += std::to_string(start) + ":" + std::to_string(length) + ":" + word + " ";
  }
  // The empty "words" are the calls that move past a break when the next word begins.
  EXPECT_EQ(taken, "0:3:xqz 3:0: 4:4:e.g. 8:0: ");
  EXPECT_EQ(position, 9);
}

TEST(BreakTable, LongWordsAreCutAndLongTextsLeftAlone) {
  Table t;
  std::string text = std::string(300, 'w') + " ";
  int16_t position = 0, start = 0, length = 0;
  char word[kLongestCheckedWord + 1];
  ASSERT_TRUE(TakeCompletedWord(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), &position,
                                t.bytes, word, &start, &length));
  EXPECT_EQ(std::strlen(word), 255u);
  EXPECT_EQ(length, 300);
  EXPECT_EQ(position, 300);

  std::string huge = std::string(40000, 'w') + " ";
  position = 0;
  EXPECT_FALSE(TakeCompletedWord(reinterpret_cast<const uint8_t*>(huge.data()), int32_t(huge.size()), &position,
                                 t.bytes, word, &start, &length));
  EXPECT_EQ(position, 0);
  position = -5;
  EXPECT_FALSE(TakeCompletedWord(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), &position,
                                 t.bytes, word, &start, &length));
}

}  // namespace
