// DayofYear, WeekofYear and WeekofYearFiscal of every day from 1900 to 2100 against Python's
// calendar (calc_calendar_cases.txt, made by data/make_calendar_cases.py).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "evaluator_test_support.h"
#include "formula_byte_code.h"

using namespace calc_test;

namespace {

// Byte code for one literal: the number opcode, then the double's eight bytes, highest first, so
// 1.0 gives 3F F0 and six zero bytes.
std::string NumberCode(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string code(1, char(op::kNumber));
  for (int i = 7; i >= 0; --i) code += char((bits >> (8 * i)) & 0xFF);
  return code;
}

class Calendar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpEvaluatorFile();
  }
};

TEST_F(Calendar, EveryDayFrom1900To2100AgreesWithPython) {
  std::ifstream in("calc_calendar_cases.txt");
  ASSERT_TRUE(in) << "calc_calendar_cases.txt beside the test";
  constexpr uint8_t kDate = 36, kDayOfYear = 41, kWeekOfYear = 102, kFiscal = 103;
  int days = 0, wrong = 0;
  for (int y, m, d, doy, week; in >> y >> m >> d >> doy >> week;) {
    int fiscal[7];
    for (int& f : fiscal) in >> f;
    // Operands precede their function. The checks append to this code, so the date it yields
    // becomes their first argument.
    std::string date = NumberCode(m) + NumberCode(d) + NumberCode(y) + char(kDate);
    auto check = [&](const std::string& code, int expected, const char* what) {
      std::string got = RunCode(code).text;
      // Every mismatch is counted, but only the first ten are reported, so one systematic error
      // does not flood the output.
      if (got != std::to_string(expected) && ++wrong <= 10)
        ADD_FAILURE() << what << " of " << y << "-" << m << "-" << d << ": " << got
                      << ", Python " << expected;
    };
    check(date + char(kDayOfYear), doy, "DayofYear");
    check(date + char(kWeekOfYear), week, "WeekofYear");
    // Each input line ends with seven fiscal weeks, for second arguments 1 to 7.
    for (int s = 1; s <= 7; ++s)
      check(date + NumberCode(s) + char(kFiscal), fiscal[s - 1], "WeekofYearFiscal");
    ++days;
  }
  // 201 years of 365 days plus 49 leap days (none in 1900 or 2100). A malformed or missing line
  // ends the loop early, which only this count reveals.
  EXPECT_EQ(days, 73414);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
