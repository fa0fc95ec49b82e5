/*
 * Checks truncation, fixed-decimal text, the locale's decimal separator and small integer helpers;
 * the separator is shared state, so the test that changes it sets the point again for other
 * conversions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "number_utils.h"
#include "test_strings.h"

TEST(Numbers, IntegerPart) {
  struct Case {
    double x, expected;
  } cases[] = {
      {2.7, 2},
      {-2.7, -2},
      {-2.5, -2},
      {2.5, 2},
      {0.3, 0},
      {7, 7},
      {-7, -7},
      {1e-17, 0},
      {-5e-17, 0},              // within 1e-16 of an integer
      {2.9999999999999996, 2},  // 4.4e-16 below 3: truncated
      {0.9999999999999999, 0},
      {-0.9999999999999999, 0},
      {1e15 + 0.5, 1e15},
      {-123456789.9, -123456789},
  };
  // Compared exactly, without tolerance. 0.9999999999999999 lies about 1.1e-16 below 1, just
  // outside the 1e-16 margin, so it gives 0.
  for (const Case& c : cases) EXPECT_EQ(IntegerPart(c.x), c.expected) << c.x;
  EXPECT_EQ(GetRound(), kRoundToNearest);  // the rounding direction is restored
  EXPECT_EQ(IntegerPartToLong(-2.7), -2);
  EXPECT_EQ(IntegerPartToLong(123456.99), 123456);
  EXPECT_EQ(IntegerPartToLong(1e12), int32_t(0x80000000));  // out of range
}

TEST(Numbers, FixedText) {
  struct Case {
    double x;
    int16_t decimals;
  } cases[] = {
      {3.14159, 19},  {3.14159, -1}, {3.14159, 0}, {2.5, 0},   {-1.005, 2},
      {1234.5678, 3}, {0.1, 18},     {1e6, 1},     {-0.25, 1},
  };
  for (const Case& c : cases) {
    Str255 s;
    NumberToFixedText(c.x, c.decimals, s);
    // Decimals outside 0 to 18 fall back to 2, so both 19 and -1 give 3.14.
    int digits = (c.decimals < 0 || c.decimals > 18) ? 2 : c.decimals;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*Lf", digits, (long double)c.x);
    EXPECT_EQ(Str(s), expected) << c.x << " " << c.decimals;
  }
}

TEST(Numbers, LocaleSeparator) {
  SetLocaleDecimalSeparator(',');
  Str255 s;
  NumberToFixedText(1.5, 2, s);
  EXPECT_EQ(Str(s), "1,50");
  EXPECT_EQ(double(LocalTextToNumber(P("2,25"))), 2.25);
  // Without this the expected texts in FixedText, written with a point, could fail if run later.
  SetLocaleDecimalSeparator('.');
  EXPECT_EQ(double(LocalTextToNumber(P("-7.5"))), -7.5);
  EXPECT_TRUE(std::isnan(double(LocalTextToNumber(P("abc")))));
}

TEST(Numbers, Small) {
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_EQ(Min(-3, 2), -3);
  EXPECT_EQ(SignOfWord(-1), -1);
  EXPECT_EQ(SignOfWord(0), 1);
  EXPECT_EQ(SignOfWord(32767), 1);
  EXPECT_EQ(MakeLong(2, 1), 65538);
  // The low word is added with its sign: 65536 - 1 = 65535. Joining the bits would give 131071.
  EXPECT_EQ(MakeLong(-1, 1), 65535);  // high x 65536 + low
  EXPECT_EQ(MakeLong(0, -1), -65536);
}
