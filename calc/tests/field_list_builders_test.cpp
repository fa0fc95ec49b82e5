// Field lists and stored-definition lists natively, over test files with the real catalog's
// indexes and the real engine: the four field orders of 40 fields against orders worked
// out here from the same definitions, selection, sort order rows and the password rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "container_values.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "field_list_builders.h"
#include "file_record.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window_fakes.h"
#include "password_records.h"
#include "sort_orders.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_support.h"

namespace {

// Builds field, sort order, named definition and password lists over fake catalog stores and
// compares their rows with orders worked out from one table of 40 fields. DefineAll puts the table
// into file_ under keys numbered by table position from 1, and the tests then call the list
// builders. Rows reads field numbers back out of the row texts, while Shown goes through the row
// source to the name on display. The field list takes its order from file_.fieldView, so a test
// sets that before a fill. The fixture owns both list handles and disposes of them after the test.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// The bytes are the length 2, then 1 and n, so U(Key(12)) can be passed wherever a length-prefixed
// key is expected.
std::string Key(int n) { return std::string{2, 1, char(n)}; }
// Copies exactly t[0] characters after the length byte, so a zero byte inside a key does not end
// the text.
std::string Text(ConstStr255Param t) { return std::string(reinterpret_cast<const char*>(t + 1), t[0]); }

struct FieldSpec {
  const char* name;
  uint8_t kind;
  uint8_t type;
};

// 40 fields: names of mixed case and length, every kind and data type.
const FieldSpec kFields[40] = {
    {"Invoice Number", kFieldKindStored, 2}, {"customer", kFieldKindStored, 1},
    {"Date Issued", kFieldKindStored, 3}, {"Due", kFieldKindStored, 3},
    {"Amount", kFieldKindStored, 2}, {"Tax", kFieldKindStoredCalculation, 2},
    {"Total", kFieldKindUnstoredCalculation, 2}, {"Grand Total", kFieldKindSummary, 2},
    {"Logo", kFieldKindStored, 5}, {"Company Name", kFieldKindGlobal, 1},
    {"Street", kFieldKindStored, 1}, {"City", kFieldKindStored, 1},
    {"Zip", kFieldKindStored, 1}, {"country", kFieldKindStored, 1},
    {"Phone", kFieldKindStored, 1}, {"Start Time", kFieldKindStored, 4},
    {"End Time", kFieldKindStored, 4}, {"Hours", kFieldKindStoredCalculation, 2},
    {"Rate", kFieldKindGlobal, 2}, {"Average Rate", kFieldKindSummary, 2},
    {"Notes", kFieldKindStored, 1}, {"Photo", kFieldKindStored, 5},
    {"Paid", kFieldKindStored, 2}, {"balance", kFieldKindUnstoredCalculation, 2},
    {"Count of Invoices", kFieldKindSummary, 2}, {"Region", kFieldKindStored, 1},
    {"Agent", kFieldKindStored, 1}, {"Commission", kFieldKindStoredCalculation, 2},
    {"Currency", kFieldKindGlobal, 1}, {"Created", kFieldKindStored, 3},
    {"Modified", kFieldKindStored, 3}, {"Created By", kFieldKindStored, 1},
    {"Email", kFieldKindStored, 1}, {"Fax", kFieldKindStored, 1},
    {"Discount", kFieldKindStored, 2}, {"Net", kFieldKindStoredCalculation, 2},
    {"Weight", kFieldKindStored, 2}, {"Shipped At", kFieldKindStored, 4},
    {"Carrier", kFieldKindStored, 1}, {"A", kFieldKindStored, 1},
};

// The group the type view puts a field in: stored fields by data type, then calculations,
// summaries and globals.
int TypeGroup(const FieldSpec& f) {
  switch (f.kind) {
    // The data type serves as the group number, 1 to 5 in this table, which is why the other kinds
    // start at 6.
    case kFieldKindStored: return f.type;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation: return 6;
    case kFieldKindSummary: return 7;
    default: return 8;
  }
}

std::string Folded(const char* name) {
  std::string s(name);
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char above 127 could give.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class FieldListBuilders : public toolkit_test::WithResourceLibrary {
 protected:
  void SetUp() override {
    WithResourceLibrary::SetUp();
    ResetFakeListWindow();
    fakes::ResetCatalog();
    file_ = FileRecord{};
  }
  // Only the sort order test sets second_, so in the others ListDispose is handed the address of a
  // null handle.
  void TearDown() override {
    ListDispose(&list_);
    ListDispose(&second_);
    fakes::ResetCatalog();
  }
  // The fields with the catalog's own order list, type index and count.
  void DefineAll() {
    for (int i = 0; i < 40; ++i) {
      fakes::AddField(&file_, kFields[i].name, Key(i + 1), kFields[i].kind, kFields[i].type);
      // This call gets only the key, so the definition has to be stored first for its name and
      // type to be found.
      UpdateFieldIndexes(true, U(Key(i + 1)), &file_);
      // The stored count is kept apart from the definitions and changes by the amount given, so
      // each added field has to be counted here.
      AdjustFieldCount(file_.settingsStore, 1);
    }
  }
  // A row's text is its field's key, not its name: the bytes 2, 1, 12 give field 12.
  std::vector<int> Rows(ListHandle list) {
    std::vector<int> out;
    for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
      Str255 t;
      ListGetRowText(list, row, t);
      // A text of any other length becomes -1, so an empty or foreign row shows up as a mismatch
      // instead of a leftover byte being read from t.
      out.push_back(t[0] == 2 ? t[2] : -1);
    }
    return out;
  }
  // For City the cell holds the length 4 in t[1] and the letters from t[2]. With several columns
  // the same read gives just the first cell.
  std::string Shown(ListHandle list, int32_t row) {
    Str255 t;
    list_detail::DisplayText(list, row, t);
    // The name cell of a one-cell row: length byte, then the name.
    return t[0] > 0 ? std::string(reinterpret_cast<const char*>(t + 2), t[1]) : "";
  }
  FileRecord file_{};
  ListHandle list_ = nullptr;
  ListHandle second_ = nullptr;
};

TEST_F(FieldListBuilders, FortyFieldsInEachFieldView) {
  DefineAll();
  // A custom order of our own: every seventh field first, then the rest backwards.
  std::vector<int> custom;
  // The result is 7, 14, 21, 28, 35, then 40, 39, 38, 37, 36, 34 and so on down to 1: 40 entries
  // with each field once.
  for (int i = 7; i <= 40; i += 7) custom.push_back(i);
  for (int i = 40; i >= 1; --i)
    if (i % 7 != 0) custom.push_back(i);
  {
    catalog::ScopedNumber order;
    // The custom view finds its order in this level, as entries from position to field key. The
    // block ends the life of order before the list is built.
    catalog::GetOrMakeKindLevel(file_.settingsStore, 3, 3, order.n);
    unsigned char key[8];
    for (size_t n = 0; n < custom.size(); ++n) {
      // Positions are counted from 1, so n = 0 is stored under the word key 1.
      MakeWordKeyOf(int16_t(n + 1), key);
      DbPut(order.n, key, U(Key(custom[n])));
    }
  }
  std::vector<int> creation(40), byName(40), byType(40);
  for (int i = 0; i < 40; ++i) creation[i] = byName[i] = byType[i] = i + 1;
  // The name index orders folded names as engine keys: a length byte, then the characters.
  std::sort(byName.begin(), byName.end(), [](int a, int b) {
    // Length decides before spelling: A comes first, then Due, Fax, Net, Tax and Zip, and the 17
    // characters of Count of Invoices come last. No two folded names are equal, so an unstable
    // sort still gives one definite order.
    std::string x = Folded(kFields[a - 1].name), y = Folded(kFields[b - 1].name);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  // The stable sort keeps creation order inside a group, so among stored fields of type 1 customer
  // (2) precedes Street (11) and City (12).
  std::stable_sort(byType.begin(), byType.end(), [](int a, int b) {
    return TypeGroup(kFields[a - 1]) < TypeGroup(kFields[b - 1]);
  });
  const unsigned char none[1] = {0};
  ASSERT_TRUE(NewFieldList(&file_, nullptr, 6, none, nullptr, &list_));
  const struct {
    uint8_t view;
    const std::vector<int>* expected;
  } cases[] = {{kFieldViewCreation, &creation}, {kFieldViewByName, &byName},
               {kFieldViewByType, &byType}, {kFieldViewCustom, &custom}};
  // One list is refilled for all four views. Comparing whole vectors also catches rows left over
  // from the previous fill.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.view));
    // The fill function has no view argument and reads it from the file record, so this has to
    // come first.
    file_.fieldView = c.view;
    FillFieldDefinitionList(&file_, list_);
    EXPECT_EQ(Rows(list_), *c.expected);
  }
  // The rows show the fields' names through the row source.
  file_.fieldView = kFieldViewByName;
  FillFieldDefinitionList(&file_, list_);
  EXPECT_EQ(Shown(list_, 0), "A");
  EXPECT_EQ(Shown(list_, 39), "Count of Invoices");
}

TEST_F(FieldListBuilders, TheFieldDefinitionListHasThreeColumnsOverTheFieldDefinitions) {
  DefineAll();
  Rect bounds{10, 10, 200, 400};
  // Without a file the builder refuses and leaves the handle null, so the same variable can be
  // used for the real call.
  EXPECT_FALSE(NewFieldDefinitionList(nullptr, nullptr, bounds, 7, 4, 150, 260, &list_));
  EXPECT_EQ(list_, nullptr);
  ASSERT_TRUE(NewFieldDefinitionList(&file_, nullptr, bounds, 7, 4, 150, 260, &list_));
  // Three text columns: from 4 to 150, from 150 to 260, and from 260 the last, 1500 wide.
  Str255 columns{};
  // The last two arguments are start and width, so the column from 4 to 150 is given as 4 and 146,
  // and the next as 150 and 110.
  AppendListColumn(columns, false, 4, 146);
  AppendListColumn(columns, false, 150, 110);
  AppendListColumn(columns, false, 260, 1500);
  Handle spec = ListPtr(list_)->columnSpec;
  ASSERT_NE(spec, nullptr);
  // The specification is length-prefixed, so its handle holds one byte more than columns[0], and
  // the comparison below covers that length byte too.
  ASSERT_EQ(GetHandleSize(spec), columns[0] + 1);
  EXPECT_EQ(std::memcmp(*spec, columns, size_t(columns[0]) + 1), 0);
  // rowSource is a handle, so one dereference reaches the record. The pointer is used for the next
  // two checks and not kept across the fills.
  auto* source = reinterpret_cast<ListRowSource*>(*ListPtr(list_)->rowSource);
  EXPECT_EQ(source->rowKind, kRowKindFieldTable);
  EXPECT_EQ(source->file, &file_);
  // Filled in the file's field view, each row showing its field's name first.
  file_.fieldView = kFieldViewByName;
  FillFieldDefinitionList(&file_, list_);
  ASSERT_EQ(ListPtr(list_)->rowCount, 40);
  EXPECT_EQ(Shown(list_, 0), "A");
  file_.fieldView = kFieldViewCreation;
  FillFieldDefinitionList(&file_, list_);
  EXPECT_EQ(Shown(list_, 0), "Invoice Number");
  EXPECT_EQ(Shown(list_, 39), "A");
}

TEST_F(FieldListBuilders, AStoredCountAboveTheFieldsFoundLeavesNoEmptyRows) {
  DefineAll();
  // The stored count becomes 45 while only 40 definitions exist. A list sized by the count alone
  // would end in five rows without a field.
  AdjustFieldCount(file_.settingsStore, 5);
  const unsigned char none[1] = {0};
  ASSERT_TRUE(NewFieldList(&file_, nullptr, 6, none, nullptr, &list_));
  EXPECT_EQ(ListPtr(list_)->rowCount, 40);
}

TEST_F(FieldListBuilders, TheFieldToSelectIsSelectedWhenListed) {
  DefineAll();
  const unsigned char none[1] = {0};
  // Key 12 belongs to City, and 77 lies beyond the 40 keys defined.
  const std::string city = Key(12), missing = Key(77);
  ASSERT_TRUE(NewFieldList(&file_, nullptr, 6, none, U(city), &list_));
  int32_t row = -1;
  ASSERT_TRUE(ListGetSelection(list_, &row));
  // Rows count from 0 and keys from 1, so in creation order the field with key 12 stands in row
  // 11.
  EXPECT_EQ(row, 11);
  EXPECT_EQ(Shown(list_, row), "City");
  // The same list is loaded again while City is still selected, so the old selection must not
  // survive the reload.
  LoadFieldList(&file_, none, U(missing), list_);
  EXPECT_FALSE(ListGetSelection(list_, &row)) << "a field not in the list selects nothing";
  // A relationship that leads nowhere: an empty list, still usable.
  const std::string nowhere = Key(9);
  LoadFieldList(&file_, U(nowhere), nullptr, list_);
  EXPECT_EQ(ListPtr(list_)->rowCount, 0);
}

TEST_F(FieldListBuilders, ThisFileShownAsRelatedGetsTheColons) {
  fakes::AddField(&file_, "Name", Key(1), kFieldKindStored, 1);
  UpdateFieldIndexes(true, U(Key(1)), &file_);
  AdjustFieldCount(file_.settingsStore, 1);
  // The fourth argument is a null pointer here, where the other tests pass a key, and this is what
  // puts the colons before the file's own field names.
  ASSERT_TRUE(NewFieldList(&file_, nullptr, 6, nullptr, nullptr, &list_));
  Str255 t;
  list_detail::DisplayText(list_, 0, t);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 2), t[1]), "::Name");
}

TEST_F(FieldListBuilders, SortOrderRowsPutSummaryEntriesLast) {
  DefineAll();
  catalog::ScopedNumber order;
  unsigned char key[8];
  MakeKindKey(key, 10);
  // The call makes the level if it is absent and sets order.n, under which the entries are then
  // stored by position.
  DbGetOrPutPtr(file_.settingsWriteStore, key, order.n);
  // Entries 1..4: Amount descending, Grand Total (summary), City ascending, Tax custom.
  const struct {
    int field;
    uint8_t flags;
  } entries[] = {{5, kSortDescending}, {8, kSortAscending | kSortSummaryEntry},
                 {12, kSortAscending}, {6, kSortCustomOrder}};
  for (int n = 0; n < 4; ++n) {
    // An entry is 14 bytes: 0, the flags, the field key with its length byte, then zeros. Amount
    // gives 0, kSortDescending, 2, 1, 5 and nine zeros.
    uint8_t data[14] = {0, entries[n].flags};
    std::memcpy(data + 2, Key(entries[n].field).data(), 3);
    MakeWordKeyOf(int16_t(n + 1), key);
    // The length is passed explicitly because the data starts with 0 and is not a length-prefixed
    // string, unlike the values given to DbPut.
    ASSERT_TRUE(DbPutData(order.n, key, data, 14));
  }
  int32_t summaries = -1;
  // One call makes both lists: second_ receives the file's fields, list_ the sort order, and
  // summaries the number of summary entries.
  ASSERT_TRUE(NewSortOrderList(&file_, nullptr, order.n, 6, 7, &second_, &list_, &summaries));
  EXPECT_EQ(summaries, 1);
  ASSERT_EQ(ListPtr(list_)->rowCount, 4);
  const struct {
    int entry;
    // The image follows the flags: 0 ascending, 1 descending, 2 custom order, 3 summary. Grand
    // Total is also ascending, so the summary flag wins over the direction.
    uint8_t image;
    const char* name;
    int noMove;
  } rows[] = {{1, 1, "Amount", 0}, {3, 0, "City", 0}, {4, 2, "Tax", 0}, {2, 3, "Grand Total", 1}};
  for (int32_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    Str255 t;
    ListGetRowText(list_, row, t);
    unsigned char expectedKey[8];
    MakeWordKeyOf(int16_t(rows[row].entry), expectedKey);
    // The row text is the key of the stored entry, not of the field, so Grand Total in row 3 still
    // refers to entry 2.
    EXPECT_EQ(Text(t), Text(expectedKey));
    EXPECT_EQ(ListGetRowFlag(list_, row, kRowFlagNoMove), rows[row].noMove);
    list_detail::DisplayText(list_, row, t);
    // The cells read below need at least five bytes: the marker 255, two bytes of icon number, the
    // image and the length of the name.
    ASSERT_GE(t[0], 5);
    EXPECT_EQ(t[1], 255) << "the icon cell first";
    // The icon number is stored high byte first: 2 * 256 + 48 = 560.
    EXPECT_EQ(t[2] << 8 | t[3], 560);
    EXPECT_EQ(t[4], rows[row].image);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 6), t[5]), rows[row].name);
  }
  EXPECT_EQ(ListPtr(second_)->rowCount, 40) << "the field list of the file itself";
}

TEST_F(FieldListBuilders, NamedDefinitionsInTheOrderOfTheItemList) {
  DefineAll();
  ASSERT_TRUE(EnsureDefinitionClasses(&file_));
  FileNumber items = kNoFileNumber, names = kNoFileNumber;
  ASSERT_TRUE(OpenDefinitionList(&file_, kValueListClass, true, &items));
  ASSERT_TRUE(OpenDefinitionNameIndex(&file_, kValueListClass, true, &names));
  // Positions 0..3 name items whose keys are not in that order; one has lost its name.
  const struct {
    int position;
    // A length byte of 1 and a letter. The literals are split because A to D are hex digits, and
    // \x01C in one piece would be read as a single escape.
    const char* key;
    const char* name;
  } stored[] = {{2, "\x01" "C", "Sizes"}, {0, "\x01" "B", "Colours"}, {3, "\x01" "D", nullptr},
                {1, "\x01" "A", "Weekdays"}};
  for (const auto& e : stored) {
    // Two stores work together: items leads from position to item key, names from item key to
    // name. The entries go in out of order, so the rows can only be right if they follow the
    // positions.
    ASSERT_TRUE(DbPutLongKeyed(items, e.position, U(e.key)));
    if (e.name) {
      Str255 name;
      name[0] = uint8_t(std::strlen(e.name));
      std::memcpy(name + 1, e.name, name[0]);
      DbPut(names, U(e.key), name);
    }
  }
  // A plain FileNumber is released by hand, unlike a ScopedNumber, and both are given up before
  // the list is built.
  FreeFileNumber(items);
  FreeFileNumber(names);
  ASSERT_TRUE(NewNamedDefinitionList(&file_, nullptr, 7, &list_, kValueListClass));
  ASSERT_EQ(ListPtr(list_)->rowCount, 4);
  // By position the keys run B, A, C, D, which is neither alphabetical nor the order of storing. D
  // has no entry in names and shows the substitute text.
  const char* keys[] = {"B", "A", "C", "D"};
  const char* shown[] = {"Colours", "Weekdays", "Sizes", "<Item Missing>"};
  for (int32_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    Str255 t;
    ListGetRowText(list_, row, t);
    EXPECT_EQ(Text(t), keys[row]);
    EXPECT_EQ(Shown(list_, row), shown[row]);
  }
}

TEST_F(FieldListBuilders, PasswordListsNeedFullAccess) {
  DefineAll();
  catalog::ScopedNumber level;
  catalog::GetOrMakeKindLevel(file_.settingsStore, 3, 5, level.n);
  const struct {
    // The middle case lacks only kPrivilegeEntireFile, so holding part of full access must not be
    // enough.
    PrivilegeWord word;
    bool made;
  } cases[] = {{0, false}, {kFullAccess & ~kPrivilegeEntireFile, false}, {kFullAccess, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    SetCurrentPrivilegeWord(&file_, c.word);
    EXPECT_EQ(bool(NewStoredList(nullptr, &file_, level.n, uint8_t(kRowKindPasswords), 6, nullptr,
                                 true, -1, &list_)),
              c.made);
    EXPECT_EQ(list_ != nullptr, c.made);
    if (list_) {
      EXPECT_EQ(ListPtr(list_)->rowCount, 40) << "the records were counted";
    }
    // TearDown disposes of list_ again, so this relies on ListDispose clearing the handle through
    // its address.
    ListDispose(&list_);
  }
}

}  // namespace

TEST_F(FieldListBuilders, ACustomOrderIsStoredFromTheRowsAndDifferencesFromAViewAreSeen) {
  DefineAll();
  const unsigned char none[1] = {0};
  ASSERT_TRUE(NewFieldList(&file_, nullptr, 6, none, nullptr, &list_));
  for (uint8_t view : {kFieldViewByName, kFieldViewByType}) {
    SCOPED_TRACE(int(view));
    file_.fieldView = view;
    FillFieldDefinitionList(&file_, list_);
    EXPECT_FALSE(FieldListOrderDiffers(list_, &file_, view));
    // Two rows exchanged, as a drag in the list leaves them.
    Str255 first, second;
    // Both rows are read before either is written, otherwise the first write would destroy the
    // text that row 4 needs.
    ListGetRowText(list_, 3, first);
    ListGetRowText(list_, 4, second);
    ListSetRowText(list_, 3, second);
    ListSetRowText(list_, 4, first);
    EXPECT_TRUE(FieldListOrderDiffers(list_, &file_, view));
    // One row fewer than the view lists.
    FillFieldDefinitionList(&file_, list_);
    // The refill has undone the exchange, so the 39 rows left agree with the view and only the row
    // count can reveal the difference.
    ListDeleteRows(list_, 39, 1);
    EXPECT_TRUE(FieldListOrderDiffers(list_, &file_, view));
  }
  // The list is still in type order with its last row deleted, yet the answer is false: this list
  // is not reported as differing from the creation view.
  EXPECT_FALSE(FieldListOrderDiffers(list_, &file_, kFieldViewCreation));

  // Stored entries beyond the rows stay.
  {
    catalog::ScopedNumber order;
    catalog::GetOrMakeKindLevel(file_.settingsStore, 3, 3, order.n);
    unsigned char key[8];
    // All 45 entries name field 1. Storing 40 rows has to overwrite positions 1 to 40 and leave 41
    // to 45 alone.
    for (int n = 1; n <= 45; ++n) {
      MakeWordKeyOf(int16_t(n), key);
      DbPut(order.n, key, U(Key(1)));
    }
  }
  file_.fieldView = kFieldViewByName;
  FillFieldDefinitionList(&file_, list_);
  std::vector<int> byName = Rows(list_);
  StoreCustomFieldOrder(list_, file_.settingsStore);
  file_.fieldView = kFieldViewCustom;
  FillFieldDefinitionList(&file_, list_);
  // Entries 41 to 45 still name field 1, which is already listed, and they add no rows.
  EXPECT_EQ(Rows(list_), byName);
  catalog::ScopedNumber order;
  // This only looks the level up and does not create it, so it must already be there.
  ASSERT_TRUE(catalog::FindKindLevel(file_.settingsStore, 3, 3, order.n));
  unsigned char key[8], value[256];
  MakeWordKeyOf(45, key);
  ASSERT_TRUE(DbGet(order.n, key, value));
  // The length byte is compared too: value[0] + 1 is 3 bytes, namely 2, 1, 1.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value), value[0] + 1), Key(1));
}
