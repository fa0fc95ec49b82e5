// Stored formula text shown again: compile then regenerate gives the text back, names follow
// renames, and damaged escapes never read past the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc_test_support.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "formula_text.h"
#include "structure_catalog.h"

using namespace calc_test;

namespace {

// The tests turn formulas into stored text with Compile and back into readable text with
// RegenerateFormulaText. In the stored text, names and separators stand as escapes: a zero byte, a
// kind byte, then a number or a length-prefixed field key. Regeneration looks these up in the test
// file, so renamed fields and changed separators show at once. Hand-written escapes cover unknown
// and cut-off input, and the last tests read a formula through its field's catalog record and
// exercise the range replacement directly.
class FormulaText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpTestFile();
  }
};

// Regenerates in place in a handle of its own and checks that the returned size matches the bytes
// left there. The default limit lies beyond any text used here, so every escape is converted.
std::string Shown(const std::string& stored, int32_t limit = 1 << 30) {
  Handle h = HandleOf(stored);
  int32_t size = RegenerateFormulaText(TestFile(), h, limit);
  std::string out = BytesOf(h);
  EXPECT_EQ(size, int32_t(out.size()));
  DisposeHandle(h);
  return out;
}

// The pointer lasts only as long as the string; a temporary such as Key(20) lives to the end of
// the full call, so use the result there and don't keep it.
const unsigned char* U8(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Taking unsigned char matters because toupper is undefined for negative values, and the corpus
// holds the byte 0xA6.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

const char* const kCorpus[] = {
    "1+2*3",
    "(1+2)*3",
    "Amount * 1.075",
    "Sum(Amount)",
    "sum ( A ; B )",
    "If(A > 1 and not B; \"big\"; \"small\")",
    "If ( IsEmpty ( Tax ) ; 0 ; Tax / Price )",
    "GetSummary(Total; Region)",
    "Status(CurrentDate) - 1",
    "Status ( currentusername ) & \" at \" & DateToText(Today)",
    "Price and Tax or A xor B",
    "Round(Unit Price * .5; 2)",
    "Orders::Qty * Unit Price",
    "PI * Random",
    "Case(A = 1; \"one\"; A = 2; \"two\"; \"many\")",
    "Choose(A; \"zero\"; \"one\")",
    "Middle(\"a;b\"\"c\"; 2; 3) & \"\xA6\"",
    "A <> B\r and A >= 1 and A <= 9",
    "-A ^ 2",
    "Average(A; B; Amount)",
    "GetRepetition(Amount; 2)",
    "WeekofYearFiscal(Today; 2)",
    "Position(\"abc\"; \"b\"; 1; 1)",
    "TextToNum(\"12\") + 0.25",
    "Count(Amount)",
};

TEST_F(FormulaText, CompileThenRegenerateGivesTheTextBack) {
  for (const char* formula : kCorpus) {
    Compiled c = Compile(formula);
    ASSERT_TRUE(c.ok) << formula << " error " << c.error << " at " << c.errorStart;
    // Compared without case, since a name typed as "currentusername" comes back in its own
    // spelling.
    EXPECT_EQ(Upper(Shown(c.stored)), Upper(formula)) << formula;
  }
}

TEST_F(FormulaText, OtherSeparatorsShowAsTheFileHasThem) {
  fakes::SetSeparators(TestFile(), ';', ',');
  Compiled c = Compile("Round(1,5; 2)");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Shown(c.stored), "Round(1,5; 2)");
  // The same stored text in a file with other separators.
  fakes::SetSeparators(TestFile(), ',', '.');
  // Neither separator is stored literally: the typed "1,5; 2" now reads "1.5, 2" from the same
  // bytes.
  EXPECT_EQ(Shown(c.stored), "Round(1.5, 2)");
}

TEST_F(FormulaText, RenamingAFieldChangesOnlyTheShownText) {
  Compiled c = Compile("Amount * 2 + Sum(Amount)");
  ASSERT_TRUE(c.ok);
  fakes::RenameField(TestFile(), Key(1), "Net Amount");
  Compiled again = Compile("Net Amount * 2 + Sum(Net Amount)");
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.stored, c.stored);  // the stored text names the field by key
  EXPECT_EQ(again.code, c.code);
  EXPECT_EQ(Shown(c.stored), "Net Amount * 2 + Sum(Net Amount)");
}

TEST_F(FormulaText, UnknownNumbersAndKinds) {
  using std::string;
  // Lengths are given explicitly because the literals contain zero bytes, at which a plain string
  // conversion would stop.
  EXPECT_EQ(Shown(string("x\0\4\xC8(1)", 7)), "x<unknown>(1)");
  EXPECT_EQ(Shown(string("\0\7\x63", 3)), "<unknown>");
  EXPECT_EQ(Shown(string("\0\7\x02", 3)), "CurrentDate");
  EXPECT_EQ(Shown(string("\0\5\x48", 3)), "PI");
  EXPECT_EQ(Shown(string("a\0\x09z", 4)), "az");  // an escape of an unknown kind is removed
  EXPECT_EQ(Shown(string("1\0\0\3 2", 6)), "1xor 2");
  EXPECT_EQ(Shown(string("\0\2\2\1\x63", 5)), "<Field Missing>");
  // The length byte 6 covers the whole key, so the zero inside it doesn't start another escape.
  EXPECT_EQ(Shown(string("\0\2\6\5\0\1\1\1\1", 9)), "Orders::Qty");
}

TEST_F(FormulaText, EscapesCutShortAreDropped) {
  using std::string;
  EXPECT_EQ(Shown(string("ab\0", 3)), "ab");
  EXPECT_EQ(Shown(string("ab\0\2", 4)), "ab");
  // The length byte promises five key bytes but two follow, so the whole escape goes.
  EXPECT_EQ(Shown(string("ab\0\2\5\2\1", 7)), "ab");
  EXPECT_EQ(Shown(string("ab\0\4", 4)), "ab");
}

TEST_F(FormulaText, OnlyEscapesBeforeTheLimitAreShown) {
  std::string stored("\0\0\1 \0\0\2", 7);
  // The first escape starts at offset 0, before the limit of 1; the second starts at 4 and stays
  // as raw bytes.
  EXPECT_EQ(Shown(stored, 1), std::string("and \0\0\2", 7));
  EXPECT_EQ(Shown(stored), "and or");
}

TEST_F(FormulaText, AFieldsStoredFormulaIsShownWithCurrentNamesAndCutToTheMaximum) {
  Compiled c = Compile("Price * Rate + Orders::Qty");
  ASSERT_TRUE(c.ok);
  fakes::AddField(TestFile(), "Net", Key(20), 2);
  {
    catalog::ScopedNumber level;
    ASSERT_TRUE(catalog::FindFieldLevel(TestFile()->settingsStore, U8(Key(20)), level.n));
    // A length byte and two key bytes, the same key that kindKey passes below to read the formula
    // back.
    unsigned char kind[4] = {2, 1, 5};
    ASSERT_TRUE(DbPutData(level.n, kind, c.stored.data(), int16_t(c.stored.size())));
  }
  Handle text = nullptr;
  ASSERT_TRUE(GetFieldFormulaText(TestFile(), U8(Key(20)), &text));
  EXPECT_EQ(BytesOf(text), "Price * Rate + Orders::Qty");
  DisposeHandle(text);
  fakes::RenameField(TestFile(), Key(6), "Cost");
  ASSERT_TRUE(GetFieldFormulaText(TestFile(), U8(Key(20)), &text));
  EXPECT_EQ(BytesOf(text), "Cost * Rate + Orders::Qty");
  DisposeHandle(text);

  const unsigned char kindKey[4] = {2, 1, 5};
  struct Case {
    int32_t maximum;
    std::string shown;
  } cases[] = {{4, "Cost"}, {2, "Co"}, {0, ""}, {25, "Cost * Rate + Orders::Qty"}, {1000, "Cost * Rate + Orders::Qty"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.maximum);
    Handle h = nullptr;
    EXPECT_EQ(GetFieldFormulaText(TestFile(), U8(Key(20)), kindKey, &h, false, false, k.maximum),
              int32_t(k.shown.size()));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BytesOf(h), k.shown);
    DisposeHandle(h);
  }
  // A handle that already holds a text is left as it is.
  Handle held = HandleOf("kept");
  EXPECT_EQ(GetFieldFormulaText(TestFile(), U8(Key(20)), kindKey, &held, false, false, 100), 4);
  EXPECT_EQ(BytesOf(held), "kept");
  DisposeHandle(held);
  // No formula: nothing, and no handle left behind.
  EXPECT_FALSE(GetFieldFormulaText(TestFile(), U8(Key(2)), &text));
  EXPECT_EQ(text, nullptr);
  const unsigned char validationKind[4] = {2, 1, 25};
  Handle none = nullptr;
  EXPECT_EQ(GetFieldFormulaText(TestFile(), U8(Key(20)), validationKind, &none, false, false, 100), 0);
  if (none) DisposeHandle(none);
}

TEST_F(FormulaText, ReplaceTextRangeResizesAndMovesTheTail) {
  Handle h = HandleOf("abcdef");
  HLock(h);
  Str255 rep = {3, 'X', 'Y', 'Z'};
  int32_t end = 3, length = 0;
  // Offsets count from zero with the end exclusive: "bc" at 1 to 3 gives way to three bytes, so
  // the length becomes 6 - 2 + 3 = 7 and end moves to 4, just past the replacement.
  ASSERT_TRUE(ReplaceTextRange(h, rep, 1, &end, &length));
  EXPECT_EQ(BytesOf(h), "aXYZdef");
  EXPECT_EQ(end, 4);
  EXPECT_EQ(length, 7);
  EXPECT_TRUE(HGetState(h) & kHandleLocked);  // the lock state is restored
  Str255 none = {0};
  end = 7;
  // An empty replacement deletes: bytes 2 to 7 go, leaving two.
  ASSERT_TRUE(ReplaceTextRange(h, none, 2, &end, &length));
  EXPECT_EQ(BytesOf(h), "aX");
  end = 9;
  EXPECT_FALSE(ReplaceTextRange(h, rep, 1, &end, &length));  // the range is outside the text
  EXPECT_EQ(BytesOf(h), "aX");
  DisposeHandle(h);
}

}  // namespace
