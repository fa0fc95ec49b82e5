// Every parse error with its number and the range of the offending text.
#include <gtest/gtest.h>

#include <string>

#include "calc_test_support.h"
#include "formula_errors.h"
#include "tb_resources.h"

using namespace calc_test;

namespace {

// Compiles faulty formulas and checks the error number together with the range of text it points
// at. A table of cases covers the parse errors, and separate tests take zero bytes, overlong text
// constants, deep nesting and the lookup of message texts. Ranges are offsets from 0 into the
// formula as typed, with the end excluded.
struct ErrorCase {
  const char* formula;
  const char* defined;  // key bytes of the field being defined, "" for none
  ErrorNumber code;
  // In If(A;1) the closing parenthesis is at offset 6, giving 6 and 7. Both are equal when
  // something is missing at the end, as in (1+2 with 4 and 4.
  int16_t start, end;
};

class FormulaErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpTestFile();
  }
};

TEST_F(FormulaErrors, EachErrorHasItsNumberAndRange) {
  const std::string amount = Key(1);
  const ErrorCase cases[] = {
      {"Sum(A+1)", "", 3101, 5, 6},
      {"GetRepetition(A*2; 1)", "", 3101, 15, 16},
      {"GetSummary(Total+1; Region)", "", 3101, 11, 17},
      {"If(A;1)", "", 3102, 6, 7},
      {"Abs(1;2)", "", 3103, 5, 6},
      {"(1+2))", "", 3104, 5, 6},
      {"(1+2", "", 3105, 4, 4},
      {"Sum(A; B", "", 3105, 8, 8},
      {"1+", "", 3106, 2, 2},
      {"*2", "", 3106, 0, 1},
      {"   \r  ", "", 3106, 0, 0},
      {"A and", "", 3106, 5, 5},
      {"1 2", "", 3107, 2, 3},
      {"A 1", "", 102, 0, 3},  // a name runs on over spaces and digits
      {"(A) 1", "", 3107, 4, 5},
      {"(Orders::Qty) \"x\"", "", 3107, 14, 17},
      {"Today()", "", 3108, 0, 5},
      {"Nofunc(1)", "", 3108, 0, 6},
      {"1.2.3", "", 3109, 0, 4},
      {".", "", 3109, 0, 1},
      {"Nowhere + 1", "", 102, 0, 7},
      {"Orders::Nowhere", "", 102, 0, 15},
      {"GetSummary(Total; GetSummary(Total; Region))", "", 102, 18, 28},
      {"Broken", "", 3110, 0, 6},
      {"Left(\"abc; 2)", "", 3112, 5, 13},
      {"GetSummary(Amount; Region)", "", 3114, 11, 17},
      {"GetSummary(Total; Grand)", "", 3115, 18, 23},
      {"Status(Nothing)", "", 3116, 7, 14},
      {"Amount * 2", "self", 3111, 0, 6},
      {"A + Amount", "self", 3111, 4, 10},
  };
  for (const ErrorCase& c : cases) {
    // The word self stands for the key of Amount, which makes Amount the field being defined, so
    // using it in the formula is circular.
    Compiled r = Compile(c.formula, std::string(c.defined) == "self" ? amount : "");
    SCOPED_TRACE(c.formula);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.code);
    EXPECT_EQ(r.errorStart, c.start);
    EXPECT_EQ(r.errorEnd, c.end);
    EXPECT_TRUE(r.code.empty());  // a failed compilation leaves no byte code
  }
}

TEST_F(FormulaErrors, AZeroByteIsRefusedWhereItStands) {
  using namespace std::string_literals;
  const struct {
    // A std::string keeps the zero bytes that a plain C string would end at. Some literals are
    // split after \0 because a following digit would be read as part of the octal escape.
    std::string formula;
    int16_t start;
  } cases[] = {
      {"1+\0"s "2", 2},       {"\"a\0b\""s, 2},          {"Amo\0unt * 2"s, 3},
      {"Sum(A;\0B)"s, 6},     {"\0"s "1", 0},              {"Left(\"x\"; 1)\0+1"s, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Compiled r = Compile(c.formula);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 3106);
    EXPECT_EQ(r.errorStart, c.start);
    // The range covers the zero byte alone, even inside a name or a quoted text.
    EXPECT_EQ(r.errorEnd, c.start + 1);
    EXPECT_TRUE(r.code.empty());
    EXPECT_EQ(r.stored, c.formula);  // nothing rewritten before the refusal
  }
  // Trailing zero bytes go with the trailing spaces; nothing of them is stored.
  Compiled trailing = Compile("1+2 \0\0"s);
  EXPECT_TRUE(trailing.ok);
  EXPECT_EQ(trailing.stored, "1+2");
}

TEST_F(FormulaErrors, TextConstantsUpTo253Characters) {
  // The limit counts the characters between the quotes: 253 pass and 254 fail, with the error
  // starting at the opening quote.
  std::string ok = "\"" + std::string(253, 'x') + "\"";
  EXPECT_TRUE(Compile(ok).ok);
  Compiled r = Compile("\"" + std::string(254, 'x') + "\"");
  EXPECT_EQ(r.error, 3112);
  EXPECT_EQ(r.errorStart, 0);
}

TEST_F(FormulaErrors, NestingDeeperThanTheParseStackIsTooLong) {
  std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
  Compiled r = Compile(deep);
  EXPECT_EQ(r.error, 3100);
  // Offset 255 is the 256th parenthesis, so the 255 before it were still accepted. The formula
  // below needs 254 and an operand, and fits.
  EXPECT_EQ(r.errorStart, 255);
  EXPECT_EQ(r.errorEnd, 256);
  std::string fits = std::string(254, '(') + "1" + std::string(254, ')');
  EXPECT_TRUE(Compile(fits).ok);
}

TEST_F(FormulaErrors, ErrorTextsComeFromListEight) {
  const std::pair<ErrorNumber, const char*> texts[] = {
      {3100, "This formula is too long to be calculated.  Break it up into two formulas."},
      {3102, "There are too few separators in this function."},
      {3109, "This number cannot be evaluated."},
      {102, "This field cannot be found."},
      {3110, "This field is invalid."},
      {3116, "This constant is not a recognized status flag."},
      {3111, "This field cannot be used here because it would cause a circular definition."},
  };
  for (auto& [code, text] : texts) {
    Str255 s;
    // The error number is first turned into an item number, which then picks the string from list
    // 8.
    GetIndString(s, 8, FormulaErrorTextItem(code));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), text) << code;
  }
  EXPECT_EQ(FormulaErrorTextItem(3115), 25);
  EXPECT_EQ(FormulaErrorTextItem(3112), 22);
  // A number that is no formula error gives item 0.
  EXPECT_EQ(FormulaErrorTextItem(1), 0);
}

}  // namespace
