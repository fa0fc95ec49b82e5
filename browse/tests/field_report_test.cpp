// The field-definition report over a test file of the real structure catalog: each field's
// name, type and options as printed, in each of the field list's orders, on the recording
// port (tests/fakes: the report's services; the field entries are the real ones). The
// native fonts are their size: 9 points give an ascent of 7 and a line of 10.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc_test_support.h"
#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "fake_report_items.h"
#include "file_record.h"
#include "formula_compiler.h"
#include "kind_keys.h"
#include "print_engine_state.h"
#include "print_options.h"
#include "print_pass.h"
#include "relationship_fixtures.h"
#include "report_field_texts.h"
#include "shared_text_edit.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_library.h"
#include "text_report_printer.h"
#include "value_list_fixture.h"

namespace {

using calc_test::Key;

// The expectations below are worked out from this height: with it, Column keeps baselines strictly
// between 20 and 287 (300 - 13).
constexpr int16_t kWidth = 576, kHeight = 300;

// Only the pointer type changes; the bytes still belong to the string. A temporary such as
// U(P("17")) is therefore good until the end of the full expression that uses it, and must not be
// kept.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
// Puts a length byte in front of the text, so P("17") is the three bytes 2, '1', '7'. One byte
// holds the length, so the text may have at most 255 characters.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
// The reverse of P: the first byte says how many of the following characters are taken.
std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Each test builds its fields with Field, then adds what hangs on them with Formula, Options and
// Order. Print runs one whole pass and returns the recorded pages, and Column reads one printed
// column back by its left edge: 18 for names, 148 for types, 248 for options. The ASSERTs inside
// the helpers leave only the helper, so a test goes on after a failed one and may report further
// mismatches.
class FieldReportTest : public testing::Test {
 protected:
  // References to the shared test files, not copies: what a test writes here is seen by everything
  // else that uses the same records, which is why SetUp assigns a fresh FileRecord to both.
  FileRecord& file = *calc_test::TestFile();
  FileRecord& related = *calc_test::RelatedFile();

  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    InitKindKeys();
    InitSharedTextEdit();
    fakes::ResetReportFakes();
    fakes::ResetCatalog();
    file = FileRecord{};
    related = FileRecord{};
    // These counters are globals that outlive a test, so they start from zero for each one.
    PagesOpened = PagesClosed = DocumentsOpened = DocumentsClosed = 0;
    DriverError = 0;
    Errors.clear();
    PageIsOpen = false;
    InitPrintOptions();
  }
  void TearDown() override {
    DisposeSharedTextEdit();
    fakes::ResetCatalog();
  }

  // Adds the field and then reads its definition back, changes four members and stores it again,
  // so that whatever else AddField put in the definition is kept. The number n serves as the
  // field's key through Key(n), and a later Key(n) in a test names the same field.
  void Field(int n, const std::string& name, uint8_t kind, uint8_t type, uint16_t entry = 0,
             uint16_t validation = 0, uint8_t index = 0, int16_t repetitions = 1) {
    fakes::AddField(&file, name, Key(uint8_t(n)), kind, type);
    FieldDefinition d{};
    ReadFieldDefinition(&file, U(Key(uint8_t(n))), &d);
    d.entryOptions = entry;
    d.validation = validation;
    d.indexState = index;
    d.repetitions = repetitions;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(Key(uint8_t(n))), &d));
  }
  // Compiles the formula as the program would and stores source and code together, the code under
  // the kind right after the text's: 5 and 6 by default. The tests add the fields a formula names
  // before calling this, since the names are compiled against the file.
  void Formula(int n, const std::string& formula, uint8_t textKind = 5) {
    Handle text = calc_test::HandleOf(formula);
    // Starts empty; the compiler fills it.
    Handle code = NewHandle(0);
    int16_t start = 0, end = 0;
    ErrorNumber error = 0;
    ASSERT_TRUE(CompileFormula(&file, text, code, nullptr, &start, &end, &error, 7)) << formula;
    unsigned char textKey[4], codeKey[4];
    MakeKindKey(textKey, textKind);
    MakeKindKey(codeKey, uint8_t(textKind + 1));
    ASSERT_TRUE(PutFieldFormula(&file, U(Key(uint8_t(n))), textKey, codeKey, text, code));
    DisposeHandle(text);
    DisposeHandle(code);
  }
  // The increment and the validation type share one record with the automatic value, so a test
  // sets them in one call; a second call for the same field would store a whole new record, not
  // merge with the first.
  void Options(int n, uint8_t autoValue, uint16_t increment, uint8_t validationType = 2) {
    EntryOptions o{};
    o.autoValue = autoValue;
    o.validationType = validationType;
    o.serialIncrement = increment;
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(Key(uint8_t(n))), &o));
  }
  // Stores a field order as numbered entries counted from 1: Order(3, {Key(3), Key(1), Key(2)})
  // writes 1 to Key(3), 2 to Key(1) and 3 to Key(2). The inner number picks which list is written,
  // and the tests pair list 3 with view 3.
  void Order(uint8_t inner, const std::vector<std::string>& fieldKeys) {
    catalog::ScopedNumber level;
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, inner, level.n);
    unsigned char key[8];
    for (size_t i = 0; i < fieldKeys.size(); ++i) {
      MakeWordKeyOf(int16_t(i + 1), key);
      DbPut(level.n, key, U(fieldKeys[i]));
    }
  }

  // Runs the report from a fresh print state in the given field order. The page range 1 to 9999 is
  // wide enough that it cuts nothing off in these tests, and there is a single copy.
  std::vector<Page> Print(uint8_t view) {
    file.fieldView = view;
    PrintState = PrintJobState{};
    PrintJobState& j = PrintState;
    j.file = &file;
    j.mode = kPrintMode;
    j.printChoice = kPrintFieldDefinitions;
    j.pageRect = {0, 0, kWidth, kHeight};
    j.firstPage = 1;
    j.lastPage = 9999;
    j.copies = 1;
    j.currentCopy = 1;
    // A test may print several times, so the record is emptied first and Pages() returns this pass
    // alone.
    tb::PortRecord().clear();
    PageState state{};
    RunPrintPass(state);
    done_ = state.done;
    return Pages();
  }
  // The strings drawn in a column (by its left edge), top to bottom, headings left out.
  static std::vector<std::string> Column(const Page& page, int left) {
    std::vector<std::string> out;
    // The left edge must match exactly. The height limits drop what stands at the top and bottom
    // of the page, while the first entry's baseline, at 33, is well inside them.
    for (const Drawn& d : page.strings)
      if (d.h == left && d.v > 20 && d.v < kHeight - 13) out.push_back(d.text);
    return out;
  }
  // Whether the last pass reported itself finished, kept because the page state is local to Print.
  bool done_ = false;
};

using Texts = std::vector<std::string>;

// One field for each combination of kind and options, printed on a single page. Fields are
// numbered in the order they are expected, as view 0 prints them by key. The option lines of all
// fields run together in the third column, so a line too many or too few for one field shifts
// everything after it.
TEST_F(FieldReportTest, EachKindPrintsItsTypeAndItsOptions) {
  Field(1, "Name", kFieldKindStored, 1, 0, 0, 1);
  // Entry option 0x0002 gives the serial line: its increment comes from Options, its current value
  // from the separately stored next value.
  Field(2, "Serial", kFieldKindStored, 2, 0x0002);
  Options(2, 0, 5);
  ASSERT_TRUE(PutSerialNextValue(&file, U(Key(2)), U(P("17"))));
  // The five validation bits give the five lines from "Required value" to the message; entry
  // option 0x0100 gives the line about preventing changes that stands before them.
  Field(3, "Amount", kFieldKindStored, 2, 0x0100, 0x0008 | 0x0010 | 0x0040 | 0x0080 | 0x0100);
  Options(3, 0, 1, 2);
  // A range is a length byte of 129 and two slots of 64 bytes, the lower bound from offset 1 and
  // the upper from 65. Each slot has its own length byte first, so these read "1" and "99".
  std::string range(130, '\0');
  range[0] = char(129);
  range[1] = 1, range[2] = '1';
  range[65] = 2, range[66] = '9', range[67] = '9';
  ASSERT_TRUE(PutFieldValidation(&file, U(Key(3)), U(range)));
  unsigned char messageKey[4];
  MakeKindKey(messageKey, 24);
  ASSERT_TRUE(PutFieldText(&file, U(Key(3)), messageKey, U(P("Too big"))));
  Field(4, "Double", kFieldKindStoredCalculation, 2, 0x0020, 0, 1);
  Formula(4, "Amount * 2");
  Field(5, "Running", kFieldKindSummary, 2);
  SummaryOptions s{};
  s.kind = 1;
  s.option = 1;
  // The summary names its field by key, three bytes long here; the report turns it back into the
  // name "Amount".
  std::memcpy(s.summarisedField, Key(3).data(), 3);
  ASSERT_TRUE(PutSummaryOptions(&file, U(Key(5)), &s));
  Field(6, "Created", kFieldKindStored, 3, 0x0001 | 0x0010);
  Options(6, 0, 1);
  Field(7, "Rate", kFieldKindGlobal, 2, kEntryRepeating, 0, 0, 3);
  Field(8, "Later", kFieldKindUnstoredCalculation, 1);
  Formula(8, "Name & \"!\"");
  // Index state 2 prints a line of its own, unlike state 0, which prints nothing, and state 1,
  // which prints "Indexed".
  Field(9, "Plain", kFieldKindStored, 4, 0, 0, 2);

  auto pages = Print(0);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(done_);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, 18), (Texts{"Name", "Serial", "Amount", "Double", "Running", "Created",
                                  "Rate", "Later", "Plain"}));
  EXPECT_EQ(Column(p, 148),
            (Texts{"Text", "Number", "Number", "Calculation (Number)", "Summary (Number)", "Date",
                   "Global (Number)", "Calculation (Text)", "Time"}));
  EXPECT_EQ(Column(p, 248),
            (Texts{"Indexed",
                   "Serial Number with Current Value: \"17\" Increment: \"5\"",
                   "Prevent data that is automatically entered from being changed.",
                   "Required value", "Unique values only",
                   "Only allow values of type: \"Number\"",
                   "Only allow values in the range from \"1\" to \"99\"", "Message: \"Too big\"",
                   "Evaluate even if all referenced fields are empty", "Indexed",
                   "= Amount * 2",
                   "= Total of Amount (running)",
                   "Auto-enter the: \"Creation Date\"", "Auto-enter value from previous record",
                   "Repeating field with 3 repetitions",
                   "Unstored calculation", "= Name & \"!\"",
                   "Not indexed and indexing can not be turned on automatically"}));
}

// An entry takes the lines of its tallest column at 10 points each and 3 points more. The first
// entry starts at 26 and its text stands 7 lower, at 33; one-line entries then follow every 13
// points, at 46 and 59.
TEST_F(FieldReportTest, AnEntryEndsThreePointsBelowItsTallestColumn) {
  // No options: the third column is empty and the next field starts under name and type.
  Field(1, "First", kFieldKindStored, 1);
  Field(2, "Second", kFieldKindStored, 1, 0, 0, 1);
  Field(3, "Third", kFieldKindStored, 1, 0x0010 | 0x0100, 0, 1);
  Field(4, "Fourth", kFieldKindStored, 1);
  auto pages = Print(0);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Find(p, "First")->v, 26 + 7);
  EXPECT_EQ(Find(p, "Second")->v, 26 + 10 + 3 + 7);
  // Third starts at 52 and takes 30 + 3 points, which puts Fourth's baseline at 85 + 7 = 92.
  EXPECT_EQ(Find(p, "Third")->v, 26 + 2 * 13 + 7);
  // Third's options take three lines.
  EXPECT_EQ(Find(p, "Fourth")->v, 26 + 2 * 13 + 30 + 3 + 7);
  // One line from Second and three from Third; First and Fourth print none.
  EXPECT_EQ(Column(p, 248).size(), 4u);
}

// The three fields are chosen so that the four views all give different results: key order, names
// in alphabetical order, type groups, and the stored custom order.
TEST_F(FieldReportTest, TheFieldsComeInTheOrderOfTheFieldList) {
  Field(1, "Zebra", kFieldKindStored, 1);
  Field(2, "Apple", kFieldKindGlobal, 1);
  Field(3, "Mango", kFieldKindStored, 2);
  // By type: groups in key order, each group's field keys in order.
  {
    catalog::ScopedNumber types, group;
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, 2, types.n);
    const unsigned char marker[2] = {1, 1};
    // The groups are put in as 2, 1, 5 on purpose. View 2 prints Zebra, Mango, Apple, which is 1,
    // 2, 5, so the order must come from the keys and not from the order of storing.
    for (auto [groupKey, field] : {std::pair{std::string("\x02\x01\x02", 3), Key(3)},
                                   std::pair{std::string("\x02\x01\x01", 3), Key(1)},
                                   std::pair{std::string("\x02\x01\x05", 3), Key(2)}}) {
      // Opens the group's own level under its key, making it if needed; the field goes into it as
      // a key with a mere marker as value, since only the keys give the order.
      DbGetOrPutPtr(types.n, U(groupKey), group.n);
      DbPut(group.n, U(field), marker);
    }
  }
  Order(3, {Key(3), Key(1), Key(2)});
  struct Row {
    uint8_t view;
    Texts names;
  };
  for (const Row& row : {Row{0, {"Zebra", "Apple", "Mango"}}, Row{1, {"Apple", "Mango", "Zebra"}},
                         Row{2, {"Zebra", "Mango", "Apple"}}, Row{3, {"Mango", "Zebra", "Apple"}}}) {
    auto pages = Print(row.view);
    ASSERT_EQ(pages.size(), 1u) << int(row.view);
    EXPECT_EQ(Column(pages[0], 18), row.names) << int(row.view);
    EXPECT_TRUE(done_);
  }
}

// No field 9 was defined, so the second entry leads nowhere. The report ends there: field 1,
// though it exists, is not printed, and the pass still counts as done rather than stuck on the
// entry.
TEST_F(FieldReportTest, AStoredOrderNamingADeletedFieldEndsAtThatEntry) {
  Field(1, "One", kFieldKindStored, 1);
  Field(2, "Two", kFieldKindStored, 1);
  Order(3, {Key(2), Key(9), Key(1)});
  auto pages = Print(3);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Column(pages[0], 18), (Texts{"Two"}));
  EXPECT_TRUE(done_);
}

// The text is 2 + 6 + 320 * 9 = 2888 characters with its "= ", about 38 lines at 77 a line. At 10
// points a line that is more than the 300-point page, so the entry has to be split.
TEST_F(FieldReportTest, ALongFormulaGoesOnUnderTheHeadingsOfTheNextPage) {
  Field(1, "Amount", kFieldKindStored, 2);
  Field(2, "Sum", kFieldKindStoredCalculation, 2);
  // 40 lines of the formula in the last column (310 points, 77 characters).
  std::string formula = "Amount";
  for (int i = 0; i < 40 * 8; ++i) formula += " + Amount";
  Formula(2, formula);
  Field(3, "After", kFieldKindStored, 1);
  auto pages = Print(0);
  ASSERT_EQ(pages.size(), 2u);
  // The name and type are not repeated; the rest of the formula stands under the headings.
  EXPECT_EQ(Column(pages[1], 18), (Texts{"After"}));
  const Texts rest = Column(pages[1], 248);
  ASSERT_FALSE(rest.empty());
  // The line may begin with the blank it was broken at or with the word after it; both are
  // accepted.
  EXPECT_EQ(rest[0].rfind(" + Amount", 0) == 0 || rest[0].rfind("Amount", 0) == 0, true) << rest[0];
  const Drawn* first = Find(pages[1], rest[0]);
  EXPECT_EQ(first->v, 26 + 7);
  // Every character of the formula is printed once across the two pages.
  std::string printed;
  for (const Page& p : pages)
    for (const std::string& line : Column(p, 248)) printed += line;
  // Blanks are taken out of both sides before comparing, because a line break may swallow one. A
  // line lost or printed twice at the page change would still show. Only the Sum field has
  // options, so the column holds nothing but its formula.
  std::string spaced = "= " + formula, joined;
  for (char c : spaced)
    if (c != ' ') joined += c;
  std::string printedJoined;
  for (char c : printed)
    if (c != ' ') printedJoined += c;
  EXPECT_EQ(printedJoined, joined);
  // After starts below what the formula took on page 2.
  EXPECT_GT(Find(pages[1], "After")->v, first->v + 10 * int(rest.size() - 1));
}

// The lookup is stored again for each row with another choice byte. The first three lines stay the
// same; only the ending changes, so each choice is seen against the same relationship and source
// field.
TEST_F(FieldReportTest, ALookupPrintsItsRelationshipMatchCopyAndNoMatchChoice) {
  Field(1, "Customer", kFieldKindStored, 1);
  fakes::AddField(&related, "Number", Key(1), kFieldKindStored, 1);
  fakes::AddField(&related, "City", Key(2), kFieldKindStored, 1);
  fakes::AddRelationshipTo(&file, "Customers", Key(7), &related);
  // Joins Customer, field 1 of this file, to Number, field 1 of the related one; this is the match
  // the second line prints.
  fakes::SetRelationshipMatch(&file, Key(7), Key(1), Key(1), 0);
  Field(2, "Town", kFieldKindStored, 1, 0x0400);
  struct Row {
    uint8_t choices;
    Texts last;
  };
  const std::string copy = "If exact match, copy: \"Customers::City\"";
  const std::string keepEmpty = "    don't copy \"Customers::City\" if empty";
  // The low bits choose what happens without a match: 0 copies nothing, 1 takes the next lower
  // value, 2 the next higher, 4 the stored text. Bit 8 removes the line about not copying an empty
  // source, so only the first row expects it.
  for (const Row& row :
       {Row{0, {keepEmpty, "If no match: \"Do Not Copy\""}},
        Row{8 | 1, {"If no match: \"Use Next Lower Value\""}},
        Row{8 | 2, {"If no match: \"Use Next Higher Value\""}},
        Row{8 | 4, {"If no match, copy: \"unknown\""}}}) {
    // Fourteen bytes: the length 13, the choices, then two slots of six bytes, the source field's
    // key at 2 and the relationship's key at 8.
    std::string lookup(14, '\0');
    lookup[0] = 13;
    lookup[1] = char(row.choices);
    std::memcpy(&lookup[2], Key(2).data(), 3);
    std::memcpy(&lookup[8], Key(7).data(), 3);
    ASSERT_TRUE(PutFieldLookup(&file, U(Key(2)), U(lookup)));
    unsigned char valueKey[4];
    MakeKindKey(valueKey, 11);
    // Stored for every row, though only choice 4 prints it; the other rows show that it is
    // otherwise left out.
    ASSERT_TRUE(PutFieldText(&file, U(Key(2)), valueKey, U(P("unknown"))));
    auto pages = Print(0);
    ASSERT_EQ(pages.size(), 1u);
    Texts expected = {"Lookup: Use relationship \"Customers\"",
                      "\"Customer\" = \"Customers::Number\"", copy};
    expected.insert(expected.end(), row.last.begin(), row.last.end());
    EXPECT_EQ(Column(pages[0], 248), expected) << int(row.choices);
  }
}

// Both fields ask for a value from a list (0x0002), and Colour alone also forbids overriding
// (0x0004). Lost points to a list that was never stored and prints the error text in place of the
// values.
TEST_F(FieldReportTest, AValueListIsDescribedWithItsValues) {
  Field(1, "Colour", kFieldKindStored, 1, 0, 0x0002 | 0x0004);
  Field(2, "Lost", kFieldKindStored, 1, 0, 0x0002);
  const std::string list = recordtest::StoreCustomValueList(&file, {"Red", "Green"});
  ASSERT_FALSE(list.empty());
  // The id is copied into the options record below, so its length is checked before the copy.
  ASSERT_LE(list.size(), 6u);
  for (int n : {1, 2}) {
    EntryOptions o{};
    o.validationType = 2;
    o.serialIncrement = 1;
    if (n == 1) std::memcpy(o.valueListId, list.data(), list.size());
    else std::memcpy(o.valueListId, "\x02\x01\x63", 3);
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(Key(uint8_t(n))), &o));
  }
  auto pages = Print(0);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Column(pages[0], 248),
            (Texts{"Value Lis (Custom Values):", "Red", "Green",
                   "Do not allow user to override validation", "<Value List Missing>"}));
}

// Calls the text helpers directly, without a file or a printing pass; only the resource library is
// needed, for their wording.
TEST(FieldReportTexts, SmallTextsOfTheEntries) {
  ASSERT_TRUE(UseResourceLibrary());
  struct TypeRow {
    uint8_t kind, type;
    const char* text;
  };
  for (const TypeRow& r : {TypeRow{1, 1, "Text"}, TypeRow{1, 5, "Container"},
                           TypeRow{2, 3, "Calculation (Date)"}, TypeRow{4, 4, "Calculation (Time)"},
                           TypeRow{3, 2, "Summary (Number)"}, TypeRow{5, 1, "Global (Text)"}}) {
    Str255 text;
    FieldTypeText(r.kind, r.type, text);
    EXPECT_EQ(S(text), r.text) << int(r.kind) << " " << int(r.type);
  }
  // The deviation's own suffix; the others by their type.
  EXPECT_EQ(SummarySuffixItem(6), 8);
  EXPECT_EQ(SummarySuffixItem(1), 1);
  EXPECT_EQ(SummarySuffixItem(7), 7);
  EXPECT_EQ(SummarySuffixItem(0), 0);
  struct SerialRow {
    const char* in;
    const char* out;
  };
  // A template that uses ^0 twice gets ^1 in the second place, so the current value and the
  // increment do not both fill in with the same text. One already numbered, or with a single
  // place, stays as it is.
  for (const SerialRow& r : {SerialRow{"V: \"^0\" I: \"^0\"", "V: \"^0\" I: \"^1\""},
                             SerialRow{"V: \"^0\" I: \"^1\"", "V: \"^0\" I: \"^1\""},
                             SerialRow{"V: \"^0\"", "V: \"^0\""}}) {
    Str255 text;
    const std::string in = P(r.in);
    std::memcpy(text, in.data(), in.size());
    SerialTemplate(text);
    EXPECT_EQ(S(text), r.out);
  }
  // Components longer than their room are cut, never read past.
  std::string lookup(14, '\0');
  lookup[0] = 13;
  // A length of 200 in a slot of six bytes is cut to 5, the room left after the length byte;
  // likewise 250 in a range's 64-byte slot becomes 63. The neighbouring slot is still read
  // correctly.
  lookup[2] = char(200);
  lookup[8] = 2, lookup[9] = 'a', lookup[10] = 'b';
  Str255 source, relationship;
  LookupComponents(U(lookup), source, relationship);
  EXPECT_EQ(source[0], 5);
  EXPECT_EQ(S(relationship), "ab");
  std::string range(130, '\0');
  range[1] = char(250);
  range[65] = 1, range[66] = 'z';
  Str255 lower, upper;
  RangeBounds(U(range), lower, upper);
  EXPECT_EQ(lower[0], 63);
  EXPECT_EQ(S(upper), "z");
}

}  // namespace
