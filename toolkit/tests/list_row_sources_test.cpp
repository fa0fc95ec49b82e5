// Lists bound to stored rows natively: field definition rows over a test file with the
// real structure catalog and engine, the stored texts of the resource library, and the
// stepping of the source from its cached position in any order of rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "file_record.h"
#include "list_control.h"
#include "list_internal.h"
#include "kind_keys.h"
#include "list_window_fakes.h"
#include "password_records.h"
#include "relationship_fixtures.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "test_support.h"

namespace {

// The cells of a row text, as strings.
std::vector<std::string> Cells(ConstStr255Param row) {
  std::vector<std::string> cells;
  // Each cell is a length byte and its text; a length of 255 marks an icon entry of four bytes in
  // all. A row of 7 bytes holding 2 'A' 'b' and then 255 with three more bytes gives "Ab" and
  // "<icon>".
  for (int at = 1; at < 1 + row[0];) {
    int n = row[at];
    if (n == 255) {
      cells.push_back("<icon>");
      at += 4;
      continue;
    }
    cells.emplace_back(reinterpret_cast<const char*>(row + at + 1), size_t(n));
    at += 1 + n;
  }
  return cells;
}

// A counted key: length 2, then the bytes 1 and n, so Key(8) is 2, 1, 8. The string is a
// temporary, so its c_str() holds only within the calling expression.
std::string Key(int n) { return std::string{2, 1, char(n)}; }

// Each test starts from a blank file record and a reset catalog. The list and its level are
// members so that TearDown releases them even when an ASSERT leaves the test early.
class ListRowSources : public toolkit_test::WithResourceLibrary {
 protected:
  void SetUp() override {
    WithResourceLibrary::SetUp();
    ResetFakeListWindow();
    fakes::ResetCatalog();
    file_ = FileRecord{};
  }
  void TearDown() override {
    // The list goes first, as its source was bound to level_.
    ListDispose(&list_);
    if (level_ != kNoFileNumber) FreeFileNumber(level_);
    fakes::ResetCatalog();
  }
  void Define(int n, const char* name, uint8_t kind, uint8_t type, uint8_t indexState = 0,
              uint16_t entry = 0, uint16_t validation = 0, int16_t repetitions = 1) {
    fakes::AddField(&file_, name, Key(n), kind, type);
    FieldDefinition d{};
    // Reads back what AddField stored and changes only the options, so the name, kind and type
    // stay as they were written.
    ReadFieldDefinition(&file_, reinterpret_cast<const unsigned char*>(Key(n).c_str()), &d);
    d.indexState = indexState;
    d.entryOptions = entry;
    d.validation = validation;
    d.repetitions = repetitions;
    StoreFieldDefinition(&file_, reinterpret_cast<const unsigned char*>(Key(n).c_str()), &d);
  }
  // A list of the file's field definitions, one row per field.
  ListHandle BindFields(int rows, int16_t kind = 4) {
    Rect bounds{0, 0, 200, 44};  // 3 rows in view
    list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
    // The option, the level and the source are in place before rows are added. The row count comes
    // from the caller and is not taken from the file, so a test can ask for more rows than there
    // are records.
    ListSetAdd(ListPtr(list_)->options, kListStoredSource);
    NewFileNumber(&level_);
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void; after a failure
    // here the test goes on.
    EXPECT_TRUE(catalog::FindKindLevel(file_.settingsStore, 3, 5, level_));
    EXPECT_TRUE(ListSetStoredSource(list_, &file_, level_, kNoFileNumber, kind));
    EXPECT_TRUE(ListAddRows(list_, -1, rows));
    return list_;
  }
  std::vector<std::string> RowCells(int32_t row) {
    Str255 text;
    list_detail::DisplayText(list_, row, text);
    return Cells(text);
  }
  FileRecord file_{};
  ListHandle list_ = nullptr;
  FileNumber level_ = kNoFileNumber;
};

// Field n shows in row n - 1. The options cell joins what the definition's bits say: index state 1
// gives "Indexed", entry bit 0x0002 "Auto-enter Serial" and validation bit 0x0010 "Unique".
TEST_F(ListRowSources, FieldDefinitionRowsShowTypeAndOptions) {
  Define(1, "Serial", kFieldKindStored, 2, 1, 0x0002, 0x0010);
  Define(2, "Note", kFieldKindUnstoredCalculation, 1);
  // 300 characters cannot fit in a row of at most 250 bytes, so the formula has to be cut.
  fakes::SetFieldFormula(&file_, Key(2), std::string(300, 'x'));
  Define(3, "Total", kFieldKindStoredCalculation, 2, 1);
  fakes::SetFieldFormula(&file_, Key(3), "Price * Count");
  Define(4, "Company", kFieldKindGlobal, 1, 0, kEntryRepeating, 0, 3);
  Define(5, "Made", kFieldKindStored, 3, 0, 0x0001);
  // Entry bit 0x0001 alone does not say which value is entered; that comes from these options,
  // stored apart under the same field key, where 2 shows as "Modification Date".
  EntryOptions modified{};
  modified.autoValue = 2;
  ASSERT_TRUE(PutFieldEntryOptions(&file_, reinterpret_cast<const unsigned char*>(Key(5).c_str()), &modified));
  BindFields(5);
  struct Case {
    int32_t row;
    std::vector<std::string> cells;
  } cases[] = {
      {0, {"Serial", "Number", "Indexed, Auto-enter Serial, Unique"}},
      {2, {"Total", "Calculation", "Indexed, = Price * Count"}},
      {3, {"Company", "Global", "Text, Repeating"}},
      {4, {"Made", "Date", "Modification Date"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RowCells(c.row), c.cells) << c.row;
  // The unstored calculation: "Unstored, = " and as much formula as the row holds.
  Str255 text;
  list_detail::DisplayText(list_, 1, text);
  std::vector<std::string> cells = Cells(text);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[2].substr(0, 12), "Unstored, = ");
  EXPECT_LE(text[0], 250) << "the row stays within 250 bytes";
  // "Unstored, = " is 12 characters long; what follows may only be formula.
  EXPECT_EQ(cells[2].find_first_not_of('x', 12), std::string::npos);
}

// Summary rows: "= ", the kind and the field; the option's suffix and, for averages and
// fractions, the second field.
TEST_F(ListRowSources, SummaryRowsShowTheirKindFieldAndOption) {
  Define(1, "Price", kFieldKindStored, 2);
  Define(2, "Region", kFieldKindStored, 1);
  // What option 1 adds depends on the kind: "(running)" for 1 and 3, the second field for 2 and 7,
  // "(by population)" for 6, and nothing for 4.
  struct Case {
    uint8_t kind, option;
    const char* options;
  } cases[] = {
      {1, 0, "= Total of Price"},
      {1, 1, "= Total of Price (running)"},
      {2, 1, "= Average of Price, weighted by Region"},
      {3, 1, "= Count of Price (running)"},
      {4, 1, "= Minimum of Price"},
      {6, 0, "= Standard Deviation of Price"},
      {6, 1, "= Standard Deviation of Price (by population)"},
      {7, 0, "= Fraction of Total of Price"},
      {7, 1, "= Fraction of Total of Price, when sorted by Region"},
  };
  // Keys 1 and 2 are the fields summarised, so case i has key 3 + i and shows in row 2 + i.
  const int first = 3;
  int n = first;
  for (const auto& c : cases) {
    Define(n, ("Sum" + std::to_string(n)).c_str(), kFieldKindSummary, 2);
    SummaryOptions o{};
    o.kind = c.kind;
    o.option = c.option;
    // Three bytes are the whole key, its length byte included. Both fields are stored in every
    // case, so a second field showing where it does not belong would fail the test.
    std::memcpy(o.summarisedField, Key(1).c_str(), 3);
    std::memcpy(o.secondField, Key(2).c_str(), 3);
    ASSERT_TRUE(PutSummaryOptions(&file_, reinterpret_cast<const unsigned char*>(Key(n).c_str()), &o));
    ++n;
  }
  BindFields(n - 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> expected{"Sum" + std::to_string(first + int(i)), "Summary", cases[i].options};
    EXPECT_EQ(RowCells(int32_t(first - 1 + int(i))), expected) << i;
  }
}

// One list serves all the orders, so each begins from whatever position the one before left in the
// source. A row's text must depend on its number alone, also when the same row is read twice
// running.
TEST_F(ListRowSources, RowsAreTheSameWhateverTheOrderOfReading) {
  for (int i = 1; i <= 12; ++i) Define(i, ("Field" + std::to_string(100 + i)).c_str(), kFieldKindStored, 1);
  BindFields(12);
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("Field" + std::to_string(101 + i));
  // Forward, backward, jumps to the last page (row 9 of 12 with 3 in view), near and far.
  const std::vector<int32_t> orders[] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
      {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
      {5, 9, 3, 9, 10, 0, 11, 1, 6, 6, 2, 8},
      {9, 8, 4, 0, 0, 7, 9, 11, 5},
  };
  for (const auto& order : orders)
    for (int32_t row : order) {
      std::vector<std::string> cells = RowCells(row);
      ASSERT_FALSE(cells.empty()) << row;
      EXPECT_EQ(cells[0], names[size_t(row)]) << "row " << row;
    }
  // Keys: the selected row's, and the row of a key.
  ListSelectRow(list_, 7, true);
  int32_t row;
  Str255 key;
  // Row 7 holds the eighth field. The key comes back counted, hence key[0] + 1 bytes in the
  // comparison.
  EXPECT_TRUE(ListGetSelectedText(list_, &row, key));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), key[0] + 1u), Key(8));
  EXPECT_EQ(ListFindRow(list_, reinterpret_cast<const unsigned char*>(Key(4).c_str())), 3);
  // No field has key 40, and a key without a row gives -1.
  EXPECT_EQ(ListFindRow(list_, reinterpret_cast<const unsigned char*>(Key(40).c_str())), -1);
  // More rows than records: the missing rows are empty.
  EXPECT_TRUE(ListAddRows(list_, -1, 1));
  // Row 12 is past the twelve records. Row 11 is then read again to show that the miss did not
  // upset the source's position.
  EXPECT_TRUE(RowCells(12).empty());
  EXPECT_EQ(RowCells(11)[0], names[11]);
}

// Kind 10 is the one the password test below binds under full access. Here neither full access nor
// kListStoredSource is set, and the refused binding must leave the list without a source.
TEST_F(ListRowSources, PasswordsAreNeverListed) {
  Define(1, "A", kFieldKindStored, 1);
  Rect bounds{0, 0, 200, 44};
  list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  NewFileNumber(&level_);
  catalog::FindKindLevel(file_.settingsStore, 3, 5, level_);
  EXPECT_FALSE(ListSetStoredSource(list_, &file_, level_, kNoFileNumber, 10));
  EXPECT_EQ(ListPtr(list_)->rowSource, nullptr);
}

// What a row's key names: the value stored under kind 1 followed by the key, through the
// source's file number; empty for a row without one, a missing row and a list without
// source.
// Password rows for a user with full access: each item's password in clear, or
// "(no password)"; nothing once the access is gone.
TEST_F(ListRowSources, PasswordRowsShowThePasswordsOnlyToFullAccess) {
  Define(1, "A", kFieldKindStored, 1);
  // Set before the records are made, because the loop below encodes each of them with it.
  file_.passwordKey = 0x5EC12E7u;
  // Full access is needed by the time the source is bound, not only when the rows are read.
  SetCurrentPrivilegeWord(&file_, kFullAccess);
  NewFileNumber(&level_);
  const unsigned char levelKey[] = {4, 1, 23, 1, 5};
  DbGetOrPutPtr(file_.settingsStore, levelKey, level_);
  FileNumber item = kNoFileNumber;
  NewFileNumber(&item);
  const char* passwords[] = {"Owl-17", "", "x"};
  for (int i = 0; i < 3; ++i) {
    PasswordRecord record{};
    Str255 text;
    text[0] = uint8_t(std::strlen(passwords[i]));
    std::memcpy(text + 1, passwords[i], text[0]);
    EncodePasswordRecord(text, kPrivilegeBrowse, record, file_.passwordKey);
    // The one file number item is pointed at each entry in turn and freed after the loop; level_
    // stays open because the list reads through it.
    DbGetOrPutPtr(level_, reinterpret_cast<const unsigned char*>(Key(i + 1).c_str()), item);
    ASSERT_TRUE(DbPutPrivilegeRecord(item, PrivilegeRecordsKey, record));
  }
  FreeFileNumber(item);
  Rect bounds{0, 0, 200, 44};
  list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  ListSetAdd(ListPtr(list_)->options, kListStoredSource);
  ASSERT_TRUE(ListSetStoredSource(list_, &file_, level_, kNoFileNumber, 10));
  ASSERT_TRUE(ListAddRows(list_, -1, 3));
  EXPECT_EQ(RowCells(0), std::vector<std::string>{"Owl-17"});
  EXPECT_EQ(RowCells(1), std::vector<std::string>{"(no password)"});
  EXPECT_EQ(RowCells(2), std::vector<std::string>{"x"});
  // The source is still the one bound under full access, so the privilege has to be checked each
  // time a row's text is made.
  SetCurrentPrivilegeWord(&file_, kPrivilegeBrowse);
  EXPECT_TRUE(RowCells(0).empty()) << "no password once full access is gone";
}

// Relationship rows whose related file cannot be reached, or that no longer exist: the
// name or "<Relationship Missing>", a single-space match cell, "<File Missing>".
TEST_F(ListRowSources, RelationshipRowsToAMissingFileShowItMissing) {
  Define(1, "A", kFieldKindStored, 1);
  // The first key gets a relationship that has no related file; nothing is stored under the
  // second. That is why only the first row can still show a name.
  const std::string gone{2, 1, 8}, deleted{2, 1, 9};
  fakes::AddRelationshipTo(&file_, "Gone", gone, nullptr);
  Rect bounds{0, 0, 200, 44};
  list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  // With these options the rows hold keys and the source turns them into cells, so the texts set
  // below are counted keys, not names.
  for (int e : {kListKeepsRows, kListKeysInRows, kListStoredSource, kListCells}) ListSetAdd(ListPtr(list_)->options, e);
  NewFileNumber(&level_);
  ASSERT_TRUE(catalog::FindKindLevel(file_.settingsStore, 3, 5, level_));
  ASSERT_TRUE(ListSetStoredSource(list_, &file_, level_, kNoFileNumber, 15));
  ASSERT_TRUE(ListAddRows(list_, -1, 2));
  ListSetRowText(list_, 0, reinterpret_cast<const unsigned char*>(gone.c_str()));
  ListSetRowText(list_, 1, reinterpret_cast<const unsigned char*>(deleted.c_str()));
  EXPECT_EQ(RowCells(0), (std::vector<std::string>{"Gone", " ", "<File Missing>"}));
  EXPECT_EQ(RowCells(1), (std::vector<std::string>{"<Relationship Missing>", " ", "<File Missing>"}));
}

// Covers a row whose key has a value, one whose key has none, and rows past either end.
TEST_F(ListRowSources, AStoredRowValueIsWhatKindOneAndTheRowsKeyName) {
  Define(1, "A", kFieldKindStored, 1);
  Rect bounds{0, 0, 200, 44};
  list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  ListSetAdd(ListPtr(list_)->options, kListKeepsRows);
  ListSetAdd(ListPtr(list_)->options, kListKeysInRows);
  ListSetAdd(ListPtr(list_)->options, kListStoredSource);
  NewFileNumber(&level_);
  ASSERT_TRUE(catalog::FindKindLevel(file_.settingsStore, 3, 5, level_));
  ASSERT_TRUE(ListSetStoredSource(list_, &file_, level_, kNoFileNumber, 4));
  ASSERT_TRUE(ListAddRows(list_, -1, 2));
  const unsigned char seven[] = {2, 1, 7}, eight[] = {2, 1, 8};
  ListSetRowText(list_, 0, seven);
  ListSetRowText(list_, 1, eight);
  // The row's key 2, 1, 7 with the part 1, 1 put in front of its bytes; the length grows from 2 to
  // 4.
  const unsigned char key[] = {4, 1, 1, 1, 7};  // kind 1, then the row's key
  const unsigned char name[] = {5, 'S', 'e', 'v', 'e', 'n'};
  ASSERT_TRUE(DbPut(level_, key, name));
  struct Case {
    int32_t row;
    std::string value;
  } cases[] = {{0, "Seven"}, {1, ""}, {2, ""}, {-1, ""}};
  for (const Case& c : cases) {
    // Filled beforehand, so a call that left the buffer alone would show "old" instead of an empty
    // value.
    Str255 value = {3, 'o', 'l', 'd'};
    ListGetStoredRowValue(list_, c.row, value);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(value + 1), value[0]), c.value) << c.row;
  }
  Rect more{0, 0, 200, 44};
  // Holds the same key in its row but has no source, so the result must be empty. TearDown knows
  // only list_, so this list is disposed of by hand.
  ListHandle plain = ListNew(nullptr, &more, 0, 0, 12, 0, kListBarInside, false);
  ListSetAdd(ListPtr(plain)->options, kListKeepsRows);
  ASSERT_TRUE(ListAddRows(plain, -1, 1));
  ListSetRowText(plain, 0, seven);
  Str255 value = {3, 'o', 'l', 'd'};
  ListGetStoredRowValue(plain, 0, value);
  EXPECT_EQ(value[0], 0);
  ListDispose(&plain);
}

}  // namespace
