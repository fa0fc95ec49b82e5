// Number text: thousands of doubles against the rule applied to Python's own 15-digit
// conversion, and the spot checks of the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "intl_formats.h"
#include "number_text.h"

namespace {

// Turns doubles into text and compares the result with what is expected from three sides. Text
// builds a format block, calls NumberToText and unpacks the counted string it gets back; the first
// two tests hold that against a case file and a fixed table. The digit trimming step is tested on
// its own with digit strings. The last test uses Text as the reference and requires
// WholeNumberText and IsSmallWholeNumberBits to agree with it over a large mix of values.
struct Formats {
  uint8_t bytes[kFileFormatBlockSize] = {};
  explicit Formats(char decimal) {
    // The leading byte counts the bytes after it, so it is one less than the block size. Apart
    // from the two separators the block stays zero.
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
  // The name is relative, so the test has to run in the directory that holds the case file.
  std::ifstream in("calc_number_text_cases.txt");
  ASSERT_TRUE(in) << "calc_number_text_cases.txt beside the test";
  int count = 0, wrong = 0;
  for (std::string hex, expected; in >> hex >> expected;) {
    // The case file gives the bit pattern in hex, so the double tested is exact and no decimal
    // parsing can shift its last digit.
    uint64_t bits = std::stoull(hex, nullptr, 16);
    double v;
    std::memcpy(&v, &bits, 8);
    std::string got = Text(v);
    // Every mismatch is counted, but only the first 20 are printed.
    if (got != expected && ++wrong <= 20) ADD_FAILURE() << hex << ": " << got << " != " << expected;
    ++count;
  }
  EXPECT_EQ(wrong, 0);
  // An empty or cut-off case file would otherwise pass with no mismatches.
  EXPECT_GE(count, 3000);
}

TEST(NumberText, ThePartsOwnExamples) {
  // With a decimal comma: no zero is written before the separator, 2/3 keeps 14 digits and is cut
  // rather than rounded, and 1e-12 is already "0" while 1e-11 still shows.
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
  // Being volatile, the zero is read at run time, so the divisions below are not folded by the
  // compiler.
  volatile double zero = 0;
  EXPECT_EQ(Text(1 / zero), "?");
  EXPECT_EQ(Text(-1 / zero), "?");
  EXPECT_EQ(Text(CalcNaN()), "?");
  EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "?");
}

TEST(NumberText, TrimSmallSignificandCarriesNines) {
  // Here p = 1 keeps 14 digits, -9 keeps 5 and -10 keeps 4. The rest is cut, so 123456789012345 at
  // -9 gives 12345 and not 12346, but a run of nines carries: 1999 becomes 2000. Only a carry out
  // of the first digit raises p.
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

double FromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

uint64_t BitsOf(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return bits;
}

// The fast path of whole numbers against the rule itself: every value it takes gives the
// rule's text, and it declines, leaving the text alone, every value that is not a whole number
// below 10^15 (judged here by the library's own trunc and fabs).
TEST(NumberText, WholeNumberFastPathGivesTheRulesText) {
  std::vector<double> values = {0.0, 1.0, 9.0, 10.0, 0.5, 0.1, 1.5, 2.5, 1.0 / 3, 123.456, 1e-300,
                                4.9e-324, 1e300, 1e16, 1e17, 1e21};
  volatile double zero = 0;
  values.push_back(1 / zero);
  values.push_back(zero / zero);
  values.push_back(CalcNaN());
  // Powers of two where the halves and the limit change, and their neighbours.
  for (int e : {0, 1, 19, 20, 21, 31, 32, 33, 48, 49, 50, 51, 52, 53}) {
    double p = std::ldexp(1.0, e);
    // From 2^52 on a double has no fraction bits, so adding 0.5 there gives a whole number again.
    for (double d : {-1.0, -0.5, 0.0, 0.5, 1.0}) values.push_back(p + d);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, 1e300));
  }
  // Powers of ten, 10^9 and the last 15-digit numbers among them, and their neighbours.
  for (double p = 1; p <= 1e16; p *= 10) {
    for (double d : {-1.0, -0.5, 0.0, 0.5, 1.0}) values.push_back(p + d);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, 1e300));
  }
  values.push_back(999999999999999.0);
  values.push_back(999999999999999.5);
  // Doubles just below 10^15 are 0.125 apart, so this is the last one under the limit, and it is
  // not whole.
  values.push_back(1e15 - 0.125);
  std::mt19937_64 random(17);
  for (int i = 0; i < 1500; ++i) {
    values.push_back(FromBits(random()));                                    // any pattern
    values.push_back(double(random() % 1000000000000000ULL));               // 15 digits
    // The shift runs from 0 to 49, so the divisor is at least 1 and small numbers come up as often
    // as large ones.
    values.push_back(double(random() % (uint64_t(1) << (random() % 50))));  // any size
    values.push_back(std::ldexp(double(random() % 100000), -int(random() % 20)));  // fractions
  }
  size_t count = values.size();
  // The count is taken beforehand because the loop lengthens the vector it reads. Negating 0.0
  // also adds negative zero.
  for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  ASSERT_GE(values.size(), 12000u);
  int wrong = 0;
  for (double v : values) {
    // NaN fails the first comparison, since it never equals itself; infinity passes it and fails
    // the second.
    bool whole = std::trunc(v) == v && std::fabs(v) < 1e15;
    std::string expected = Text(v, ',');
    Str255 t;
    // The fill pattern shows whether a declined value left every byte of the buffer alone.
    std::memset(t, 0xEE, sizeof t);
    bool taken = WholeNumberText(v, t);
    std::string got = taken ? std::string(reinterpret_cast<char*>(t + 1), t[0]) : "";
    bool untouched = true;
    for (uint8_t b : t) untouched = untouched && b == 0xEE;
    bool ok = taken == whole && IsSmallWholeNumberBits(BitsOf(v)) == whole &&
              (taken ? got == expected : untouched);
    if (!ok && ++wrong <= 20)
      ADD_FAILURE() << std::hex << BitsOf(v) << ": taken " << taken << " \"" << got
                    << "\", rule \"" << expected << "\"";
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
