// Value lists: the iterator's steps over items and the extra entries, a custom list from a
// real word list, a list from a field's index, and definitions that are damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "container_values.h"
#include "formatted_file.h"
#include "intl_formats.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "tb_memory.h"
#include "test_resources.h"
#include "value_lists.h"

namespace {

using recordtest::Records;

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

class ValueLists : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    ASSERT_TRUE(UseTestStringLists());
  }
  // Stores a value list (VDEF with flags in file order, and LIST); its item key.
  std::string Define(uint16_t flags, const std::string& firstField, const std::string& values,
                     int definitionSize = 40, const std::string& secondField = "") {
    ValueListDefinition d{};
    d.flags = flags;
    SwapValueListFlags(&d);
    std::memcpy(d.firstField, firstField.data(), std::min<size_t>(firstField.size(), 16));
    std::memcpy(d.secondField, secondField.data(), std::min<size_t>(secondField.size(), 16));
    std::string vdef(reinterpret_cast<char*>(&d), sizeof d);
    vdef.resize(size_t(definitionSize), '\0');
    ContainerValue v;
    ClearContainerValue(&v);
    Handle a = nullptr, b = nullptr;
    PtrToHand(vdef.data(), &a, Size(vdef.size()));
    PtrToHand(values.data(), &b, Size(values.size()));
    EXPECT_TRUE(AddContainerPart(&v, "VDEF", a, false));
    EXPECT_TRUE(AddContainerPart(&v, "LIST", b, false));
    FinishContainerHeader(&v);
    unsigned char key[8] = {};
    EXPECT_TRUE(StoreMultiPart(&file, kValueListClass, key, &v, true, true, true));
    DisposeContainerParts(&v);
    return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  }
  ValueListIterator Open(const std::string& key, bool other = true, bool edit = true) {
    ValueListIterator it = nullptr;
    EXPECT_EQ(OpenValueListIterator(&file, &file, recordtest::U(key), &it, nullptr, other, edit, false), 0);
    return it;
  }
  // The definition's key of field n of this file.
  static std::string FieldRefKeyOf(int n) {
    Str255 key;
    MakeFieldRefKey(recordtest::U(std::string(1, '\0')), recordtest::U(recordtest::FieldKey(n)), 1, key);
    return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  }
  // Every item of a list as "value|display", in order.
  std::vector<std::string> Items(const std::string& key) {
    ValueListIterator it = Open(key, false, false);
    std::vector<std::string> items;
    if (it == nullptr) return items;
    Str255 value, display;
    while (StepValueListIterator(it, 1, value, nullptr, display, nullptr, nullptr))
      items.push_back(Text(value) + "|" + Text(display));
    // A step of 0 gives the current item again, the companion read anew.
    if (!items.empty() && StepValueListIterator(it, -1, nullptr, nullptr, nullptr, nullptr, nullptr) &&
        StepValueListIterator(it, 0, value, nullptr, display, nullptr, nullptr)) {
      EXPECT_EQ(Text(value) + "|" + Text(display), items.back());
    }
    CloseValueListIterator(&it);
    return items;
  }
  // One step: the value, or "<Other>", "<Edit>", or "<none>" when the step failed.
  std::string Step(ValueListIterator it, int32_t count) {
    Str255 value, key;
    Boolean isOther = false, isEdit = false;
    if (!StepValueListIterator(it, count, value, key, nullptr, &isOther, &isEdit)) return "<none>";
    if (isOther) return "<Other>";
    if (isEdit) return "<Edit>";
    return Text(value);
  }
};

TEST_F(ValueLists, StepsOverTheItemsAndTheExtraEntries) {
  std::string key = Define(0, "", "Red\rGreen\rBlue");
  ValueListIterator it = Open(key);
  ASSERT_NE(it, nullptr);
  // A step of 0 right after open: true, empty.
  EXPECT_EQ(Step(it, 0), "");
  const struct {
    int32_t count;
    const char* lands;
  } steps[] = {
      {1, "Red"},       {1, "Green"},     {0, "Green"},    {1, "Blue"},  {1, "<Other>"},
      {1, "<Edit>"},    {1, "<none>"},         {-1, "<Edit>"},  {-1, "<Other>"}, {-1, "Blue"},
      {-2, "Red"},      {-1, "<none>"},        {3, "Blue"},     {2, "<Edit>"}, {-1, "<Other>"},
      {-3, "Red"},      {5, "<none>"},
  };
  for (const auto& s : steps) EXPECT_EQ(Step(it, s.count), s.lands) << "step " << s.count;
  // From past the end: -1 Edit, -2 Other, -3 the last item.
  for (const auto& [count, lands] : std::vector<std::pair<int32_t, std::string>>{
           {-1, "<Edit>"}, {-2, "<Other>"}, {-3, "Blue"}}) {
    ValueListIteratorToEnd(it);
    EXPECT_EQ(Step(it, count), lands) << "from the end " << count;
  }
  RewindValueListIterator(it);
  EXPECT_EQ(Step(it, 1), "Red");
  // The extra entries' keys sort after every item.
  Str255 value, entryKey;
  ValueListIteratorToEnd(it);
  ASSERT_TRUE(StepValueListIterator(it, -2, value, entryKey, nullptr, nullptr, nullptr));
  EXPECT_EQ(Text(entryKey), std::string("\xFF\xFE", 2));
  CloseValueListIterator(&it);
  EXPECT_EQ(it, nullptr);
}

TEST_F(ValueLists, WithoutExtraEntriesTheEndsAreTheItems) {
  ValueListIterator it = Open(Define(0, "", "One\r-\rTwo\r"), false, false);
  ASSERT_NE(it, nullptr);
  std::vector<std::string> seen;
  for (std::string s; (s = Step(it, 1)) != "<none>";) seen.push_back(s);
  EXPECT_EQ(seen, (std::vector<std::string>{"One", "-", "Two"}));  // a divider is an item
  EXPECT_EQ(Step(it, -1), "Two");
  CloseValueListIterator(&it);
}

TEST_F(ValueLists, ACustomListFromARealWordListIteratesInItsOrder) {
  std::ifstream in("/usr/share/dict/words", std::ios::binary);
  if (!in) GTEST_SKIP() << "no word list";
  std::vector<std::string> words;
  std::string values;
  for (std::string line; std::getline(in, line) && words.size() < 20000;) {
    if (!values.empty()) values += '\r';
    values += line;
    words.push_back(line.substr(0, 254));
  }
  ASSERT_GT(words.size(), 1000u);
  ValueListIterator it = Open(Define(0, "", values), false, false);
  ASSERT_NE(it, nullptr);
  size_t n = 0;
  for (std::string s; (s = Step(it, 1)) != "<none>"; ++n) ASSERT_EQ(s, words[n]) << n;
  EXPECT_EQ(n, words.size());
  // And backwards from the end.
  ValueListIteratorToEnd(it);
  for (size_t i = words.size(); i-- > words.size() - 50;) ASSERT_EQ(Step(it, -1), words[i]);
  CloseValueListIterator(&it);
}

TEST_F(ValueLists, AListFromAFieldGivesItsDistinctValuesInIndexOrder) {
  const char* texts[] = {"pear", "Apple", "banana", "apple", "Pear", "cherry", "Banana", "apple"};
  for (const char* t : texts) {
    RecordCursor* c = NewRecordCursor();
    ASSERT_EQ(Set(c, Ref(1), t), 0);
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  Str255 fieldRef;
  MakeFieldRefKey(recordtest::U(std::string(1, '\0')), recordtest::U(recordtest::FieldKey(1)), 1, fieldRef);
  std::string key = Define(kValuesFromField, std::string(reinterpret_cast<char*>(fieldRef), fieldRef[0] + 1), "");
  ValueListIterator it = Open(key, true, true);
  ASSERT_NE(it, nullptr);
  EXPECT_TRUE(IsFieldValueList(it));
  // One item per value as the index folds it, in the index's order, each written as its
  // first entry writes it; "Other..." after them and never "Edit...".
  std::map<std::string, std::string> firstWritten;
  for (const char* t : texts) {
    std::string folded = t;
    for (char& ch : folded) ch = char(toupper(ch));
    auto found = firstWritten.find(folded);
    if (found == firstWritten.end() || t < found->second) firstWritten[folded] = t;
  }
  std::vector<std::string> expected;
  for (auto& [folded, written] : firstWritten) expected.push_back(written);
  expected.push_back("<Other>");
  std::vector<std::string> seen;
  for (std::string s; (s = Step(it, 1)) != "<none>";) seen.push_back(s);
  EXPECT_EQ(seen, expected);
  CloseValueListIterator(&it);
}

TEST_F(ValueLists, ASecondFieldIsShownBesideEachValue) {
  Records::Define(10, kFieldKindStored, recordtest::kText, 3);
  struct Row {
    std::string name, price;
    std::vector<std::string> sizes, labels;
  };
  const Row rows[] = {{"Pear", "3", {"c", "a", "b"}, {"one", "two", "three"}},
                      {"Apple", "12", {"d"}, {"four"}},
                      {std::string(250, 'x'), "12345", {}, {}}};
  for (const Row& r : rows) {
    RecordCursor* c = NewRecordCursor();
    ASSERT_EQ(Set(c, Ref(1), r.name), 0);
    ASSERT_EQ(Set(c, Ref(2), r.price), 0);
    for (size_t i = 0; i < r.sizes.size(); ++i) {
      ASSERT_EQ(Set(c, Ref(7, int16_t(i + 1)), r.sizes[i]), 0);
      ASSERT_EQ(Set(c, Ref(10, int16_t(i + 1)), r.labels[i]), 0);
    }
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  const uint16_t both = kValuesFromField | kShowSecondField;
  // The second field's index is walked: the items come in price order, each the first
  // field's text with the price beside it; 250 bytes and the companion make exactly 255.
  std::vector<std::string> byPrice = Items(Define(both, FieldRefKeyOf(1), "", 40, FieldRefKeyOf(2)));
  ASSERT_EQ(byPrice.size(), 3u);
  EXPECT_EQ(byPrice[0], "Pear|Pear  3");
  EXPECT_EQ(byPrice[1], "Apple|Apple  12");
  EXPECT_EQ(byPrice[2], std::string(250, 'x') + "|" + std::string(250, 'x') + "  123");
  // A repeating second field: each value's companion is the first field's same repetition.
  EXPECT_EQ(Items(Define(both, FieldRefKeyOf(10), "", 40, FieldRefKeyOf(7))),
            (std::vector<std::string>{"two|two  a", "three|three  b", "one|one  c", "four|four  d"}));
  // A second field that cannot be indexed: the first field's index is walked instead and
  // both texts are still shown, the first field's first.
  EXPECT_EQ(Items(Define(both, FieldRefKeyOf(2), "", 40, FieldRefKeyOf(5))),
            (std::vector<std::string>{"3|3  ", "12|12  ", "12345|12345  "}));
  // Without the flag only the values.
  EXPECT_EQ(Items(Define(kValuesFromField, FieldRefKeyOf(2), "", 40, FieldRefKeyOf(1))),
            (std::vector<std::string>{"3|3", "12|12", "12345|12345"}));
}


TEST_F(ValueLists, ValuesTakeTheFormatsOfTheFileThatShowsThem) {
  LoadSystemFormats();
  FormattedFile us{0, '/', '.', ',', false};
  std::memcpy(file.formatBlock, us.file.formatBlock, sizeof file.formatBlock);
  file.formatsLoaded = 1;
  file.formatsInUse = file.formatBlock;
  FormattedFile german{1, '.', ',', '.', false};
  std::string key = Define(0, "", "1,234.5\r12/31/1999");
  auto items = [&](FieldRef target) {
    ValueListIterator it = nullptr;
    EXPECT_EQ(OpenValueListIterator(&file, &german.file, recordtest::U(key), &it, &target, false, false, false), 0);
    std::vector<std::string> out;
    Str255 value, display;
    while (StepValueListIterator(it, 1, value, nullptr, display, nullptr, nullptr))
      out.push_back(Text(value) + "|" + Text(display));
    CloseValueListIterator(&it);
    return out;
  };
  // Converted as values of the target field's type; other texts as they are.
  EXPECT_EQ(items(Ref(2)), (std::vector<std::string>{"1.234,5|1.234,5", "12/31/1999|12/31/1999"}));
  EXPECT_EQ(items(Ref(3)), (std::vector<std::string>{"1,234.5|1,234.5", "31.12.1999|31.12.1999"}));
  EXPECT_EQ(items(Ref(1)), (std::vector<std::string>{"1,234.5|1,234.5", "12/31/1999|12/31/1999"}));
}

TEST_F(ValueLists, DamagedOrMissingDefinitionsOpenNothing) {
  ValueListIterator it = nullptr;
  // A definition that is not exactly 40 bytes.
  std::string shortKey = Define(0, "", "A", 39);
  EXPECT_EQ(OpenValueListIterator(&file, &file, recordtest::U(shortKey), &it, nullptr, true, true, false),
            kValueListMissing);
  EXPECT_EQ(it, nullptr);
  EXPECT_EQ(ValueListLastError, kValueListMissing);
  // A field key whose length byte claims more than its 16 bytes.
  std::string badKey = Define(kValuesFromField, std::string("\x20\x02\x01\x01", 4), "");
  EXPECT_EQ(OpenValueListIterator(&file, &file, recordtest::U(badKey), &it, nullptr, true, true, false),
            kValueListMissing);
  // A field that does not exist.
  std::string missingField = Define(kValuesFromField, std::string("\x03\x02\x01\x63", 4), "");
  EXPECT_EQ(OpenValueListIterator(&file, &file, recordtest::U(missingField), &it, nullptr, true, true, false),
            kValueListFieldMissing);
  EXPECT_EQ(OpenValueListIterator(&file, &file, recordtest::U(std::string("\x01Q", 2)), &it, nullptr, true,
                                  true, false),
            kValueListMissing);
  Str255 text;
  ValueListErrorText(kValueListFieldMissing, text);
  EXPECT_EQ(Text(text), "<Field Missing>");
  ValueListErrorText(0, text);
  EXPECT_EQ(text[0], 0);
  ValueListErrorText(-1, text);
  EXPECT_EQ(text[0], 0);
}

}  // namespace
