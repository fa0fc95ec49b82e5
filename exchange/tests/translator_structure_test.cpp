// A new file described by a translator's structure stream (a stand-in translator answering
// selector 201 from a script): its fields, a value list, a formula by field numbers, the
// user's stop and an answer the stream does not have.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "access_privileges.h"
#include "document_tables.h"
#include "file_errors.h"
#include "import_records_command.h"
#include "container_values.h"
#include "exchange_fakes.h"
#include "exchange_separators.h"
#include "exchange_test_files.h"
#include "exchange_reader.h"
#include "fakes.h"
#include "foreign_file_conversion.h"
#include "formula_text.h"
#include "import_order.h"
#include "import_settings.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "record_file_fixture.h"
#include "recorded_field_formats.h"
#include "structure_catalog.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "translator_host.h"
#include "translator_structure.h"
#include "translated_record_list.h"
#include "translated_layouts.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "value_lists.h"

using namespace exchangetest;
using recordtest::U;

namespace {

std::string P(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// What the stand-in answers, in turn; each field answer hands over its definition.
struct Answer {
  int16_t code;
  TranslatorFieldDefinition field;
  std::string formula, items;
  std::string bytes;  // the returned handle of other answers
};
std::deque<Answer> Script;
int Calls = 0;
Handle Definition = nullptr, Formula = nullptr, Items = nullptr;

void FreeHandles() {
  for (Handle* h : {&Definition, &Formula, &Items})
    if (*h != nullptr) DisposeHandle(*h), *h = nullptr;
}

Handle HandleOf(const void* data, size_t size) {
  Handle h = nullptr;
  PtrToHand(data, &h, Size(size));
  return h;
}

// The translator's side: its handles stay valid until its next call.
void StandIn(TranslatorParams* params) {
  ++Calls;
  FreeHandles();
  params->returned = nullptr;
  if (params->selector != kTranslatorNextItem) return;
  if (Script.empty()) {
    params->selector = kItemStreamEnd;
    return;
  }
  Answer a = Script.front();
  Script.pop_front();
  params->selector = a.code;
  if (!a.bytes.empty()) params->returned = Definition = HandleOf(a.bytes.data(), a.bytes.size());
  if (a.code != kItemField) return;
  if (!a.formula.empty()) a.field.formula = Formula = HandleOf(a.formula.data(), a.formula.size());
  if (!a.items.empty()) a.field.valueListItems = Items = HandleOf(a.items.data(), a.items.size());
  params->returned = Definition = HandleOf(&a.field, sizeof a.field);
}

Answer Field(const std::string& name, uint8_t type, uint8_t kind = 1, const std::string& formula = "",
             const std::string& items = "") {
  Answer a{kItemField, {}, formula, items, ""};
  a.field.type = type;
  a.field.kind = kind;
  a.field.name[0] = uint8_t(name.size());
  std::memcpy(a.field.name + 1, name.data(), name.size());
  return a;
}
Answer Code(int16_t code) { return Answer{code, {}, "", "", ""}; }
// A sort-order entry: the order value and the field's place in definition order.
Answer SortEntry(uint8_t order, int32_t place) {
  std::string e(20, '\0');
  e[1] = char(order);
  for (int i = 0; i < 4; ++i) e[size_t(2 + i)] = char(uint32_t(place) >> (8 * i));
  return Answer{kItemSortEntry, {}, "", "", e};
}

// The records to show: i32 source record numbers as the translator lists them.
Answer RecordList(const std::vector<int32_t>& numbers) {
  std::string e;
  for (int32_t n : numbers)
    for (int i = 0; i < 4; ++i) e += char(uint32_t(n) >> (8 * i));
  return Answer{kItemRecordList, {}, "", "", e};
}

int LayoutPasses = 0;
int32_t CountLayoutPass(FileRecord* file) {
  ++LayoutPasses;
  return FieldFormatsRecorded(file) ? 1 : 0;
}

// The layouts' part as a log: each answer with the layouts begun before it; a begin is
// refused while RefuseBegin is set.
std::vector<std::string> LayoutAnswers;
bool RefuseBegin = false;
Boolean LogLayoutItem(FileRecord*, int16_t answer, const TranslatorParams* params, int16_t started) {
  LayoutAnswers.push_back(std::to_string(answer) + "/" + std::to_string(started) + "/" +
                          std::to_string(params->structureArea[16]));
  return !(RefuseBegin && answer == kItemLayoutBegin);
}

class TranslatedStructure : public recordtest::Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    SetCurrentPrivilegeWord(&file, 0xFFFF);
    file.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
    Script.clear();
    Calls = LayoutPasses = 0;
    LoadedTranslator = StandIn;
    SetRecordedFormatLayouts(CountLayoutPass);
    SetTranslatedLayouts(LogLayoutItem);
    LayoutAnswers.clear();
    RefuseBegin = false;
  }
  void TearDown() override {
    LoadedTranslator = nullptr;
    SetRecordedFormatLayouts(nullptr);
    SetTranslatedLayouts(nullptr);
    FreeHandles();
    CurrentFile = nullptr;
    CloseExchangeReader();
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = {};
    Records::TearDown();
  }
  // The values come from a tab file; the stand-in tells the structure.
  void OpenValues(const std::string& text) {
    const std::string path = TempPath("translated.tab");
    WriteBytes(path, text);
    fakes::LocalSpec(path, ExchangeFileSpec);
    CurrentImport = ImportState{};
    CurrentImport.type = kImportTabs;
    CurrentImport.quiet = true;
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = ImportRecord{};
    CurrentImportRecord.value = NewHandle(kImportValueLimit);
    ImportCharacterSet = 0;
    ResetSeparators();
    ASSERT_TRUE(OpenImportSource());
    ASSERT_TRUE(DescribeImportSource(CurrentImport, kImportTabs));
  }
  FileRecord* Convert() {
    FileSpec target{};
    fakes::LocalSpec(TempPath("translated.KPL"), target);
    fakes::SetCreatedFile(&file);
    CurrentFile = nullptr;
    FileRecord* made = CreateConvertedFile(&target);
    fakes::SetCreatedFile(nullptr);
    return made;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const TargetField& f : ReadTargetFields(&file)) names.push_back(P(f.name));
    return names;
  }
  std::string KeyOf(size_t n) {
    const TargetField f = ReadTargetFields(&file).at(n);
    return std::string(reinterpret_cast<const char*>(f.fieldKey), size_t(f.fieldKey[0]) + 1);
  }
  std::string ShownFormula(const std::string& key) {
    Handle text = nullptr;
    if (!GetFieldFormulaText(&file, U(key), &text)) return "";
    RegenerateFormulaText(&file, text, int32_t(GetHandleSize(text)));
    std::string s(*text, size_t(GetHandleSize(text)));
    DisposeHandle(text);
    return s.substr(0, s.find('\0'));
  }
  // The record ids of a list, in key order.
  std::vector<std::string> ListIds(const unsigned char* listKey) {
    std::vector<std::string> ids;
    TemporaryNumber level;
    if (!FindPathLevel(ListStoreFor(&file, listKey), listKey, level.n)) return ids;
    unsigned char key[256];
    DbRewind(level.n);
    while (DbNextKey(level.n, key)) ids.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u));
    return ids;
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : fakes::Log()) n += l == line;
    return n;
  }
};

// Fields with their kinds and types, the colour's value list made, named, listed and kept
// for the layouts, the total's formula naming the fields the numbers stood for; the
// temporary level is gone afterwards and the records arrive in the translated fields.
TEST_F(TranslatedStructure, FieldsAValueListAndAFormulaArriveInTheNewFile) {
  OpenValues("Ada\tRed\t2\t3\r\nKurt\tBlue\t4\t5\r\n");
  Script = {Code(kItemNothing),
            Field("Name", 1),
            Field("Colour", 1, 1, "", "Red\rGreen\rBlue"),
            Field("Price", 2),
            Field("Qty", 2),
            Field("Total", 2, kFieldKindUnstoredCalculation, "\x01\x01" "3*\x01\x01" "4"),
            Code(kItemFieldsEnd),
            Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ((std::vector<std::string>{"Name", "Colour", "Price", "Qty", "Total"}), Names());
  EXPECT_EQ(8, Calls);  // every answer asked for once, nothing after the end
  std::vector<TargetField> fields = ReadTargetFields(&file);
  EXPECT_EQ(2, fields[2].type);
  EXPECT_EQ(kFieldKindUnstoredCalculation, fields[4].kind);
  // The value list: a custom list of the translator's items, "Colour List", in the list of
  // value lists, and the field's own value list.
  EntryOptions options{};
  ASSERT_TRUE(GetFieldEntryOptions(&file, U(KeyOf(1)), &options));
  ASSERT_GT(options.valueListId[0], 0);
  Handle values = nullptr;
  ASSERT_TRUE(ReadValueListValues(&file, options.valueListId, false, &values));
  EXPECT_EQ("Red\rGreen\rBlue", std::string(*values, size_t(GetHandleSize(values))));
  DisposeHandle(values);
  Str255 name;
  ASSERT_TRUE(LookupDefinitionNameLocked(&file, kValueListClass, options.valueListId, name, false));
  EXPECT_EQ("Colour List", P(name));
  unsigned char first[256];
  ASSERT_TRUE(DefinitionAt(&file, kValueListClass, 1, first));
  EXPECT_EQ(0, std::memcmp(first, options.valueListId, size_t(first[0]) + 1));
  // The layouts were given the recorded list (the layouts' part is tested with real layouts),
  // and the recording is gone.
  EXPECT_EQ(1, LayoutPasses);
  unsigned char kept[256];
  EXPECT_FALSE(RecordedFieldValueList(&file, U(KeyOf(1)), kept));
  EXPECT_FALSE(FieldFormatsRecorded(&file));
  EXPECT_EQ("Price*Qty", ShownFormula(KeyOf(4)));
  EXPECT_EQ(1, Count("EndStructureChange"));
  EXPECT_EQ(2, file.recordCount);
}

// Without a value list nothing is recorded and the layouts are not visited.
TEST_F(TranslatedStructure, FieldsWithoutValueListsLeaveTheLayoutsAlone) {
  OpenValues("1\r\n");
  Script = {Field("Amount", 2), Code(kItemFieldsEnd), Code(kItemStreamEnd)};
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ((std::vector<std::string>{"Amount"}), Names());
  EXPECT_EQ(0, LayoutPasses);
}

// The user stops the stream: the fields made so far stay, nothing more is asked, the
// formulas made are completed and the structure change ends; the records still arrive.
TEST_F(TranslatedStructure, AStopKeepsTheFieldsMadeSoFar) {
  OpenValues("x\ty\r\n");
  Script = {Field("A", 1), Field("B", 1, kFieldKindUnstoredCalculation, "\x01\x01" "1&\x01\x01" "3"),
            Field("C", 1), Field("D", 1), Code(kItemStreamEnd)};
  // The third answer is stopped; the import's own progress goes on.
  static int idles;
  idles = 0;
  fakes::SetProgressIdleHook([] {
    ++idles;
    fakes::StopProgressAfter(idles == 3 ? 0 : -1);
  });
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  fakes::SetProgressIdleHook(nullptr);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Names());
  EXPECT_EQ(3, Calls);
  EXPECT_EQ("A&C", ShownFormula(KeyOf(1)));
  EXPECT_EQ(1, Count("EndStructureChange"));
  EXPECT_EQ(1, file.recordCount);
}

// An answer the stream does not have (the translator left the selector, or gave a failure)
// ends the stream: what came before stays.
TEST_F(TranslatedStructure, AnAnswerOutsideTheStreamEndsIt) {
  for (int16_t failure : {kTranslatorNextItem, int16_t(8)}) {
    SCOPED_TRACE(failure);
    TearDown();
    SetUp();
    OpenValues("x\r\n");
    Script = {Field("Only", 1), Code(failure), Field("Never", 1)};
    fakes::Log().clear();
    ASSERT_EQ(&file, Convert());
    EXPECT_EQ((std::vector<std::string>{"Only"}), Names());
    EXPECT_EQ(2, Calls);
    EXPECT_EQ(1, Count("EndStructureChange"));
  }
}

// The sort order the stream lists is stored entry by entry with the fields' keys; an entry
// naming no field is left out.
TEST_F(TranslatedStructure, TheSortOrderNamesTheFieldsByKey) {
  OpenValues("a\tb\r\n");
  Script = {Field("First", 1), Field("Second", 1), Code(kItemFieldsEnd), Code(kItemSortBegin),
            SortEntry(2, 2), SortEntry(1, 7), SortEntry(1, 1), Code(kItemSortEnd),
            Code(kItemStreamEnd)};
  ASSERT_EQ(&file, Convert());
  TemporaryNumber order;
  unsigned char kind[4];
  MakeKindKey(kind, 10);
  ASSERT_TRUE(DbFindPtr(file.mainFile, kind, order.n));
  std::vector<std::string> entries;
  unsigned char key[256];
  uint8_t data[64];
  int16_t length = 0;
  DbRewind(order.n);
  while (DbNextData(order.n, key, data, &length))
    entries.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u) + "|" +
                      std::string(reinterpret_cast<char*>(data), size_t(length)));
  auto entry = [](int16_t n, uint8_t order, const std::string& fieldKey) {
    std::string e(15, '\0');
    e[1] = char(order);
    e.replace(2, fieldKey.size(), fieldKey);
    unsigned char k[4];
    MakeWordKeyOf(n, k);
    return std::string(reinterpret_cast<char*>(k), k[0] + 1u) + "|" + e;
  };
  EXPECT_EQ(entries, (std::vector<std::string>{entry(1, 2, KeyOf(1)), entry(2, 1, KeyOf(0))}));
}

// The records to show become the found set once the records are in: the records made from
// the listed source records, in order; a repeated number, one going backwards, one below 1
// and one past the records made are left out. The kept copy is gone afterwards.
TEST_F(TranslatedStructure, TheListedRecordsBecomeTheFoundSet) {
  OpenValues("a\r\nb\r\nc\r\nd\r\n");
  Script = {Field("Letter", 1), Code(kItemFieldsEnd), RecordList({0, 2, 2, 1, 4, 9}),
            Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  ASSERT_EQ(4, file.recordCount);
  const std::vector<std::string> all = ListIds(AllRecordsKey);
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ((std::vector<std::string>{all[1], all[3]}), ListIds(FoundSetKey));
  EXPECT_EQ(1, Count("ShowListedRecords 1"));
  EXPECT_FALSE(TranslatedRecordListKept(&file));
}

// Without a list nothing is shown, and a list of no valid number shows no record at all.
TEST_F(TranslatedStructure, NoListLeavesTheRecordsAsTheImportShowsThem) {
  OpenValues("a\r\nb\r\n");
  Script = {Field("Letter", 1), Code(kItemFieldsEnd), Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ(0, Count("ShowListedRecords 1"));
  TearDown();
  SetUp();
  OpenValues("a\r\nb\r\n");
  Script = {Field("Letter", 1), RecordList({-3, 0, 7}), Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ(2, file.recordCount);
  EXPECT_TRUE(ListIds(FoundSetKey).empty());
  EXPECT_EQ(1, Count("ShowListedRecords 1"));
  EXPECT_FALSE(TranslatedRecordListKept(&file));
}

// Layout answers reach the layouts' part in turn, the block with them; a translator that
// began a layout keeps the file from the standard layout.
TEST_F(TranslatedStructure, ALayoutBegunByTheTranslatorReplacesTheStandardOne) {
  OpenValues("a\r\n");
  Answer object = Code(kItemObject);
  Script = {Field("Letter", 1), Code(kItemFieldsEnd), Code(kItemLayoutBegin), Code(kItemPart),
            object, Code(kItemLayoutEnd), Code(kItemLayoutBegin), Code(kItemLayoutEnd),
            Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ((std::vector<std::string>{"305/0/0", "308/1/0", "307/1/0", "306/1/0", "305/1/0",
                                      "306/2/0", "350/2/0"}),
            LayoutAnswers);
  for (const std::string& l : fakes::Log()) EXPECT_EQ(std::string::npos, l.find("BuildNewLayoutObjects"));
  EXPECT_EQ(1, file.recordCount);
}

// Objects and parts before any layout was begun, or a begin the layouts' part refused, have
// no layout to go to: they are not handed on, and the file gets the standard layout.
TEST_F(TranslatedStructure, ItemsWithoutABegunLayoutAreLeftOut) {
  OpenValues("a\r\n");
  RefuseBegin = true;
  Script = {Field("Letter", 1), Code(kItemObject), Code(kItemPart), Code(kItemLayoutBegin),
            Code(kItemObject), Code(kItemLayoutEnd), Code(kItemStreamEnd)};
  fakes::Log().clear();
  ASSERT_EQ(&file, Convert());
  EXPECT_EQ((std::vector<std::string>{"305/0/0"}), LayoutAnswers);  // nothing begun to end
  int built = 0;
  for (const std::string& l : fakes::Log()) built += l.find("BuildNewLayoutObjects") != std::string::npos;
  EXPECT_EQ(1, built);
}

// Without a translator the stream is not read at all.
TEST_F(TranslatedStructure, NoTranslatorReadsNoStructure) {
  LoadedTranslator = nullptr;
  EXPECT_EQ(0, ReadTranslatorStructure(&file));
  EXPECT_EQ(0, Calls);
  EXPECT_FALSE(SourceHasTranslator());
}

}  // namespace
