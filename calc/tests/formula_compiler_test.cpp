// The compiler's byte code, its rewriting of the text, and its name checks.
#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <string>

#include "calc_test_support.h"
#include "formula_byte_code.h"

using namespace calc_test;

namespace {

class FormulaCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpTestFile();
  }
};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}
std::string NoSpaces(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}
// The fixture is UTF-8; formulas are in the Macintosh set, where the pilcrow is 0xA6.
std::string MacText(std::string s) {
  for (size_t p; (p = s.find("\xC2\xB6")) != std::string::npos;) s.replace(p, 2, "\xA6");
  return s;
}

TEST_F(FormulaCompiler, ByteCodeOfTheFixturesByteForByte) {
  std::ifstream in("calc_byte_code_cases.txt");
  ASSERT_TRUE(in) << "calc_byte_code_cases.txt beside the test";
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find(" | "), b = line.rfind(" |");
    ASSERT_NE(a, std::string::npos);
    std::string formula = MacText(Trim(line.substr(0, a)));
    std::string hex = NoSpaces(line.substr(a + 3, b - a - 3));
    Compiled c = Compile(formula);
    EXPECT_TRUE(c.ok) << formula << " error " << c.error;
    EXPECT_EQ(Hex(c.code), hex) << formula;
    ++count;
  }
  EXPECT_GE(count, 20);
}

TEST_F(FormulaCompiler, StoredTextNamesByKeyAndNumber) {
  // Sum(A; B): the function by opcode with its "(" kept, fields by key, the separator escaped.
  Compiled c = Compile("Sum(A; B)");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.stored),
            "00045b"
            "28"
            "0002020102"
            "000000"
            "20"
            "0002020103"
            "29");
  // A number's decimal separator, an operator word and a function without arguments.
  c = Compile("1.5 and PI");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.stored),
            "31"
            "0001"
            "35"
            "20"
            "000001"
            "20"
            "000548");
  // A status flag; spaces, returns and text constants stay as typed.
  c = Compile("Status( CurrentDate )\r& \"a;b\"");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.stored),
            "000457"
            "28"
            "20"
            "000702"
            "20"
            "29"
            "0d"
            "26"
            "20"
            "22613b6222");
}

TEST_F(FormulaCompiler, FilesDecimalAndListSeparators) {
  fakes::SetSeparators(TestFile(), ';', ',');
  Compiled c = Compile("Round(1,5; 0)");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.code),
            "063ff8000000000000"
            "060000000000000000"
            "52");
  fakes::SetSeparators(TestFile(), ',', '.');
  c = Compile("Round(1.5, 0)");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.code),
            "063ff8000000000000"
            "060000000000000000"
            "52");
  EXPECT_EQ(Compile("Round(1.5; 0)").ok, 0);  // ";" is no separator in this file
}

TEST_F(FormulaCompiler, RelatedFieldsByTheirReferenceKey) {
  Compiled c = Compile("orders::qty * 2");
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(Hex(c.code),
            "0706050001010101"
            "064000000000000000"
            "02");
}

TEST_F(FormulaCompiler, NamesWithSpacesAndCaseFolding) {
  Compiled c = Compile("unit  PRICE*2");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.code),
            "0702010b"
            "064000000000000000"
            "02");
  c = Compile("sUm ( amount )");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Hex(c.code),
            "08020101"
            "5b");
}

TEST_F(FormulaCompiler, OldVersionListsCompileTheSame) {
  Compiled now = Compile("If(A > 1 and not B; Sum(A; B); 0)");
  Compiled old = Compile("If(A > 1 and not B; Sum(A; B); 0)", "", 25);
  ASSERT_TRUE(now.ok);
  ASSERT_TRUE(old.ok);
  EXPECT_EQ(Hex(now.code), Hex(old.code));
}

TEST_F(FormulaCompiler, NotAfterAnOperandIsRefused) {
  // not is a prefix operator: after an operand it would leave two values on the stack.
  Compiled c = Compile("A not B");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.error, 3107);
}

TEST_F(FormulaCompiler, LongFormulasKeepTheirPositions) {
  // Each "A" grows to a five-byte escape: the stored text passes 32767 bytes.
  std::string formula = "A";
  while (formula.size() < 30000) formula += "+A";
  Compiled c = Compile(formula);
  ASSERT_TRUE(c.ok);
  EXPECT_GT(c.stored.size(), 32767u * 2);
  // An error far along reports the position in the text as typed.
  Compiled bad = Compile(formula + "+1 2");
  EXPECT_EQ(bad.error, 3107);
  EXPECT_EQ(bad.errorStart, int16_t(formula.size() + 3));
  EXPECT_EQ(bad.errorEnd, int16_t(formula.size() + 4));
  // Too long to report positions in: a clean error.
  std::string huge = "1";
  while (huge.size() < 40000) huge += "+1";
  Compiled h = Compile(huge);
  EXPECT_FALSE(h.ok);
  EXPECT_EQ(h.error, 3100);
  EXPECT_EQ(h.errorStart, 0);
}

TEST_F(FormulaCompiler, ValidFormulaNames) {
  const std::pair<const char*, bool> names[] = {
      {"Price", true}, {"Unit Price", true}, {"Price andTax", true}, {"Price and Tax", false},
      {"A+B", false},  {"Net(1)", false},    {"x;y", false},         {"\"Quoted", false},
      {"1st", false},  {".5", false},        {"PI", false},          {"Today", false},
      {"and", false},  {"not this", false},  {"Sum", true},
  };
  for (auto& [name, valid] : names) {
    Str255 s;
    s[0] = uint8_t(std::strlen(name));
    std::memcpy(s + 1, name, s[0]);
    EXPECT_EQ(bool(IsValidFormulaName(s, TestFile())), valid) << name;
  }
  const uint8_t withZero[] = {6, 'P', 'r', 'i', 0, 'c', 'e'};
  EXPECT_FALSE(IsValidFormulaName(withZero, TestFile()));
}

}  // namespace
