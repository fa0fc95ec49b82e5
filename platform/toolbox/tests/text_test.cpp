#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tb_test_util.h"

namespace {

TEST(Text, MapTextIsAPermutationThatRoundTrips) {
  const int16_t pairs[][2] = {{0, 1}, {2, 3}, {4, 5}};
  for (auto& d : pairs) {
    uint8_t bytes[256], seen[256] = {};
    for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
    MapText(bytes, 256, d[0]);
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
  UpperString(s, 0);
  EXPECT_EQ(Pas(s), "DEJA VU O");
  struct Case {
    int16_t mode;
    const char* in;
    const char* out;
  };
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
    int32_t back = 1;
    StringToNum(s, &back);
    EXPECT_EQ(back, v);
  }
  uint8_t hex[4] = {0xEE, 0xEE, 0xEE, 0xEE};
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
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      P a(ordered[i]), b(ordered[j]);
      int16_t c = IUCompString(a, b);
      int expect = i < j ? -1 : i > j ? 1 : 0;
      ASSERT_EQ(c < 0 ? -1 : c > 0 ? 1 : 0, expect) << ordered[i] << " vs " << ordered[j];
      EXPECT_EQ(IUEqualString(a, b), i == j ? 0 : 1);
    }
}

}  // namespace
