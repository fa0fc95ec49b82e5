// Records copied as text over a real local store: the cells, their separators and
// formats, repetitions and related rows, one record against a found set of one, the field
// lists kept by the layout's change counter, and the errors that leave the clipboard empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "display_formats.h"
#include "document_tables.h"
#include "kind_keys.h"
#include "found_sets.h"
#include "sort_orders.h"
#include "layout_field_lists.h"
#include "layout_storage.h"
#include "engine_keys.h"
#include "stored_record_access.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "records_as_text.h"
#include "tb_scrap.h"
#include "tb_scrap_seam.h"
#include "tb_text.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;
using recordtest::U;

fakes::FakeLayoutField FieldShown(int n, int16_t objectIndex, int16_t repetitions = 1) {
  fakes::FakeLayoutField f;
  // A plain field reference key is the field key itself.
  f.key = FieldKey(n).substr(1);
  f.objectIndex = objectIndex;
  f.object.objectType = 0;
  f.object.portalIndex = -1;
  f.object.field.repetitions = repetitions;
  // The object's formats: as entered.
  NumberFormat number{};
  number.flags = kNumberAsEntered;
  TimeFormat time{};
  time.flags = kTimeAsEntered;
  std::memcpy(f.style + kStyleNumberFormat, &number, sizeof number);
  std::memcpy(f.style + kStyleTimeFormat, &time, sizeof time);
  return f;
}

class RecordsAsText : public Records {
 protected:
  void SetUp() override {
    mainPath = "records_as_text_main.db";
    tempPath = "records_as_text_temp.db";
    Records::SetUp();
    fakes::ResetLayoutFields();
    SetCurrentPrivilegeWord(&file, kFullAccess);
    const unsigned char layout[] = {3, 2, 1, 7};
    std::memcpy(file.currentLayoutKey, layout, sizeof layout);
  }
  void TearDown() override {
    ForgetLayoutFieldLists(&file);
    if (file.recordCursor != nullptr) CloseRecordCursor(&file.recordCursor);
    file.shownCursor = nullptr;
    CurrentFile = nullptr;
    Records::TearDown();
  }
  // A committed record of the values given by field number; its id.
  std::string AddRecord(const std::vector<std::pair<int, std::string>>& values) {
    RecordCursor* c = NewRecordCursor();
    for (const auto& [n, text] : values) {
      int rep = 1, field = n;
      if (n > 100) field = n / 100, rep = n % 100;  // 702: field 7, repetition 2
      EXPECT_EQ(Set(c, Ref(field, int16_t(rep)), text), 0) << n;
    }
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }
  // The window shows the list, on its first record (or the record given).
  void Show(const unsigned char* listKey, const std::string& id = "") {
    if (file.recordCursor != nullptr) CloseRecordCursor(&file.recordCursor);
    ASSERT_TRUE(OpenFileCursor(&file, id.empty() ? nullptr : U(id), listKey, false, &file.recordCursor));
    if (id.empty()) GoToCursorRecord(file.recordCursor, 1);
    file.shownCursor = file.recordCursor;
  }
  void FoundSet(const std::vector<std::string>& ids) {
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    DbPutPtr(ListStoreFor(&file, FoundSetKey), FoundSetKey, level);
    for (const std::string& id : ids) DbPutKey(level, U(id));
    FreeFileNumber(level);
    file.hasFoundSet = 1;
    file.foundCount = int32_t(ids.size());  // the list's count is kept, never walked
    Show(FoundSetKey);
  }
  // The current layout's change counter in the layout index, as a change publishes it.
  void SetLayoutCounter(int16_t counter) {
    unsigned char indexKey[6], counterKey[4];
    LayoutIndexKey(indexKey);
    MakeKindKey(counterKey, 0);
    FileNumber index = kNoFileNumber, entry = kNoFileNumber;
    NewFileNumber(&index);
    NewFileNumber(&entry);
    DbGetOrPutPtr(file.mainFile, indexKey, index);
    DbGetOrPutPtr(index, file.currentLayoutKey, entry);
    ASSERT_TRUE(DbPutWord(entry, counterKey, counter));
    FreeFileNumber(entry);
    FreeFileNumber(index);
  }
  std::string Copy(bool all, ErrorNumber* error = nullptr) {
    Handle text = nullptr;
    int32_t length = -1;
    ErrorNumber e = MakeRecordsSpecifier(&file, all, &text, &length);
    if (error != nullptr) *error = e;
    if (e != 0) {
      EXPECT_EQ(text, nullptr);
      return "error " + std::to_string(e);
    }
    std::string out(reinterpret_cast<char*>(*text), size_t(length));
    DisposeHandle(text);
    return out;
  }
};

TEST_F(RecordsAsText, TheFoundSetIsOneLinePerRecordWithNothingAfterTheLast) {
  fakes::SetLayoutFields({FieldShown(2, 4), FieldShown(1, 1), FieldShown(7, 6, 3)});
  AddRecord({{1, "Alpha"}, {2, "12"}, {701, "a"}, {702, "b"}, {703, "c"}});
  AddRecord({{1, "two\rlines\tand a tab"}, {2, "3"}});
  AddRecord({{1, "caf\x8e"}});
  Show(AllRecordsKey);
  // The fields in the order their objects are stored; three repetitions in one cell.
  EXPECT_EQ(Copy(true),
            "Alpha\t12\ta\x1d" "b\x1d" "c\r"
            "two\x0blines and a tab\t3\t\x1d\x1d\r"
            "caf\x8e\t\t\x1d\x1d");
}

TEST_F(RecordsAsText, NumbersAreCopiedAsShown) {
  fakes::SetLayoutFields({FieldShown(2, 0), FieldShown(1, 1)});
  AddRecord({{1, "a"}, {2, "3.5"}});
  AddRecord({{1, "b"}, {2, "-0.25"}});
  Show(AllRecordsKey);
  EXPECT_EQ(Copy(true), "3.5\ta\r-0.25\tb");
  // The object's number format: two fixed decimals.
  fakes::FakeLayoutField amount = FieldShown(2, 0);
  NumberFormat two{};
  two.flags = kNumberFixedDecimals;
  two.decimal = '.';
  two.digits = 2;
  std::memcpy(amount.style + kStyleNumberFormat, &two, sizeof two);
  fakes::SetLayoutFields({amount, FieldShown(1, 1)});
  ForgetLayoutFieldLists(&file);
  EXPECT_EQ(Copy(true).substr(0, 8), "3.50\ta\r0");
}

TEST_F(RecordsAsText, OneRecordEqualsAFoundSetOfThatRecord) {
  fakes::SetLayoutFields({FieldShown(1, 0), FieldShown(2, 1)});
  AddRecord({{1, "first"}, {2, "1"}});
  std::string second = AddRecord({{1, "second"}, {2, "2"}});
  AddRecord({{1, "third"}});
  Show(AllRecordsKey, second);
  const std::string one = Copy(false);
  EXPECT_EQ(one, "second\t2");
  FoundSet({second});
  EXPECT_EQ(Copy(true), one);
}

TEST_F(RecordsAsText, ASortedFoundSetIsCopiedInSortOrder) {
  fakes::SetLayoutFields({FieldShown(1, 0)});
  for (const char* name : {"pear", "apple", "fig", "cherry"}) AddRecord({{1, name}});
  Show(AllRecordsKey);
  EXPECT_EQ(Copy(true), "pear\rapple\rfig\rcherry");
  // A sort order by Name, ascending.
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  DbPutPtr(file.settingsWriteStore, SortOrderKey, order);
  uint8_t entry[kSortEntrySize] = {};
  entry[1] = kSortAscending;
  std::string key = FieldKey(1);
  std::memcpy(entry + 2, key.data(), key.size());
  const unsigned char entryKey[] = {3, 2, 0, 1};
  ASSERT_TRUE(DbPutData(order, entryKey, entry, kSortEntrySize));
  FreeFileNumber(order);
  ASSERT_EQ(SortRecords(&file, AllRecordsKey, SortOrderKey), 0);
  Show(AllRecordsKey);
  EXPECT_EQ(Copy(true), "apple\rcherry\rfig\rpear");
}

TEST_F(RecordsAsText, ALayoutWithoutFieldsGivesEmptyText) {
  fakes::SetLayoutFields({});
  AddRecord({{1, "x"}});
  AddRecord({{1, "y"}});
  Show(AllRecordsKey);
  // Each record is cut back to nothing; only the separators between records remain.
  EXPECT_EQ(Copy(true), "\r");
  EXPECT_EQ(Copy(false), "");
}

TEST_F(RecordsAsText, MissingFieldsAreEmptyCellsWhenSkipped) {
  fakes::SetLayoutFields({FieldShown(1, 0), FieldShown(99, 1), FieldShown(2, 2)});
  AddRecord({{1, "here"}, {2, "5"}});
  Show(AllRecordsKey);
  EXPECT_EQ(Copy(true), "here\t\t5");
  ObjectSpecifier spec{};
  spec.file = &file;
  spec.objectClass = kClassTable;
  std::memcpy(spec.layoutKey, file.currentLayoutKey, 4);
  Handle text = nullptr;
  int32_t length = 0;
  uint32_t type = kTypeText;
  ErrorNumber error = -1;
  EXPECT_EQ(GetObjectText(&spec, false, false, false, &type, &text, &length, &error), 103);
  EXPECT_EQ(error, 103);
  EXPECT_EQ(text, nullptr);
}

TEST_F(RecordsAsText, TheListIsRebuiltOnlyWhenTheLayoutsCounterMoves) {
  fakes::SetLayoutFields({FieldShown(1, 0)});
  AddRecord({{1, "v"}, {2, "7"}});
  Show(AllRecordsKey);
  EXPECT_EQ(Copy(true), "v");
  const int opens = fakes::LayoutFieldIteratorOpens();
  fakes::SetLayoutFields({FieldShown(1, 0), FieldShown(2, 1)});
  EXPECT_EQ(Copy(true), "v");  // same counter: the kept list
  EXPECT_EQ(fakes::LayoutFieldIteratorOpens(), opens + 1);  // the file's own list only
  SetLayoutCounter(3);
  EXPECT_EQ(Copy(true), "v\t7");  // the layout changed: its list is made again
  fakes::SetLayoutFields({FieldShown(2, 0)});
  EXPECT_EQ(Copy(true), "v\t7");
  SetLayoutCounter(4);
  EXPECT_EQ(Copy(true), "7");
}

TEST_F(RecordsAsText, ErrorsLeaveTheClipboardEmpty) {
  fakes::SetLayoutFields({FieldShown(1, 0)});
  AddRecord({{1, "secret"}});
  Show(AllRecordsKey);
  struct Case {
    const char* what;
    ErrorNumber expected;
  } const cases[] = {{"no browse privilege", 200}, {"no field index", 2002}, {"no file", 100}};
  for (const Case& c : cases) {
    SetCurrentPrivilegeWord(&file, kFullAccess);
    fakes::SetLayoutFields({FieldShown(1, 0)}, true);
    ForgetLayoutFieldLists(&file);
    FileRecord* target = &file;
    if (c.expected == 200) SetCurrentPrivilegeWord(&file, PrivilegeWord(kFullAccess & ~kPrivilegeBrowse));
    if (c.expected == 2002) fakes::SetLayoutFields({}, false);
    if (c.expected == 100) target = nullptr, CurrentFile = nullptr;
    ASSERT_EQ(ML_PutScrapTEXT("old", 3), 0);
    ErrorNumber e = -1;
    Handle text = nullptr;
    int32_t length = 0;
    e = MakeRecordsSpecifier(target, true, &text, &length);
    EXPECT_EQ(e, c.expected) << c.what;
    CopyRecordsAsText(target, true);
    std::string held = "?";
    if (tb::HostScrapText(&held)) {
      ADD_FAILURE() << c.what << ": the clipboard holds " << held;
    }
  }
  SetCurrentPrivilegeWord(&file, kFullAccess);
  fakes::SetLayoutFields({FieldShown(1, 0)}, true);
  CopyRecordsAsText(&file, true);
  std::string held;
  if (tb::HostScrapText(&held)) {
    EXPECT_EQ(held, "secret");  // natively; under Wine the clipboard test reads it
  }
}

TEST_F(RecordsAsText, ReturnsAndTabsInsideACell) {
  struct Case {
    std::string in, out;
  } const cases[] = {{"a\rb", "a\x0b" "b"}, {"a\tb", "a b"}, {"\r\t\r", "\x0b \x0b"}, {"plain", "plain"}};
  for (const Case& c : cases) {
    std::string text = c.in;
    CleanCellText(reinterpret_cast<unsigned char*>(text.data()), int32_t(text.size()));
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace

namespace {

// Under a display (run by copy_records_clipboard_test.py): the records of the fixture file
// named by TESSORY_COPY_FIXTURE are made and Copy All Records (or Copy of the first, with
// TESSORY_COPY_ONE) puts them on the clipboard, which outside tools then read. The file holds
// one record a line in code page 1252: Name, Amount and the three repetitions of Notes
// separated by 0x1F, repetitions by 0x1E, a return inside a value written as 0x1C.
TEST_F(RecordsAsText, FixtureOnTheClipboard) {
  const char* fixture = std::getenv("TESSORY_COPY_FIXTURE");
  if (fixture == nullptr) GTEST_SKIP() << "run by copy_records_clipboard_test.py";
  FILE* f = std::fopen(fixture, "rb");
  ASSERT_NE(f, nullptr) << fixture;
  std::string all;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
  std::fclose(f);
  fakes::SetLayoutFields({FieldShown(1, 0), FieldShown(2, 1), FieldShown(7, 2, 3)});
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    for (char& c : line)
      if (c == '\x1c') c = '\r';
    MapText(line.data(), int32_t(line.size()), 1);  // the fixture's 1252 to the program's set
    std::vector<std::string> cells;
    size_t p = 0;
    while (true) {
      size_t q = line.find('\x1f', p);
      cells.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    std::vector<std::pair<int, std::string>> values;
    if (cells.size() > 0) values.push_back({1, cells[0]});
    if (cells.size() > 1) values.push_back({2, cells[1]});
    if (cells.size() > 2) {
      int rep = 1;
      size_t a = 0;
      while (rep <= 3) {
        size_t b = cells[2].find('\x1e', a);
        values.push_back({700 + rep, cells[2].substr(a, b == std::string::npos ? std::string::npos : b - a)});
        if (b == std::string::npos) break;
        a = b + 1;
        ++rep;
      }
    }
    AddRecord(values);
  }
  Show(AllRecordsKey);
  CopyRecordsAsText(&file, std::getenv("TESSORY_COPY_ONE") == nullptr);
}

}  // namespace
