// Number text: thousands of doubles against the rule applied to Python's own 15-digit
// conversion, and the spot checks of the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "intl_formats.h"
#include "number_text.h"

namespace {

struct Formats {
  uint8_t bytes[kFileFormatBlockSize] = {};
  explicit Formats(char decimal) {
    bytes[0] = kFileFormatBlockSize - 1;
    bytes[kFormatListSeparator] = ';';
    bytes[kFormatDecimalSeparator] = uint8_t(decimal);
  }
};

std::string Text(double v, char decimal = '.') {
  Formats f(decimal);
  Str255 t;
  NumberToText(f.bytes, v, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

TEST(NumberText, AgreesWithTheRuleOverPythonsDigits) {
  std::ifstream in("calc_number_text_cases.txt");
  ASSERT_TRUE(in) << "calc_number_text_cases.txt beside the test";
  int count = 0, wrong = 0;
  for (std::string hex, expected; in >> hex >> expected;) {
    uint64_t bits = std::stoull(hex, nullptr, 16);
    double v;
    std::memcpy(&v, &bits, 8);
    std::string got = Text(v);
    if (got != expected && ++wrong <= 20) ADD_FAILURE() << hex << ": " << got << " != " << expected;
    ++count;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(count, 3000);
}

TEST(NumberText, ThePartsOwnExamples) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {-0.25, "-,25"},
      {0.5, ",5"},
      {100.0, "100"},
      {1e15, "1000000000000000"},
      {123.45, "123,45"},
      {2.0 / 3.0, ",66666666666666"},
      {1e-12, "0"},
      {1e-11, ",00000000001"},
      {1e300, "?"},
      {0.299999999999999, ",3"},
      {0.999999999999999, "1"},
      {1234567890123456789.0, "1234567890123460000"},
  };
  for (auto& [v, text] : cases) EXPECT_EQ(Text(v, ','), text) << v;
  volatile double zero = 0;
  EXPECT_EQ(Text(1 / zero), "?");
  EXPECT_EQ(Text(-1 / zero), "?");
  EXPECT_EQ(Text(CalcNaN()), "?");
  EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "?");
}

TEST(NumberText, TrimSmallSignificandCarriesNines) {
  const struct {
    const char* digits;
    int32_t p;
    const char* kept;
    int32_t newP;
  } cases[] = {
      {"299999999999999", 1, "30000000000000", 1}, {"999999999999999", 1, "100000000000000", 2},
      {"123456789012345", 1, "12345678901234", 1}, {"123456789012345", -9, "12345", -9},
      {"199999999999999", -10, "2000", -10},
  };
  for (auto& c : cases) {
    Str255 d;
    d[0] = uint8_t(std::strlen(c.digits));
    std::memcpy(d + 1, c.digits, d[0]);
    int32_t p = c.p;
    TrimSmallSignificand(d, &p);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d + 1), d[0]), c.kept) << c.digits;
    EXPECT_EQ(p, c.newP) << c.digits;
  }
}

}  // namespace
