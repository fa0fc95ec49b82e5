/*
 * Checks the toolbox's text routines: byte mapping, comparison, case change, word finding, number
 * and hex conversion, and international ordering. Accented letters are written as Mac Roman bytes,
 * so 8E stands for é. The short routines are driven by tables of cases. The ordering is checked
 * pairwise over a sorted list, then on long texts from fixed-seed generators, through the helpers
 * Order, Identity and Sign.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tb_test_util.h"

namespace {

TEST(Text, MapTextIsAPermutationThatRoundTrips) {
  // Each pair is a direction and its inverse, so the second mapping must restore the bytes 0 to
  // 255.
  const int16_t pairs[][2] = {{0, 1}, {2, 3}, {4, 5}};
  for (auto& d : pairs) {
    uint8_t bytes[256], seen[256] = {};
    for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
    MapText(bytes, 256, d[0]);
    // With 256 inputs and 256 counters, a count of 1 everywhere proves that no two bytes map to
    // the same one.
    for (int i = 0; i < 256; ++i) ++seen[bytes[i]];
    for (int i = 0; i < 256; ++i) ASSERT_EQ(seen[i], 1) << "direction " << d[0] << " byte " << i;
    MapText(bytes, 256, d[1]);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], i) << "direction " << d[0];
  }
  uint8_t nbsp = 0xA0, e = 0xE9;
  MapText(&nbsp, 1, kMapWindowsToMac);
  MapText(&e, 1, kMapWindowsToMac);
  EXPECT_EQ(nbsp, 0xCA);
  EXPECT_EQ(e, 0x8E);
}

TEST(Text, EqualStringFlags) {
  struct Case {
    const char* a;
    const char* b;
    Boolean caseSens, diacSens, equal;
  };
  // The flags are case-sensitive, then diacritic-sensitive, then the expected result. 8E and 83
  // are é and É, so they match once case is ignored, while 8E matches a plain e only when
  // diacritics are ignored as well.
  const Case cases[] = {
      {"Report", "REPORT", 0, 1, 1},
      {"Report", "REPORT", 1, 1, 0},
      {"caf\x8E", "CAF\x83", 0, 1, 1},
      {"caf\x8E", "cafe", 0, 1, 0},
      {"caf\x8E", "CAFE", 0, 0, 1},
      {"abc", "abcd", 0, 1, 0},
      {"", "", 0, 1, 1},
      {"\x9A", "\x85", 0, 1, 1},
      {"\x9A", "o", 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EqualString(P(c.a), P(c.b), c.caseSens, c.diacSens), c.equal) << c.a << " " << c.b;
}

TEST(Text, CaseConversion) {
  P s("d\x8Ej\x88 vu \x9A");
  UpperString(s, 1);
  EXPECT_EQ(Pas(s), "D\x83J\xCB VU \x85");
  // The text is already in capitals here, so this pass shows the accents being stripped.
  UpperString(s, 0);
  EXPECT_EQ(Pas(s), "DEJA VU O");
  struct Case {
    int16_t mode;
    const char* in;
    const char* out;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: 8E followed
  // directly by "cole" would swallow the c.
  const Case cases[] = {
      {kCaseUpper,
       "stra\xA7"
       "e \x8A",
       "STRA\xA7"
       "E \x80"},
      {kCaseLower,
       "\x80RGER \x86"
       "BER",
       "\x8Arger \x9F"
       "ber"},
      {kCaseWords, "hello wORLD, it's 2nd-rate", "Hello World, It's 2nd-Rate"},
      {kCaseWords,
       "\x8E"
       "cole",
       "\x83"
       "cole"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    HIUChangeCase(t.data(), int32_t(t.size()), 0, 0, c.mode);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(Text, FindWord) {
  const std::string t = "don't  stop, now";
  struct Case {
    int32_t offset;
    Boolean leading;
    int32_t start, end;
  };
  // Ends are exclusive. The text has "don't" at 0-5, two spaces at 5-7, "stop" at 7-11, the comma
  // at 11-12 and "now" at 13-16. Offset 5 lies on a boundary: leading picks the spaces after it,
  // otherwise the word before it.
  const Case cases[] = {{0, 1, 0, 5}, {3, 1, 0, 5},    {5, 1, 5, 7},
                        {5, 0, 0, 5}, {11, 1, 11, 12}, {16, 0, 13, 16}};
  for (const Case& c : cases) {
    int32_t off[2];
    HIUFindWordEx(t.data(), int32_t(t.size()), c.offset, c.leading, 0, off);
    EXPECT_EQ(off[0], c.start) << c.offset;
    EXPECT_EQ(off[1], c.end) << c.offset;
  }
}

TEST(Text, NumbersHexAndConversions) {
  Str255 s;
  const int32_t values[] = {0, 7, -1, 2147483647, int32_t(-2147483647 - 1), 1000};
  for (int32_t v : values) {
    NumToString(v, s);
    EXPECT_EQ(Pas(s), std::to_string(v));
    // Starts at 1, which is not among the values, so a call that stores nothing is noticed.
    int32_t back = 1;
    StringToNum(s, &back);
    EXPECT_EQ(back, v);
  }
  uint8_t hex[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // The space is skipped and the odd last digit fills the high half of its byte: 1 over EE gives
  // 1E. The fourth byte must stay EE.
  StuffHex(hex, P("0aFf 1"));
  EXPECT_EQ(hex[0], 0x0A);
  EXPECT_EQ(hex[1], 0xFF);
  EXPECT_EQ(hex[2], 0x1E);
  EXPECT_EQ(hex[3], 0xEE);
  char c[300];
  std::strcpy(c, "hello");
  StringPtr p = CtoPstr(c);
  EXPECT_EQ(Pas(p), "hello");
  EXPECT_STREQ(PtoCstr(p), "hello");
  std::memset(c, 'x', 299);
  c[299] = 0;
  EXPECT_EQ(CtoPstr(c)[0], 255);  // cut at 255
}

TEST(Text, InternationalOrderRules) {
  // Each text sorts before the next one.
  const char* ordered[] = {"",           " ",        "'tis",    "1",     "9",       "a",
                           "A",          "\x87",     "\x88",    "\xE7",  "ab",      "\xBE",
                           "\xAE",       "af",       "b",       "cote",  "cot\x8E", "c\x99te",
                           "c\x99t\x8E", "stra\xA7", "strasse", "strat", "z",       "\xB5"};
  const int n = int(sizeof ordered / sizeof *ordered);
  // Each pair is compared both ways round and each text with itself, so a tie between different
  // texts fails too.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      P a(ordered[i]), b(ordered[j]);
      int16_t c = IUCompString(a, b);
      int expect = i < j ? -1 : i > j ? 1 : 0;
      ASSERT_EQ(c < 0 ? -1 : c > 0 ? 1 : 0, expect) << ordered[i] << " vs " << ordered[j];
      // Zero means equal here, the reverse of EqualString.
      EXPECT_EQ(IUEqualString(a, b), i == j ? 0 : 1);
    }
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Lengths are passed as int16_t, so the texts must stay below 32768 bytes; the longest here has
// 1001.
int16_t Order(const std::string& a, const std::string& b) {
  return IUMagString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size()));
}

int16_t Identity(const std::string& a, const std::string& b) {
  return IUMagIDString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size()));
}

TEST(Text, InternationalOrderReadsWholeLongTexts) {
  // Formulas compare text values of any length: a difference past byte 255 counts.
  std::mt19937 rng(281);
  std::uniform_int_distribution<int> byte(0x20, 0xD8);  // letters, accents, ligatures
  struct Case {
    int length, at;
    char a, b;  // the bytes at `at`: a sorts before b
  };
  const Case cases[] = {
      {300, 281, 'a', 'b'},     {256, 255, 'x', 'y'},     {257, 256, '0', '9'},
      {511, 300, 'a', 'A'},     {512, 511, 'e', '\x8E'},  {700, 600, 'S', 'T'},
      {1000, 999, 'c', '\x8D'}, {1000, 255, 'n', '\xCF'}, {999, 998, '\xAE', 'b'},
  };
  // Both texts share one random base, so the planted byte alone decides. Index 255 is the first
  // one that a length byte could not cover.
  for (const Case& c : cases) {
    std::string base;
    for (int i = 0; i < c.length; ++i) base.push_back(char(byte(rng)));
    std::string a = base, b = base;
    a[size_t(c.at)] = c.a;
    b[size_t(c.at)] = c.b;
    SCOPED_TRACE(testing::Message() << c.length << " bytes, differing at " << c.at);
    EXPECT_EQ(Identity(a, b), 1);
    EXPECT_EQ(Sign(Order(a, b)), -1);
    EXPECT_EQ(Sign(Order(b, a)), 1);
    // equal exactly when identical, as the identity routine says
    EXPECT_EQ(Order(a, a), 0);
    EXPECT_EQ(Identity(a, std::string(a)), 0);
    // a text that is the start of another comes first, however long
    std::string longer = a + "a";
    EXPECT_EQ(Sign(Order(a, longer)), -1);
    EXPECT_EQ(Sign(Order(longer, a)), 1);
  }
  // A later difference in the letters outweighs an earlier one in case alone.
  std::string a = "A" + std::string(400, 'q') + "a", b = "a" + std::string(400, 'q') + "b";
  EXPECT_EQ(Sign(Order(a, b)), -1);
  EXPECT_EQ(Sign(Order(b, a)), 1);
}

TEST(Text, InternationalOrderAgreesWithIdentityOnLongTexts) {
  // Over many pairs of 256-1000 bytes: IUMagString is 0 exactly when IUMagIDString
  // reports the texts identical, and swapping the texts swaps the order.
  std::mt19937 rng(20261221);
  std::uniform_int_distribution<int> length(256, 1000), byte(0, 255), coin(0, 3);
  for (int n = 0; n < 2000; ++n) {
    std::string a;
    int la = length(rng);
    for (int i = 0; i < la; ++i) a.push_back(char(byte(rng)));
    std::string b = a;
    switch (coin(rng)) {
      case 0:  // identical
        break;
      case 1:  // one byte changed somewhere
        // The xor value runs from 1 to 255 and is never 0, so the byte does change.
        b[size_t(std::uniform_int_distribution<int>(0, la - 1)(rng))] ^= char(1 + byte(rng) % 255);
        break;
      case 2:  // another length
        b.resize(size_t(length(rng)), 'm');
        break;
      default: {  // a case change past the first 255 bytes
        // The shortest text has 256 bytes, so the range from 255 to la - 1 is never empty.
        size_t at = size_t(std::uniform_int_distribution<int>(255, la - 1)(rng));
        a[at] = 'q';
        b = a;
        b[at] = 'Q';
        break;
      }
    }
    int order = Order(a, b);
    ASSERT_EQ(order == 0, Identity(a, b) == 0) << "pair " << n;
    ASSERT_EQ(Sign(Order(b, a)), -Sign(order)) << "pair " << n;
  }
}

}  // namespace
