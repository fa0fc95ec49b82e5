// The evaluator and the built-in functions over the test file's records: the edge cases of
// the operators and functions, the status rules as one table, and the malformed programs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "evaluator_test_support.h"
#include "formula_byte_code.h"
#include "number_text.h"
#include "tb_numbers.h"
#include "text_values.h"

using namespace calc_test;

namespace {

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpEvaluatorFile();
  }
  static void Set(uint8_t key, const std::string& value, int16_t repetition = 1) {
    fakes::SetStoredValue(TestFile(), Key(key), repetition, value);
  }
};

struct Case {
  const char* formula;
  const char* expected;
  uint8_t type = 2;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Eval(c.formula, c.type), c.expected) << c.formula;
}

TEST_F(Evaluator, OperatorsAndConstants) {
  ExpectAll({
      {"1 + 1", "2"},
      {"7 - 10", "-3"},
      {"6 * 7", "42"},
      {"1 / 4", ".25"},
      {"1 / 0", "?"},
      {"-(3)", "-3"},
      {"2 ^ 10", "1024"},
      {"0.1 + 0.2 = 0.3", "1"},
      {"1 <> 1", "0"},
      {"2 > 1", "1"},
      {"2 < 1", "0"},
      {"2 >= 2", "1"},
      {"2 <= 1", "0"},
      {"1 and 0", "0"},
      {"1 or 0", "1"},
      {"1 xor 1", "0"},
      {"not 0", "1"},
      {"\"abc\" = \"abc\"", "1"},
      {"\"b\" > \"a\"", "1"},
      {"\"ab\" & \"cd\"", "abcd", 1},
      {"1/3 & \"\"", ".33333333333333", 1},
      {"Date(1; 2; 2000) & \"x\"", "730121x", 1},
  });
}

// Operators on numbers and on texts read as numbers give the same results, in any mixture.
TEST_F(Evaluator, OperatorsOnTextsAndNumbersAgree) {
  ExpectAll({
      {"\"3\" * 2", "6"},
      {"3 * \"2\"", "6"},
      {"\"3\" * \"2\"", "6"},
      {"1.5 + 2.25 - \"0.75\"", "3"},
      {"\"x\" + 1", ""},  // a text that is no number is empty
      {"10 / 4 * 2 - 1", "4"},
      {"(1 + 2) * (3 - 4) / 2", "-1.5"},
      {"0.1 * 3", ".3"},
  });
}

TEST_F(Evaluator, TextFunctions) {
  ExpectAll({
      {"Position(\"Banana\"; \"AN\"; 1; 2)", "4"},
      {"Position(\"Banana\"; \"an\"; 6; -1)", "4"},
      {"Position(\"Banana\"; \"an\"; 1; 0)", "0"},
      {"PatternCount(\"aaaa\"; \"aa\")", "2"},
      {"Middle(\"abc\"; 0; 2)", "ab", 1},
      {"Left(\"abc\"; -1)", "", 1},
      {"Right(\"abcdef\"; 2)", "ef", 1},
      {"Replace(\"abcdef\"; 2; 3; \"XY\")", "aXYef", 1},
      {"Substitute(\"a-b-c\"; \"-\"; \"+\")", "a+b+c", 1},
      {"Upper(\"strasse\")", "STRASSE", 1},
      {"Proper(\"hello wORLD\")", "Hello World", 1},
      {"Trim(\"  a b  \")", "a b", 1},
      {"Length(\"hello\")", "5"},
      {"LeftWords(\"one, two three\"; 2)", "one, two", 1},
      {"RightWords(\"one two three\"; 2)", "two three", 1},
      {"MiddleWords(\"one two three four\"; 2; 2)", "two three", 1},
      {"WordCount(\"one, two  three.\")", "3"},
      {"Exact(\"Abc\"; \"abc\")", "0"},
      {"Exact(\"abc\"; \"abc\")", "1"},
      {"NumToText(12.5)", "12.5", 1},
      {"TextToNum(\"x12.5y\")", "12.5"},
  });
}

TEST_F(Evaluator, NumberAndDateFunctions) {
  ExpectAll({
      {"Round(2.675; 2)", "2.68"},
      {"Round(-2.5; 0)", "-3"},
      {"Truncate(-2.7; 0)", "-2"},
      {"Round(1234; -2)", "1200"},
      {"Int(-2.5)", "-2"},
      {"Mod(7; 3)", "1"},
      {"Mod(7; 0)", "?"},
      {"Sign(-0.000000000001)", "0"},
      {"Ln(0)", "?"},
      {"Log(1000)", "3"},
      {"Sqrt(-1)", "?"},
      {"Date(14; 1; 1995) = Date(2; 1; 1996)", "1"},
      {"Date(14; 1; 1995)", "2/1/1996", 3},
      {"Time(1; 30; 0)", "5400"},
      {"Sum(\"5\"; 3)", "8"},
      {"StDev(4; 4)", "0"},
      {"Average(1; 2; 6)", "3"},
      {"Count(1; \"a\"; B)", "2"},
      {"Max(3; 9; 4)", "9"},
      {"Min(3; 9; 4)", "3"},
      {"Case(0; \"a\"; 0; \"b\"; \"c\")", "c", 1},
      {"Choose(1; \"x\"; \"y\")", "y", 1},
      {"If(1; \"a\"; \"b\")", "a", 1},
      {"DayofWeek(Date(12; 27; 2026))", "1"},
      {"DayName(Date(12; 27; 2026))", "Sunday", 1},
      {"MonthName(Date(12; 27; 2026))", "December", 1},
      {"WeekofYearFiscal(Date(12; 30; 2024); 2)", "1"},
  });
}

TEST_F(Evaluator, FieldsAndTheirValues) {
  Set(2, "41");
  Set(13, "Ada Lovelace");
  Set(14, "12/10/1815");
  Set(15, "10:30:00");
  for (int r = 1; r <= 4; ++r) Set(16, std::to_string(r * 10), int16_t(r));
  ExpectAll({
      {"A + 1", "42"},
      {"Upper(Name)", "ADA LOVELACE", 1},
      {"Year(Born)", "1815"},
      {"Born + 1", "12/11/1815", 3},
      {"Hour(Start) * 60 + Minute(Start)", "630"},
      {"Sum(Scores)", "100"},
      {"Count(Scores)", "4"},
      {"Last(Scores)", "40"},
      {"Extend(Scores)", "10"},
      {"GetRepetition(Scores; 3)", "30"},
      {"NPV(Scores; 0)", "100"},
      {"IsEmpty(B)", "1"},
      {"IsValid(A)", "1"},
  });
  // A value that does not read as its type is invalid, and a related field without a
  // related record too.
  Set(3, "abc");
  EXPECT_EQ(Eval("IsValid(B)"), "0");
  EXPECT_EQ(Eval("B + 1"), "");
  fakes::SetNoRelatedRecord(true);
  EXPECT_EQ(Eval("Orders::Qty + 1"), "");
  EXPECT_EQ(Eval("Orders::Qty + A"), "41");
}

// The status rules: which formulas have a result at all, with alwaysEvaluate off and on.
TEST_F(Evaluator, StatusAndAlwaysEvaluateRules) {
  Set(2, "5");  // A has data; B stays empty
  struct Row {
    const char* formula;
    bool valueOff, valueOn;
  } rows[] = {
      {"B + 1", false, true},                 // an empty field alone empties the result
      {"1 + 1", true, true},                  // constants count as a value
      {"A + B", true, true},                  // data wins over empty
      {"B = \"\"", true, true},               // text equality always counts
      {"B = 0", false, true},                 // number equality does not
      {"If(1; \"a\"; B)", false, false},      // constant test and choice: the other's status
      {"If(1; \"a\"; Length(B))", false, true},  // ... which alwaysEvaluate gives to Length
      {"If(A; B; 1)", false, false},          // a test with data and an empty choice
      {"If(A; 1; B)", true, true},            // a test with data and a constant choice
      {"If(B; 1; 2)", false, true},           // an empty test
      {"If(1; 2; 3)", true, true},            // constants throughout
      {"Case(0; B; 1; 2)", true, true},       // a chosen constant becomes a value
      {"Case(0; 1)", false, false},           // nothing chosen: no value
      {"Choose(-1; 1)", false, false},        // out of range: no value
      {"Choose(B; 1; 2)", true, true},        // an empty test still selects result0
      {"Length(B)", false, true},             // the text's status, or 1 when always
      {"WordCount(B)", false, true},          // 1 when always or when words were counted
      {"IsEmpty(B)", true, true},             // always a value
      {"Sum(B; 1)", true, true},              // a list with a constant
      {"Sum(Scores)", false, true},           // no repetition holds a value
      {"Count(Scores)", false, true},         // Count counts as numbers for the start value
      {"Max(Scores)", false, false},          // Max never starts with a value
      {"Trim(\"   \")", false, false},        // spaces only: empty text of status 0
      {"PatternCount(B; \"a\")", true, true}, // always status 1
      {"Status(CurrentPlatform)", true, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(HasValue(r.formula, false), r.valueOff) << r.formula << " (alwaysEvaluate off)";
    EXPECT_EQ(HasValue(r.formula, true), r.valueOn) << r.formula << " (alwaysEvaluate on)";
  }
  EXPECT_EQ(Eval("IsEmpty(Trim(\"   \"))"), "1");
  EXPECT_EQ(Eval("B + 1", 2, true), "1");
}

TEST_F(Evaluator, RepetitionsOfACalculation) {
  Set(16, "7", 1);
  Set(16, "8", 2);
  Set(2, "100");
  EXPECT_EQ(Eval("Scores + 1", 2, false, 2), "9");
  // A field that does not repeat is empty in repetitions 2 and up.
  EXPECT_EQ(Eval("A + 1", 2, false, 2), "");
  // An aggregate over repetitions shows in the first repetition only.
  EXPECT_EQ(Eval("Sum(Scores)", 2, false, 2), "");
  EXPECT_EQ(Eval("GetRepetition(Scores; 1)", 2, false, 2), "");
}

TEST_F(Evaluator, LongTextsEmptyTheResult) {
  std::string hundred(100, 'x');
  std::string f = "Substitute(\"" + hundred + "\"; \"x\"; \"" + hundred + "\")";
  EXPECT_EQ(Eval("Length(" + f + ")"), "10000");
  f = "Substitute(" + f + "; \"x\"; \"yy\")";  // 20 000 bytes
  EXPECT_EQ(Eval("Length(" + f + " & " + f + " & " + f + ")"), "60000");
  EXPECT_EQ(Eval("Length(" + f + " & " + f + " & " + f + " & " + f + ")"), "");
}

TEST_F(Evaluator, CalculationsReadingCalculationsStopAtTheGuard) {
  // Calc reads Other and Other reads Calc: the circle ends where the stack runs short.
  Compiled calc = Compile("Other + 1");
  Compiled other = Compile("Calc + 1");
  ASSERT_TRUE(calc.ok && other.ok);
  fakes::SetCalculationCode(TestFile(), Key(19), calc.code, false);
  fakes::SetCalculationCode(TestFile(), Key(20), other.code, false);
  EXPECT_EQ(Eval("Other"), "");
  EXPECT_EQ(fakes::StackGuardRefusals(), 1);
  // With alwaysEvaluate the empty innermost value counts as 0 and every level adds one.
  fakes::ResetFieldValues();
  fakes::SetCalculationCode(TestFile(), Key(19), calc.code, true);
  fakes::SetCalculationCode(TestFile(), Key(20), other.code, true);
  std::string deep = Eval("Other");
  EXPECT_FALSE(deep.empty());
  EXPECT_GT(std::stoi(deep), 10);
  EXPECT_EQ(fakes::StackGuardRefusals(), 1);
}

TEST_F(Evaluator, MalformedProgramsHaveNoResult) {
  std::string number = std::string("\x06\x40\x00\x00\x00\x00\x00\x00\x00", 9);  // 2.0
  std::vector<std::string> programs = {
      std::string("\x00", 1),                 // + on an empty stack
      number + std::string("\x00", 1),        // + with one operand
      number + number,                        // two values left
      number.substr(0, 5),                    // a cut number
      std::string("\x05\x09" "ab", 4),        // a cut text
      std::string("\x07\x03\x02", 3),         // a cut field key
      number + "\x0B",                        // a parser-only code
      number + "\x6A",                        // past the last function
      std::string("\x30\x07\x03\x02\x01\x04", 6),  // GetSummary with one field
      number + std::string("\x20", 1),        // Case without a marker
      number + "\x5B",                        // Sum without a marker or field
      number + std::string("\x2F", 1),        // GetRepetition without a field
      std::string("\x0A", 1),                 // a marker alone
  };
  for (const std::string& p : programs) EXPECT_FALSE(RunCode(p).hasValue) << Hex(p);
  EXPECT_TRUE(RunCode(number).hasValue);
}

TEST_F(Evaluator, StatusFlagsAndSummaries) {
  ExpectAll({
      {"Status(CurrentAppVersion)", "Runtime 3.0v3", 1},
      {"Status(CurrentPlatform)", "2"},
      {"Status(CurrentMode)", "0"},
      {"Status(CurrentUserCount)", "1"},
      {"Status(CurrentError)", "0"},
      {"Status(CurrentDate) = Today", "1"},
  });
  fakes::SetSummaryText(TestFile(), Key(4), "120.5");
  EXPECT_EQ(Eval("GetSummary(Total; Total) * 2"), "241");
  // Without a sort order a break field gives no break position.
  EXPECT_EQ(Eval("GetSummary(Total; A)"), "");
}

// The byte code of a number constant: the double's bits, big-endian.
std::string NumberCode(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string code(1, char(op::kNumber));
  for (int i = 7; i >= 0; --i) code += char((bits >> (8 * i)) & 0xFF);
  return code;
}

// The general conversions: a constant through 15 decimal digits, a number through the rule.
double ThroughFifteenDigits(double v) {
  DecForm form{kFloatDecimal, 0, 15};
  Decimal d;
  Num2Dec(&form, extended(v), &d);
  return double(ML_Dec2Num(&d));
}
std::string RuleText(double v) {
  Str255 t;
  NumberToText(FormatsForFile(TestFile()), v, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

enum class Buffer { kText, kExactHandle, kRoomyHandle, kSmallHandle };

// Runs the code in the handle as the calculation Calc of the result type into the kind of
// result buffer; "" for no result.
std::string RunHandleInto(Handle codeHandle, uint8_t type, Buffer buffer, bool alwaysEvaluate) {
  FieldRef field{};
  field.holder = field.base = TestFile();
  field.fieldKey[0] = 2;
  field.fieldKey[1] = 1;
  field.fieldKey[2] = 19;
  field.repetition = 1;
  field.definition.kind = kFieldKindUnstoredCalculation;
  field.definition.type = type;
  field.definition.access = 1;
  field.definition.repetitions = 1;
  Str255 text;
  Size size = buffer == Buffer::kRoomyHandle ? 64 : buffer == Buffer::kSmallHandle ? 4 : 0;
  Handle data = buffer == Buffer::kText ? nullptr : NewHandle(size);
  FieldValue value;
  InitFieldValue(buffer == Buffer::kText ? text : nullptr, data, 0, &value);
  value.exactSize = buffer == Buffer::kExactHandle ? 1 : 0;
  EvaluateFormula(nullptr, &field, &value, codeHandle, nullptr, alwaysEvaluate, false, true, false);
  std::string out = buffer == Buffer::kText
                        ? std::string(reinterpret_cast<char*>(text + 1), text[0])
                        : std::string(*data, size_t(value.length));
  if (buffer == Buffer::kExactHandle && GetHandleSize(data) != value.length) out += "(size)";
  if (buffer == Buffer::kText && value.length != text[0]) out += "(length)";
  DisposeFieldValue(&value);
  if (data) DisposeHandle(data);
  return out;
}

std::string RunInto(const std::string& code, uint8_t type, Buffer buffer, bool alwaysEvaluate) {
  Handle codeHandle = HandleOf(code);
  std::string out = RunHandleInto(codeHandle, type, buffer, alwaysEvaluate);
  DisposeHandle(codeHandle);
  return out;
}

// The shortcuts (whole constants kept as they are, numbers run in place, whole results written
// straight) against the general conversions, for constants of every kind through programs
// that take and that leave the shortcuts.
TEST_F(Evaluator, FastPathsGiveTheGeneralConversionsResults) {
  std::vector<double> constants = {0.0, 1.0, 7.0, 0.5, 0.1, 0.3, 2.5, 1.0 / 3, 2.0 / 3, 123.456,
                                   1e-5, 1e-11, 1e-12, 1e-30, 1e20, 1e300, 1.7976931348623157e308,
                                   4.9e-324, 999999999999999.0, 999999999999999.5, 1e15, 1e15 + 2,
                                   123456789012345.6, 0.999999999999999, 0.2999999999999999};
  volatile double zero = 0;
  constants.push_back(1 / zero);
  constants.push_back(zero / zero);
  constants.push_back(CalcNaN());
  for (int e : {20, 31, 32, 49, 50, 52, 53}) {
    double p = std::ldexp(1.0, e);
    for (double d : {-1.0, -0.5, 0.0, 1.0}) constants.push_back(p + d);
  }
  for (double p = 1; p <= 1e16; p *= 10) {
    for (double d : {-1.0, 0.0, 1.0}) constants.push_back(p + d);
    constants.push_back(std::nextafter(p, 0.0));
    constants.push_back(std::nextafter(p, 1e300));
  }
  std::mt19937_64 random(103);
  for (int i = 0; i < 100; ++i) {
    uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, 8);
    constants.push_back(any);
    constants.push_back(double(random() % 1000000000000000ULL));
    constants.push_back(double(random() % 100000));
    constants.push_back(std::ldexp(double(random() % 1000000), -int(random() % 30)));
  }
  size_t count = constants.size();
  for (size_t i = 0; i < count; ++i) constants.push_back(-constants[i]);
  ASSERT_GE(constants.size(), 900u);
  const std::string empty = std::string{char(op::kText), 0};
  int wrong = 0;
  for (double c : constants) {
    double r = ThroughFifteenDigits(c);
    std::string k = NumberCode(c);
    double doubled = r + r;
    const std::pair<std::string, std::string> programs[] = {
        {k, RuleText(r)},                                   // in place, straight out
        {k + char(op::kNegate), RuleText(-r)},              // through a handler
        {k + k + char(op::kAdd), RuleText(doubled)},        // arithmetic in place
        {k + empty + char(op::kConcatenate), RuleText(r)},  // a text result
    };
    for (const auto& [code, expected] : programs)
      for (uint8_t type : {uint8_t(1), uint8_t(2)})
        for (Buffer buffer : {Buffer::kText, Buffer::kExactHandle, Buffer::kRoomyHandle,
                              Buffer::kSmallHandle})
          for (bool always : {false, true}) {
            std::string got = RunInto(code, type, buffer, always);
            if (got != expected && ++wrong <= 20)
              ADD_FAILURE() << Hex(code) << " type " << int(type) << " buffer " << int(buffer)
                            << " always " << always << ": \"" << got << "\", general \""
                            << expected << "\"";
          }
  }
  EXPECT_EQ(wrong, 0);
}

// The code is locked only before something that may move memory runs (a handler, the stack's
// growth); either way the caller's handle comes back in the lock state it had.
TEST_F(Evaluator, TheCodeHandleKeepsItsLockState) {
  const std::string two = NumberCode(2), three = NumberCode(3);
  std::string deep;  // 1 .. 60 pushed, then added: the stack grows twice on the way
  for (int i = 1; i <= 60; ++i) deep += NumberCode(i);
  deep += std::string(59, char(op::kAdd));
  const std::pair<std::string, std::string> programs[] = {
      {two + three + char(op::kAdd), "5"},                            // in place only
      {two + char(op::kNegate) + three + char(op::kMultiply), "-6"},  // through a handler
      {two + "\x6A", ""},                                             // malformed
      {deep, "1830"},                                                 // in place, growing
  };
  for (const auto& [code, expected] : programs)
    for (bool locked : {false, true}) {
      Handle h = HandleOf(code);
      if (locked) HLock(h);
      SignedByte before = HGetState(h);
      EXPECT_EQ(RunHandleInto(h, 2, Buffer::kExactHandle, false), expected) << Hex(code);
      EXPECT_EQ(HGetState(h), before) << Hex(code) << (locked ? " locked" : " unlocked");
      EXPECT_EQ((HGetState(h) & kHandleLocked) != 0, locked) << Hex(code);
      DisposeHandle(h);
    }
}

TEST_F(Evaluator, ResultIsTrue) {
  Str255 text = {1, '0'};
  FieldValue v;
  InitFieldValue(text, nullptr, 0, &v);
  EXPECT_FALSE(CalcResultIsTrue(&v));
  v.length = 1;
  text[0] = 1;
  EXPECT_FALSE(CalcResultIsTrue(&v));
  text[1] = '2';
  EXPECT_TRUE(CalcResultIsTrue(&v));
}

}  // namespace
