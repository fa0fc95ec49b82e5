// The Spelling dialog's replace-all and skip-all lists, its record's fields, and the
// context pane's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sp_context_line.h"
#include "sp_spell_dialog_record.h"
#include "sp_synonym_text.h"
#include "sp_word_pairs.h"

namespace {

std::vector<uint8_t> EmptyList() {
  std::vector<uint8_t> list(kEmptyWordListSize);
  InitWordList(list.data());
  return list;
}

void Add(std::vector<uint8_t>& list, const std::string& word, const std::string& replacement) {
  const size_t size = SizeWithPair(list.data(), word, replacement);
  ASSERT_NE(size, 0u);
  list.resize(size);
  AppendPair(list.data(), word, replacement);
}

TEST(WordPairs, LookupsCompareLengthsThenBytes) {
  std::vector<uint8_t> list = EmptyList();
  EXPECT_EQ(WordListTotal(list.data()), 2);
  Add(list, "teh", "the");
  Add(list, "tehm", "them");
  Add(list, "Teh", "The");
  EXPECT_EQ(list, (std::vector<uint8_t>{28, 0, 3, 't', 'e', 'h', 3, 't', 'h', 'e', 4, 't', 'e', 'h', 'm', 4, 't', 'h',
                                        'e', 'm', 3, 'T', 'e', 'h', 3, 'T', 'h', 'e', 0}));
  std::string found;
  for (auto [word, replacement] : {std::pair{"teh", "the"}, std::pair{"tehm", "them"}, std::pair{"Teh", "The"}}) {
    ASSERT_TRUE(FindReplacement(list.data(), list.size(), word, &found)) << word;
    EXPECT_EQ(found, replacement);
  }
  EXPECT_FALSE(FindReplacement(list.data(), list.size(), "te", &found));
  EXPECT_FALSE(FindReplacement(list.data(), list.size(), "the", &found));  // a replacement is no key
}

TEST(WordPairs, TheSixteenBitTotalIsNeverPassed) {
  std::vector<uint8_t> list = EmptyList();
  const std::string word(255, 'w'), with(255, 'r');
  while (SizeWithPair(list.data(), word, with) != 0) Add(list, word, with);
  EXPECT_LE(WordListTotal(list.data()), 65535);
  EXPECT_GT(WordListTotal(list.data()) + 512u, 65535u);
  EXPECT_NE(SizeWithPair(list.data(), "a", "b"), 0u);  // a short pair may still fit
  EXPECT_EQ(SizeWithPair(list.data(), std::string(256, 'x'), "b"), 0u);
}

TEST(WordPairs, DamagedLengthsStopTheWalk) {
  std::vector<uint8_t> list = {200, 0, 3, 'a', 'b', 'c', 9, 'x', 0};  // total past the block, length past the total
  std::string found;
  EXPECT_FALSE(FindReplacement(list.data(), list.size(), "abc", &found));
  EXPECT_TRUE(FindListedWord(list.data(), list.size(), "abc"));
  EXPECT_FALSE(FindListedWord(list.data(), list.size(), "x"));
}

TEST(SpellRecord, FieldsSitAtTheirOffsets) {
  uint8_t r[spell_record::kSize] = {};
  spell_record::SetI32(r, spell_record::kWordCount, 0x01020304);
  EXPECT_EQ(r[4], 4);
  EXPECT_EQ(r[7], 1);
  spell_record::SetI16(r, spell_record::kPlacement, spell_record::kPlacementUserDefined);
  EXPECT_EQ(r[20], 10);
  spell_record::SetText(r, spell_record::kWord, std::string(300, 'a').c_str());
  EXPECT_EQ(std::string(spell_record::Text(r, spell_record::kWord)).size(), 255u);
  EXPECT_EQ(r[spell_record::kContext], 0);
}

int Characters(const ContextLine& line, void*) { return int(line.text.size()) + (line.cutFront ? 3 : 0); }

TEST(ContextLine, TheFrontGoesFirstThenTheEnd) {
  const std::string context = "one two\tthree ocasion four five";
  const size_t at = context.find("ocasion");
  struct Case {
    int width;
    const char* text;
    bool cutFront;
    const char* word;
  } cases[] = {
      {100, "one two three ocasion four five", false, "ocasion"},
      {20, "ocasion four five", true, "ocasion"},  // 3 for the ellipsis
      {19, "ocasion four fiv", true, "ocasion"},
      {10, "ocasion", true, "ocasion"},
      {6, "oca", true, "oca"},
  };
  for (const Case& c : cases) {
    const ContextLine line = FitContextLine(context, at, 7, c.width, Characters, nullptr);
    EXPECT_EQ(line.text, c.text) << c.width;
    EXPECT_EQ(line.cutFront, c.cutFront) << c.width;
    EXPECT_EQ(line.text.substr(line.wordStart, line.wordLength), c.word) << c.width;
  }
}

}  // namespace

namespace {

TEST(SynonymText, ClassesMeaningsAndWords) {
  const char answer[] = "1\x04glad, happy; felicitous.4\x04joy;mirth. cheer";
  const auto groups = ParseSynonyms(answer, sizeof answer);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].cls, 1);
  EXPECT_EQ(groups[0].meanings,
            (std::vector<std::vector<std::string>>{{"glad", "happy"}, {"felicitous"}}));
  EXPECT_EQ(groups[1].cls, 4);
  EXPECT_EQ(groups[1].meanings, (std::vector<std::vector<std::string>>{{"joy"}, {"mirth"}, {"cheer"}}));
  EXPECT_EQ(ClassLabelId(1), 5006u);
  EXPECT_EQ(ClassLabelId(15), 0u);  // unknown classes get no label
  EXPECT_EQ(ClassLabelId(-1), 0u);
}

TEST(SynonymText, ReadOnlyToTheSizeOrTheNul) {
  const char unterminated[] = {'a', ',', ' ', 'b', ';', 'c', 'd'};
  const auto cut = ParseSynonyms(unterminated, 5);
  EXPECT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].cls, -1);
  EXPECT_EQ(cut[0].meanings, (std::vector<std::vector<std::string>>{{"a", "b"}}));
  const char early[] = "x, y\0z.";
  EXPECT_EQ(ParseSynonyms(early, sizeof early)[0].meanings, (std::vector<std::vector<std::string>>{{"x", "y"}}));
  EXPECT_TRUE(ParseSynonyms("", 1).empty());
  EXPECT_TRUE(ParseSynonyms(nullptr, 10).empty());
}

}  // namespace
