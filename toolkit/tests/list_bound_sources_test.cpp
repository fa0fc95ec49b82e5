// Lists bound to an index walk and to a value-list iterator: every row reads the entry of
// its own place whatever the order the rows are read in (from the cached place, back from
// the end, or from the start again), finding rows by index value, and the entries of a
// value list with its "Other..." and "Edit..." rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "file_record.h"
#include "index_walker.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window_fakes.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_support.h"
#include "value_lists.h"

namespace {

std::string Shown(ListHandle list, int32_t row) {
  Str255 text;
  list_detail::DisplayText(list, row, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::vector<unsigned char> P(const std::string& s) {
  std::vector<unsigned char> p(s.size() + 1);
  p[0] = uint8_t(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}

// Rows read in this order reach every kind of step: forwards by one and by many, the last
// third from the end, back by one, and back to earlier rows.
const int32_t kReadingOrder[] = {0, 1, 2, 5, 39, 38, 37, 20, 21, 3, 3, 35, 10, 0, 33, 34, 12, 11};

class ListBoundSources : public toolkit_test::WithResourceLibrary {
 protected:
  void SetUp() override {
    WithResourceLibrary::SetUp();
    ResetFakeListWindow();
    fakes::ResetCatalog();
    file_ = FileRecord{};
    fakes::AddField(&file_, "Anything", std::string{2, 1, 1}, kFieldKindStored, 1);
    Rect bounds{0, 0, 200, 44};  // 3 rows in view
    list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  }
  void TearDown() override {
    ListDispose(&list_);
    for (FileNumber n : numbers_) FreeFileNumber(n);
    if (values_) DisposeHandle(values_);
    fakes::ResetCatalog();
  }
  FileNumber Number() {
    FileNumber n = kNoFileNumber;
    NewFileNumber(&n);
    numbers_.push_back(n);
    return n;
  }
  // An index of values "v00".."v39" (each with one whole-value entry) and a walker on it.
  void MakeIndex(int count) {
    FileNumber level = Number(), entries = Number();
    DbGetOrPutPtr(file_.settingsStore, P(std::string{char(9), char(9)}).data(), level);
    for (int i = 0; i < count; ++i) {
      char v[8];
      std::snprintf(v, sizeof v, "%cv%02d", 1, i);
      DbGetOrPutPtr(level, P(v).data(), entries);
      DbPutData(entries, P(v + 1).data(), "V", 1);
    }
    walker_.cursor = Number();
    DbCopyPtr(level, walker_.cursor);
    walker_.entryCursor = Number();
    walker_.wholeValues = 1;
    walker_.mark = kNoFileNumber;
    walker_.store = file_.settingsStore;
  }
  // An index whose values are the words' sort keys (capitals), each with one entry: the
  // word as written.
  void MakeWordIndex(const std::vector<std::string>& words) {
    FileNumber level = Number(), entries = Number();
    DbGetOrPutPtr(file_.settingsStore, P(std::string{char(9), char(8)}).data(), level);
    for (const std::string& w : words) {
      std::string key = w;
      for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
      DbGetOrPutPtr(level, P(key).data(), entries);
      DbPutData(entries, P(w).data(), "V", 1);
    }
    walker_.cursor = Number();
    DbCopyPtr(level, walker_.cursor);
    walker_.entryCursor = Number();
    walker_.wholeValues = 1;
    walker_.mark = kNoFileNumber;
    walker_.store = file_.settingsStore;
  }
  FileRecord file_{};
  ListHandle list_ = nullptr;
  std::vector<FileNumber> numbers_;
  IndexWalkerRecord walker_{};
  Handle values_ = nullptr;
};

TEST_F(ListBoundSources, AnIndexWalkShowsEachRowsIndexValueInAnyOrderOfReading) {
  MakeIndex(40);
  ASSERT_TRUE(ListBindIndexWalker(list_, &file_, &walker_, nullptr, 4));
  ASSERT_TRUE(ListAddRows(list_, -1, 40));
  EXPECT_TRUE(ListHasOption(list_, kListStoredSource));
  EXPECT_FALSE(ListHasOption(list_, kListKeepsRows));
  EXPECT_EQ(ListPtr(list_)->sorted, 0) << "only text walks are sorted";
  for (int32_t row : kReadingOrder) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "v%02d", row);
    EXPECT_EQ(Shown(list_, row), expected) << row;
  }
  EXPECT_EQ(Shown(list_, 40), "") << "no row past the index";
}

TEST_F(ListBoundSources, AnIndexWalkFindsRowsByIndexValueAndKeepsItsPlace) {
  MakeIndex(40);
  ASSERT_TRUE(ListBindIndexWalker(list_, &file_, &walker_, nullptr, 2));
  ASSERT_TRUE(ListAddRows(list_, -1, 40));
  EXPECT_EQ(Shown(list_, 7), "v07");
  EXPECT_EQ(ListFindRow(list_, P("\x01v23").data()), 23);
  EXPECT_EQ(ListFindRow(list_, P("\x01v99").data()), -1);
  EXPECT_EQ(Shown(list_, 8), "v08") << "finding left the walk where it was";
  ListSelectRow(list_, 30, true);
  int32_t row = -1;
  Str255 key;
  ASSERT_TRUE(ListGetSelectedText(list_, &row, key));
  EXPECT_EQ(row, 30);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key + 1), key[0]), "\x01v30");
  EXPECT_EQ(Shown(list_, 9), "v09");
}

TEST_F(ListBoundSources, ATextWalkIsSortedAndTakesOnlyItsOwnOptions) {
  MakeIndex(3);
  ListSetAdd(ListPtr(list_)->options, kListKeepsRows);
  ListSetAdd(ListPtr(list_)->options, kListCheckColumn);
  ASSERT_TRUE(ListBindIndexWalker(list_, &file_, &walker_, P("").data(), 1));
  EXPECT_EQ(ListPtr(list_)->sorted, 1);
  uint8_t only9[3] = {};
  ListSetAdd(only9, kListStoredSource);
  EXPECT_EQ(std::memcmp(ListPtr(list_)->options, only9, 3), 0);
  EXPECT_FALSE(ListBindIndexWalker(list_, &file_, &walker_, nullptr, 5)) << "walk types are 1 to 4";
  EXPECT_FALSE(ListBindIndexWalker(list_, &file_, nullptr, nullptr, 1));
}

TEST_F(ListBoundSources, AValueListShowsItsItemsThenOtherAndEdit) {
  std::string text;
  for (int i = 0; i < 38; ++i) text += "item" + std::to_string(100 + i) + "\r";
  ASSERT_EQ(PtrToHand(text.data(), &values_, Size(text.size())), noErr);
  ValueListIteratorRecord it{};
  it.valuesText = values_;
  it.lineStart = -1;
  it.offerOther = it.offerEdit = 1;
  ASSERT_TRUE(ListBindValueList(list_, &file_, &it));
  uint8_t expectedOptions[3] = {};
  for (int e : {kListHeaderRows, kListKeepsRows, kListSeparatorRows, kListValueListSource})
    ListSetAdd(expectedOptions, e);
  EXPECT_EQ(std::memcmp(ListPtr(list_)->options, expectedOptions, 3), 0);
  EXPECT_EQ(ListPtr(list_)->sorted, 0) << "custom values keep the order typed";
  ASSERT_TRUE(ListAddRows(list_, -1, 40));
  Str255 other, edit;
  ListGetValueListEntry(list_, 38, nullptr, nullptr, other, nullptr, nullptr);
  ListGetValueListEntry(list_, 39, nullptr, nullptr, edit, nullptr, nullptr);
  ASSERT_GT(other[0], 0);
  ASSERT_GT(edit[0], 0);
  for (int32_t row : kReadingOrder) {
    std::string expected = row < 38 ? "item" + std::to_string(100 + row)
                           : row == 38 ? std::string(reinterpret_cast<char*>(other + 1), other[0])
                                       : std::string(reinterpret_cast<char*>(edit + 1), edit[0]);
    EXPECT_EQ(Shown(list_, row), expected) << row;
  }
  Str255 value, key, display;
  Boolean isOther = 0, isEdit = 0;
  ASSERT_TRUE(ListGetValueListEntry(list_, 39, value, key, display, &isOther, &isEdit));
  EXPECT_TRUE(isEdit);
  EXPECT_FALSE(isOther);
  ASSERT_TRUE(ListGetValueListEntry(list_, 38, value, key, display, &isOther, &isEdit));
  EXPECT_TRUE(isOther);
  ASSERT_TRUE(ListGetValueListEntry(list_, 4, value, key, display, &isOther, &isEdit));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value + 1), value[0]), "item104");
  EXPECT_FALSE(isOther || isEdit);
  EXPECT_FALSE(ListGetValueListEntry(list_, 40, value, key, display, &isOther, &isEdit));
  // With stored rows in use elsewhere, a value list still has no stored level to read.
  Rect bounds{0, 0, 200, 44};
  ListHandle stored = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  ASSERT_TRUE(ListSetStoredSource(stored, &file_, file_.settingsStore, kNoFileNumber, 0));
  ListDispose(&stored);
  EXPECT_EQ(ListFindRow(list_, P("item104").data()), -1);
  ListGetStoredRowValue(list_, 4, value);
  EXPECT_EQ(value[0], 0);
  EXPECT_FALSE(ListGetValueListEntry(list_, -1, value, key, display, &isOther, &isEdit));
}

// Typed text in a list of a value list from a field is found by halving over the entries'
// sort keys: the row is where the typed text, as a key, would be inserted in the keys
// (std::lower_bound over them), never "Other..." after them; the case typed does not count.
TEST_F(ListBoundSources, AValueListFromAFieldIsSearchedByHalvingOverItsSortKeys) {
  const std::vector<std::string> words = {
      "apple", "Apricot", "banana", "Blueberry", "cherry", "Coconut", "date", "Elderberry",
      "fig", "grape", "Guava", "Kiwi", "lemon", "Lime", "mango", "Melon", "nectarine",
      "Orange", "papaya", "Peach", "pear", "Plum", "quince", "Raspberry", "strawberry",
      "Tangerine", "ugli", "Watermelon", "yam", "Zucchini"};
  MakeWordIndex(words);
  ValueListIteratorRecord it{};
  it.definition.flags = kValuesFromField;
  it.walker = &walker_;
  it.lineStart = -1;
  it.offerOther = 1;
  ASSERT_TRUE(ListBindValueList(list_, &file_, &it));
  EXPECT_EQ(ListPtr(list_)->sorted, 1);
  int32_t rows = int32_t(words.size()) + 1;  // and "Other..."
  ASSERT_TRUE(ListAddRows(list_, -1, rows));
  std::vector<std::string> keys;
  for (const std::string& w : words) {
    std::string k = w;
    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
    keys.push_back(k);
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(Shown(list_, 3), "Blueberry") << "the rows show the entries as written";
  for (const char* typed : {"a", "AP", "apr", "b", "bz", "c", "coc", "Grape", "gu", "h", "LIM",
                            "me", "ne", "o", "pe", "peac", "pl", "r", "s", "t", "wa", "y", "z",
                            "zz", "zucchinis", "0", "ba"}) {
    std::string key = typed;
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    int32_t expected = int32_t(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    if (expected > int32_t(keys.size()) - 1) expected = int32_t(keys.size()) - 1;
    int32_t count = int32_t(std::strlen(typed));
    EXPECT_TRUE(ListTypeSelect(list_, reinterpret_cast<const unsigned char*>(typed), &count, false));
    EXPECT_EQ(count, expected) << typed;
    EXPECT_EQ(ListPtr(list_)->selectedRow, expected) << typed;
  }
  // A list showing a second field while walking the first is searched by prefix.
  it.definition.flags = kValuesFromField | kShowSecondField | kWalkFirstField;
  ListSelectRow(list_, 0, false);
  int32_t count = 2;
  EXPECT_TRUE(ListTypeSelect(list_, reinterpret_cast<const unsigned char*>("Gu"), &count, false));
  EXPECT_EQ(count, 10) << "the first row shown as beginning with Gu";
  count = 2;
  EXPECT_FALSE(ListTypeSelect(list_, reinterpret_cast<const unsigned char*>("GU"), &count, false))
      << "by prefix, the case counts";
}

}  // namespace
