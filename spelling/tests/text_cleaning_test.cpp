// The cleaning of text before the engine sees it, as a table of texts and the copies
// the engine gets; and the character map against the code pages it maps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::string_view_literals;

#include "sp_char_map.h"
#include "sp_text_cleaning.h"

namespace {

std::string Cleaned(std::string text) {
  CleanTextForSpelling(reinterpret_cast<uint8_t*>(text.data()), static_cast<int>(text.size()));
  return text;
}

TEST(TextCleaning, TheRulesAsATable) {
  struct Case { std::string_view text, engineSees; };
  const Case cases[] = {
    {"e.g. this", "e.g. this"},            // the first period stays, and the last ends the word
    {"etc., and", "etc   and"},            // a period before a comma goes, then every other sign
    {"word--more", "word  more"},          // the second hyphen of a word becomes a space
    {"well-known", "well-known"},          // a hyphen joining letters stays
    {"end-", "end-"},                      // ... and one ending the text
    {"snake_case", "snake_case"},
    {"note: this", "note  this"},          // a colon before a space goes
    {"10:30 am", "10:30 am"},              // a colon inside a word stays
    {"end:", "end "},                      // ... and at the end goes
    {"(word)", " word "},                  // an opening parenthesis before a word
    {"#1 [x] {y}", " 1  x   y "},
    {"don't", "don't"},                    // the apostrophe is no sign
    {"\"quoted\"", "\"quoted\""},          // nor the quotation mark
    {"a\xa0" "b", "a b"},                  // no-break space
    {"a\x97" "b", "a-b"},                  // dash 151 becomes a hyphen, then stays
    {"caf\xe9!", "caf\xe9 "},              // letters of the Windows set
    {"\xbfQu\xe9?", " Qu\xe9 "},           // inverted question mark before a word
    {"\xabmot\xbb", " mot "},
    {"stop\0here!"sv, "stop\0here!"sv},        // stops at a NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cleaned(std::string(c.text)), std::string(c.engineSees)) << c.text;
  }
}

TEST(TextCleaning, LengthBoundsTheWalk) {
  std::string text = "ab(cd";
  CleanTextForSpelling(reinterpret_cast<uint8_t*>(text.data()), 2);
  EXPECT_EQ(text, "ab(cd");
}

TEST(SpellerCharMap, StatedValues) {
  uint8_t map[kSpellerCharMapSize];
  BuildSpellerCharMap(map);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(map[i], i);
    EXPECT_EQ(map[256 + i], i);
  }
  EXPECT_EQ(map[145], 39);
  EXPECT_EQ(map[146], 39);
  EXPECT_EQ(map[147], 34);
  EXPECT_EQ(map[148], 34);
  EXPECT_EQ(map[256 + 128], 199);
  EXPECT_EQ(map[256 + 129], 252);
  EXPECT_EQ(map[256 + 130], 233);
  EXPECT_EQ(map[256 + 131], 226);
}

}  // namespace
