// The Spelling dialog's replace-all and skip-all lists, its record's fields, and the
// context pane's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sp_context_line.h"
#include "sp_spell_dialog_record.h"
#include "sp_synonym_layout.h"
#include "sp_synonym_text.h"
#include "sp_word_pairs.h"

namespace {

// Checks the pieces of the dialog that need no window: word lists packed into bytes, a record
// addressed by offsets, the cutting of a context line, and the parsing and layout of synonym text.
// Lists begin in EmptyList and grow through Add, which asks for the new size, makes the room and
// then appends. The line and layout tests pass in measuring callbacks that count characters, so
// each expected position can be worked out by hand.
std::vector<uint8_t> EmptyList() {
  std::vector<uint8_t> list(kEmptyWordListSize);
  InitWordList(list.data());
  return list;
}

// AppendPair writes into room the caller has made, so the size is asked first and the vector grown
// before it. The resize may move the block, which is why list.data() is taken anew. A failed
// ASSERT leaves only this helper; the calling test goes on with the list unchanged.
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
  // The total is stored low byte first and counts itself but not the closing 0: 2 + 8 + 10 + 8 =
  // 28, in a vector of 29 bytes.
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
  // 255 is the longest text a one-byte length can state, so each pair takes 1 + 255 + 1 + 255 =
  // 512 bytes. From 2, 127 pairs reach 65026; one more would make 65538, past 65535, while a pair
  // of 4 bytes still fits.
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
  // The same bytes read as single words: "abc" is complete before the bad length 9 and is found.
  // Read as pairs, its replacement would need 9 bytes where 2 are left, so the lookup above fails.
  EXPECT_TRUE(FindListedWord(list.data(), list.size(), "abc"));
  EXPECT_FALSE(FindListedWord(list.data(), list.size(), "x"));
}

TEST(SpellRecord, FieldsSitAtTheirOffsets) {
  uint8_t r[spell_record::kSize] = {};
  // Four different bytes make the order visible: the low byte 4 lands at offset 4 and the high
  // byte 1 at offset 7.
  spell_record::SetI32(r, spell_record::kWordCount, 0x01020304);
  EXPECT_EQ(r[4], 4);
  EXPECT_EQ(r[7], 1);
  spell_record::SetI16(r, spell_record::kPlacement, spell_record::kPlacementUserDefined);
  EXPECT_EQ(r[20], 10);
  spell_record::SetText(r, spell_record::kWord, std::string(300, 'a').c_str());
  EXPECT_EQ(std::string(spell_record::Text(r, spell_record::kWord)).size(), 255u);
  EXPECT_EQ(r[spell_record::kContext], 0);
}

// One unit a character, plus 3 for the ellipsis that stands for a cut front.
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
    // At width 20, "ocasion four five" has 17 characters and 3 for the ellipsis, so it just fits;
    // at 19 the last letter goes. At 6 only 3 units remain for text, so the word itself is cut to
    // "oca" and wordLength must shrink with it.
    const ContextLine line = FitContextLine(context, at, 7, c.width, Characters, nullptr);
    EXPECT_EQ(line.text, c.text) << c.width;
    EXPECT_EQ(line.cutFront, c.cutFront) << c.width;
    EXPECT_EQ(line.text.substr(line.wordStart, line.wordLength), c.word) << c.width;
  }
}

}  // namespace

namespace {

TEST(SynonymText, ClassesMeaningsAndWords) {
  // A class number and byte 4 open a group, commas part words, semicolons part meanings. After the
  // last period no class follows, so "cheer" becomes one more meaning of class 4 instead of a new
  // group.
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
  // Size 5 ends the reading just after the semicolon, so "cd" stays out though no NUL stops it.
  // With no class in front, cls is -1.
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

namespace {

int Chars(const std::string& text, bool bold, void*) { return int(text.size()) * (bold ? 2 : 1); }

TEST(SynonymLayout, OneLineAMeaningWrappingAfterATab) {
  const char answer[] = "1\x04glad, happy; felicitous, fortunate, lucky.4\x04joy.";
  std::vector<std::string> labels(15);
  labels[1] = "adj.";
  labels[4] = "noun";
  // Tab at 10, a gap of 1 between words, width 30. "felicitous" ends at 20, "fortunate" runs from
  // 21 to exactly 30 and fits; "lucky" would start at 31, so it wraps to the tab without repeating
  // the label.
  const PaneMetrics m = {Chars, nullptr, 10, 1, 30};
  std::vector<std::string> lines;
  for (const PaneItem& item : LayOutSynonyms(ParseSynonyms(answer, sizeof answer), labels, m)) {
    if (size_t(item.line) >= lines.size()) lines.resize(size_t(item.line) + 1);
    lines[size_t(item.line)] += (item.bold ? "*" : "") + item.text + "@" + std::to_string(item.x) + " ";
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"*adj.@0 glad@10 happy@15 ", "*adj.@0 felicitous@10 fortunate@21 ",
                                             "lucky@10 ", "*noun@0 joy@10 "}));
}

TEST(SynonymLayout, AlternativesFillSixRowsOfThreeColumnsFromTheMiddle) {
  std::vector<std::string> words;
  for (int i = 0; i < 22; ++i) words.push_back("w" + std::to_string(i));
  const PaneMetrics m = {Chars, nullptr, 10, 1, 90};
  // Columns fill downwards, six words each, but items come back row by row: w2, w8 and w14 make
  // row 0, and item 3 opens row 1. A column is 90 / 3 = 30 wide.
  const auto items = LayOutAlternatives(words, m);
  ASSERT_EQ(items.size(), 18u);
  EXPECT_EQ(items[0].text, "w2");  // (22 - 18) / 2
  EXPECT_EQ(items[1].text, "w8");
  EXPECT_EQ(items[1].x, 30);
  EXPECT_EQ(items[2].text, "w14");
  EXPECT_EQ(items[3].line, 1);
  EXPECT_EQ(SplitAlternatives("happy, happyish, hap"), (std::vector<std::string>{"happy", "happyish", "hap"}));
  EXPECT_EQ(LayOutAlternatives({"a", "b"}, m).size(), 2u);
}

}  // namespace
