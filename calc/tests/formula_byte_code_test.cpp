// The byte-code walkers: instruction lengths, field use and the need for unstored results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc_test_support.h"
#include "formula_byte_code.h"

using namespace calc_test;

namespace {

// Checks the functions that step through compiled formulas instruction by instruction. Raw hex
// cases fix the length of single instructions, and the other tests compile formula text, copy the
// code into a handle and ask whether a field is used or an unstored result is needed. The set-up
// has to load the resources and the test file before a formula is compiled.
class FormulaWalkers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpTestFile();
  }
};

std::string Unhex(const std::string& hex) {
  std::string out;
  // The loop needs two digits, so an odd last one is dropped: 0503616 becomes 05 03 61, still cut
  // short.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST_F(FormulaWalkers, InstructionLengths) {
  const std::pair<const char*, int32_t> cases[] = {
      {"063ff8000000000000", 9},
      {"0902", 2},
      {"0503616263", 5},
      {"0500", 2},
      {"0702010b", 4},
      {"08020101", 4},
      {"30", 1},
      {"00", 1},
      {"62", 1},
      {"ff", 1},
      // Cut short: the walkers stop instead of reading past the code.
      {"063ff8", 0},
      {"09", 0},
      {"05", 0},
      {"0503616", 0},
      {"070201", 0},
  };
  for (auto& [hex, length] : cases) {
    std::string code = Unhex(hex);
    // A length of 0 means no whole instruction at that offset. A walker must stop there, since
    // adding 0 would never advance.
    EXPECT_EQ(FormulaInstructionLength(reinterpret_cast<const uint8_t*>(code.data()),
                                       int32_t(code.size()), 0),
              length)
        << hex;
  }
}

bool Uses(const std::string& formula, const std::string& key) {
  Compiled c = Compile(formula);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed compilation is
  // reported and the helper goes on.
  EXPECT_TRUE(c.ok) << formula;
  Handle h = HandleOf(c.code);
  Str255 k;
  // The length is rebuilt from the size of the string, leaving out its own length byte.
  k[0] = uint8_t(key.size() - 1);
  std::memcpy(k + 1, key.data() + 1, key.size() - 1);
  bool used = FormulaUsesField(k, h, GetHandleSize(h));
  DisposeHandle(h);
  return used;
}

TEST_F(FormulaWalkers, FieldUseByKeyLengthIncluded) {
  EXPECT_TRUE(Uses("Sum(Amount) + 1", Key(1)));
  EXPECT_TRUE(Uses("GetSummary(Total; Region)", Key(5)));
  EXPECT_TRUE(Uses("\"x\" & Tax", Key(7)));
  EXPECT_FALSE(Uses("\"x\" & Tax", Key(6)));
  EXPECT_FALSE(Uses("Amount", std::string("\x03\x02\x01\x01", 4)));  // a longer key
  // Text that holds the key's bytes is not a field.
  EXPECT_FALSE(Uses("\"\x07\x02\x01\x06\"", Key(6)));
}

TEST_F(FormulaWalkers, FieldUseStopsAtTheGivenLength) {
  Compiled c = Compile("1 + Amount");
  Handle h = HandleOf(c.code);
  Str255 k = {2, 1, 1};
  EXPECT_TRUE(FormulaUsesField(k, h, GetHandleSize(h)));
  // The constant 1 fills the first 9 bytes, so the field instruction starts just past this limit.
  EXPECT_FALSE(FormulaUsesField(k, h, 9));
  EXPECT_FALSE(FormulaUsesField(k, h, GetHandleSize(h) - 2));  // the key cut short
  EXPECT_FALSE(FormulaUsesField(k, h, 0));
  EXPECT_TRUE(FormulaUsesField(k, h, 1000));  // never beyond the handle
  DisposeHandle(h);
}

TEST_F(FormulaWalkers, UnstoredResults) {
  const std::pair<const char*, bool> cases[] = {
      {"Amount * 2", false},   {"GetSummary(Total; Region)", true},
      {"Rate * Amount", true}, {"Later + 1", true},
      {"Total", true},         {"Orders::Qty", true},
      {"Sum(A; B)", false},    {"Today", false},
  };
  for (auto& [formula, unstored] : cases) {
    Compiled c = Compile(formula);
    // This stops the test before a handle is made, so none is left behind.
    ASSERT_TRUE(c.ok) << formula;
    Handle h = HandleOf(c.code);
    EXPECT_EQ(bool(FormulaNeedsUnstoredResult(TestFile(), h, GetHandleSize(h))), unstored)
        << formula;
    // Both functions are held to the same answer for the same code.
    EXPECT_EQ(bool(FormulaNeedsUnstored(TestFile(), h, GetHandleSize(h))), unstored) << formula;
    DisposeHandle(h);
  }
}

}  // namespace
