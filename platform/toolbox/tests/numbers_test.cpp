/*
 * Checks the conversions between extended numbers, decimal records and text, along with rounding,
 * fixed-point and financial functions. Random values are compared with the C library's own
 * printing and reading, while hand-written cases and the tables in decimal_cases.inc cover exact
 * ties, limits and special values. The rounding direction is state shared by all these calls, so
 * tests that change it hold a guard that puts it back to nearest. Where the last bit matters,
 * results are compared by their bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>

#include "tb_test_util.h"

namespace {

// Restores rounding to nearest when the scope ends, including when a failed ASSERT returns early;
// otherwise later tests would run in the wrong direction.
struct RoundGuard {
  ~RoundGuard() { SetRound(kRoundToNearest); }
};

std::string Str(const DecForm& f, extended x) {
  Str255 s;
  Num2Str(&f, x, s);
  return Pas(s);
}

TEST(Numbers, FifteenDigitsAgreeWithPrintfAndRoundTrip) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(20261221);
  const DecForm f{kFloatDecimal, 0, 15};
  for (int i = 0; i < 100000; ++i) {
    double x;
    do {
      // Random bit patterns spread the values over the whole exponent range, which random numbers
      // from an interval would not. Infinities and NaNs are drawn again.
      uint64_t bits = rng();
      std::memcpy(&x, &bits, 8);
    } while (!std::isfinite(x));
    Decimal d;
    Num2Dec(&f, x, &d);
    // printf's 15 significant digits, exponent form: d.dddddddddddddde+x
    char ref[64];
    std::snprintf(ref, sizeof ref, "%.14e", x);
    std::string refDigits =
        std::string(ref[0] == '-' ? ref + 1 : ref, 1) + std::string(std::strchr(ref, '.') + 1, 14);
    // The record holds its digits as a whole number, so the exponent is 14 lower than the printed
    // one. 123.45 prints as 1.23450000000000e+02, which gives the digits 123450000000000 and
    // exponent 2 - 14 = -12.
    int refExp = std::atoi(std::strchr(ref, 'e') + 1) - 14;
    // Zero has the single digit "0" in the record, where printf would give fifteen.
    if (x == 0) {
      ASSERT_EQ(Pas(d.sig), "0");
    } else {
      ASSERT_EQ(Pas(d.sig), refDigits) << ref;
      ASSERT_EQ(d.exp, refExp) << ref;
    }
    ASSERT_EQ(d.sgn, std::signbit(x) ? 1 : 0);
    // The text reads back as the value '%.15g' names, and prints the same again.
    std::string text = Str(f, x);
    char g[64];
    std::snprintf(g, sizeof g, "%.15g", x);
    // Fifteen digits do not always identify a double, so the text is compared with what "%.15g"
    // reads back as, not with x itself.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(g, nullptr)) << text << " " << g;
    extended back = ML_Str2Num(P(g));
    ASSERT_EQ(back, std::strtold(g, nullptr)) << g;
    ASSERT_EQ(Str(f, back), text) << g;
  }
}

TEST(Numbers, TextForms) {
  struct Case {
    int8_t style;
    int16_t digits;
    extended x;
    const char* text;
  };
  // Exact ties go to the even digit: 2.5 gives "2" and 3.5 gives "4". Negative digits round to the
  // left of the point, so with -2 the value 1250 is 12.5 hundreds and becomes "1200", while 1350
  // becomes "1400". A negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {kFloatDecimal, 15, 123.45L, "1.23450000000000e+2"},
      {kFloatDecimal, 3, -0.0001234L, "-1.23e-4"},
      {kFloatDecimal, 1, 5.0L, "5e+0"},
      {kFixedDecimal, 2, 3.14159L, "3.14"},
      {kFixedDecimal, 0, 2.5L, "2"},
      {kFixedDecimal, 0, 3.5L, "4"},
      {kFixedDecimal, -2, 1250.0L, "1200"},
      {kFixedDecimal, -2, 1350.0L, "1400"},
      {kFixedDecimal, 3, -0.0004L, "0.000"},
      {kFixedDecimal, 4, 1e20L, "100000000000000000000.0000"},
      {kFixedDecimal, 2, ML_Infinity(), "INF"},
      {kFloatDecimal, 15, -ML_Infinity(), "-INF"},
      {kFloatDecimal, 15, ML_NaN(255), "NAN(255)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(DecForm{c.style, 0, c.digits}, c.x), c.text) << c.text;
  Decimal d;
  DecForm f{kFloatDecimal, 0, 15};
  Num2Dec(&f, 0.0L, &d);
  EXPECT_EQ(Pas(d.sig), "0");
  Num2Dec(&f, ML_NaN(255), &d);
  // sig is a Pascal string with its length in byte 0, so the first character is at index 1.
  EXPECT_EQ(d.sig[1], 'N');
  Num2Dec(&f, ML_Infinity(), &d);
  EXPECT_EQ(Pas(d.sig), "I");
  Num2Dec(&f, 1.0L / 3, &d);
  EXPECT_EQ(Pas(d.sig), "333333333333333");
  EXPECT_EQ(d.exp, -15);
  EXPECT_EQ(ML_Dec2Num(&d), std::strtold("0.333333333333333", nullptr));
}

TEST(Numbers, ReadingText) {
  struct Case {
    const char* text;
    extended value;
  };
  const Case cases[] = {{"  42 ", 42}, {"-1.5e3", -1500}, {".25", 0.25L},
                        {"+7.", 7},    {"1E-2", 0.01L},   {"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(ML_Str2Num(P(c.text)), c.value) << c.text;
  // Text that is only partly a number gives NaN, not the value of its valid beginning: "12x" is
  // not 12, and "1e" lacks its exponent digits.
  for (const char* bad : {"", "abc", "1.2.3", "1e", "--1", "12x"})
    EXPECT_TRUE(std::isnan(ML_Str2Num(P(bad)))) << bad;
  EXPECT_TRUE(std::isinf(ML_Str2Num(P("-INF"))));
  extended nan = ML_Str2Num(P("NAN(017)"));
  EXPECT_TRUE(std::isnan(nan));
  // The code inside the NaN survives reading and writing, with its leading zero.
  EXPECT_EQ(Str(DecForm{0, 0, 15}, nan), "NAN(017)");
}

TEST(Numbers, RoundingDirections) {
  RoundGuard guard;
  struct Case {
    extended x;
    extended nearest, upward, downward, towardZero;
  };
  const Case cases[] = {{2.5L, 2, 3, 2, 2},
                        {-2.5L, -2, -2, -3, -2},
                        {3.5L, 4, 4, 3, 3},
                        {-0.7L, -1, -0.0L, -1, -0.0L},
                        {7, 7, 7, 7, 7}};
  for (const Case& c : cases) {
    // The array order must match the mode numbers 0 to 3, since the mode is used as the index.
    const extended want[4] = {c.nearest, c.upward, c.downward, c.towardZero};
    for (int16_t mode = 0; mode < 4; ++mode) {
      SetRound(mode);
      EXPECT_EQ(GetRound(), mode);
      // This comparison treats -0 and 0 as equal, so the sign of a zero result is not checked
      // here.
      EXPECT_EQ(ML_RInt(c.x), want[mode]) << double(c.x) << " mode " << mode;
      EXPECT_EQ(Num2Longint(c.x), int32_t(want[mode]));
    }
  }
  // Fixed-point text follows the direction as well (the Int and Truncate rule).
  SetRound(kRoundTowardZero);
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, 0}, 2.99L), "2");
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 1, 1}, -2.99L), "-2.9");
  SetRound(kRoundUpward);
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, 0}, 2.01L), "3");
  SetRound(kRoundToNearest);
  // A value outside the 32-bit range gives the most negative integer.
  EXPECT_EQ(Num2Longint(3e10L), int32_t(0x80000000u));
}

TEST(Numbers, Functions) {
  extended seed = 1;
  extended r = 0;
  // Each step works on the seed left by the one before, so a single wrong step would spoil the
  // final value.
  for (int i = 0; i < 10000; ++i) r = ML_RandomX(&seed);
  EXPECT_EQ(r, 1043618065.0L);
  EXPECT_EQ(seed, 1043618065.0L);
  EXPECT_NEAR(double(ML_Compound(0.05L, 10)), 1.628894626777442, 1e-14);
  EXPECT_NEAR(double(ML_Annuity(0.05L, 10)), 7.721734929184818, 1e-14);
  // At a zero rate the usual formula would divide zero by zero; the result has to be the number of
  // periods.
  EXPECT_EQ(ML_Annuity(0, 12), 12);
  EXPECT_EQ(ML_XpwrY(2, 10), 1024);
  EXPECT_NEAR(double(ML_Ln(std::exp(1.0L))), 1.0, 1e-15);
  EXPECT_EQ(ML_Log2(1024), 10);
  EXPECT_TRUE(std::isnan(ML_Ln(-1)));
  EXPECT_EQ(Long2Fix(3), 0x30000);
  EXPECT_EQ(Long2Fix(-1), int32_t(0xFFFF0000u));
  // The format has 16 integer and 16 fraction bits, so 3 becomes 3 * 65536 = 0x30000. 40000 is
  // above the largest integer part, 32767, and is held at the maximum.
  EXPECT_EQ(Long2Fix(40000), 0x7FFFFFFF);
  EXPECT_EQ(Fix2Long(0x18000), 2);
  EXPECT_EQ(ML_Num2Double(0.1L), 0.1);
}

// An extended value by its parts: sign and 15-bit exponent, 64-bit significand.
struct Bits {
  uint16_t signExponent;
  uint64_t significand;
  bool operator==(const Bits&) const = default;
};

// Copies only the ten bytes that carry the value: the significand first, then sign and exponent.
// The padding after them in an extended is left out, as it may differ between equal values.
Bits BitsOf(extended x) {
  Bits b{};
  std::memcpy(&b.significand, &x, 8);
  std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return b;
}

extended FromBits(uint16_t signExponent, uint64_t significand) {
  extended x = 0;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
  return x;
}

// Lets the test framework print a failed comparison in readable form; 1.0 appears as "3FFF
// 8000000000000000".
std::ostream& operator<<(std::ostream& out, const Bits& b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X %016llX", unsigned(b.signExponent),
                static_cast<unsigned long long>(b.significand));
  return out << text;
}

// One number given twice, as text and as sign, digits and exponent, with the bits expected in each
// direction. This type and the two after it must be declared before decimal_cases.inc is included,
// since its tables are built from them.
struct ReadCase {
  const char* text;
  int8_t sgn;
  const char* sig;
  int16_t exp;
  Bits want[4];  // nearest, upward, downward, toward zero
};

struct FixedCase {
  uint16_t signExponent;
  uint64_t significand;
  int16_t decimals;
  const char* text;
};

struct FractionCase {
  uint16_t signExponent;
  uint64_t significand;
  int16_t decimals;
  const char* text[4];  // nearest, upward, downward, toward zero
};

#include "decimal_cases.inc"

TEST(Numbers, ReadingRoundsTheSignedValueInEachDirection) {
  RoundGuard guard;
  for (const ReadCase& c : kReadCases) {
    Decimal d{};
    d.sgn = c.sgn;
    d.exp = c.exp;
    d.sig[0] = uint8_t(std::strlen(c.sig));
    std::memcpy(d.sig + 1, c.sig, d.sig[0]);
    for (int16_t mode = 0; mode < 4; ++mode) {
      SetRound(mode);
      // The text and the decimal record must reach identical bits. Direction applies to the signed
      // value, so rounding downward moves a negative number away from zero.
      EXPECT_EQ(BitsOf(ML_Str2Num(P(c.text))), c.want[mode]) << c.text << " mode " << mode;
      EXPECT_EQ(BitsOf(ML_Dec2Num(&d)), c.want[mode])
          << "decimal of " << c.text << " mode " << mode;
      EXPECT_EQ(GetRound(), mode) << "the direction is left as it was";
    }
  }
}

TEST(Numbers, FixedStyleTextOfLongIntegersIsWholeOrUnknown) {
  // 252 to 256 integer digits: the exact digits when sign, digits and decimals fit in
  // 255 characters, otherwise "?" (never a shortened number), in every direction.
  RoundGuard guard;
  int whole = 0, unknown = 0;
  for (const FixedCase& c : kFixedCases) {
    extended x = FromBits(c.signExponent, c.significand);
    for (int16_t mode = 0; mode < 4; ++mode) {
      SetRound(mode);
      ASSERT_EQ(Str(DecForm{kFixedDecimal, 0, c.decimals}, x), c.text)
          << c.text[0] << " " << std::strlen(c.text) << " characters, mode " << mode;
    }
    SetRound(kRoundToNearest);
    if (std::strcmp(c.text, "?") == 0) {
      ++unknown;
    } else {
      ++whole;
      EXPECT_EQ(BitsOf(ML_Str2Num(P(c.text))), BitsOf(x)) << "the text reads back";
    }
  }
  // Both outcomes must occur often enough, or a table covering only one of them would pass
  // unnoticed.
  EXPECT_GT(whole, 10);
  EXPECT_GT(unknown, 10);
  // The two the shortened text used to get wrong.
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, 0}, -1e254L), "?");
  // Written out, 1e253 takes 254 digits and would fit by itself, but the point and two decimals
  // bring it to 257 characters.
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, 2}, 1e253L), "?");
}

TEST(Numbers, FixedStyleGivesEveryAskedDecimal) {
  // More than 200 decimals: each one asked for, rounded in the current direction, or
  // "?" when the text passes 255 characters.
  RoundGuard guard;
  for (const FractionCase& c : kFractionCases) {
    extended x = FromBits(c.signExponent, c.significand);
    for (int16_t mode = 0; mode < 4; ++mode) {
      SetRound(mode);
      // Unlike the long integers, these values have a fraction to round, so the table holds a
      // separate text for each direction.
      EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, c.decimals}, x), c.text[mode])
          << double(x) << " with " << c.decimals << " decimals, mode " << mode;
    }
  }
  SetRound(kRoundToNearest);
  EXPECT_EQ(Str(DecForm{kFixedDecimal, 0, 32767}, 0.5L), "?");
}

}  // namespace
