// The small files of the query tests: a main and a temporary store with a name, an amount, a
// day and a calculation field; records, find requests and summary fields made in place.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "value_list_fixture.h"
#include "fakes.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "find_requests.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "relational_match.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "summaries.h"
#include "text_values.h"

namespace {

// Gives each query test a fresh file of its own and short ways to fill and question it. SetUp
// starts the engine, creates two stores and defines four fields; TearDown undoes this and deletes
// the files. A test adds records, then runs finds written as short strings, whose result stays in
// the main store as the found set. The derived fixture builds on that: FoundAll or a find comes
// first, then SortBy if groups are wanted, and Value reads a summary for one record.
std::string Key(int field) { return std::string("\x02\x01", 2) + char(field); }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// One byte holds the length and nothing is cut here, so the text may have at most 255 characters.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
std::string S(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
uint32_t IdOf(const unsigned char* key) {
  uint32_t n = 0;
  // The number is stored high byte first after two leading bytes: 3, 2, 1, 4 reads as 260.
  for (int i = 2; i <= key[0]; i++) n = (n << 8) | key[i];
  return n;
}

// The first three follow the column order of the rows given to AddRecords.
constexpr int kName = 1, kAmount = 2, kDay = 3, kCalc = 4;

class Query : public ::testing::Test {
 protected:
  FileRecord file{};
  FileNumber mainStore = kNoFileNumber, tempStore = kNoFileNumber;
  void SetUp() override {
    fakes::Reset();
    DbStartEngine();
    InitKindKeys();
    InitEngineContexts();
    InitRecordCursors();
    OrderTreeInitCursors();
    mainStore = Create("query_test_main.db");
    tempStore = Create("query_test_temp.db");
    // All four roles share one store, so what one helper writes under a key is found by the others
    // there.
    file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
    file.temporaryStore = tempStore;
    file.fileLockLevel = kFileLockNotHeld;
    fakes::AddOpenFile("Query", &file);
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file, nullptr, mainStore);
    file.localLockContext = local;
    Define(kName, kFieldKindStored, 1);
    Define(kAmount, kFieldKindStored, 2);
    Define(kDay, kFieldKindStored, 3);
    Define(kCalc, kFieldKindUnstoredCalculation, 2);
  }
  void TearDown() override {
    fakes::ClearOpenFiles();
    // Only some tests open this cursor, and it has to be closed while the cursor table still
    // exists.
    if (file.recordCursor != nullptr) CloseRecordCursor(&file.recordCursor);
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    DbCloseFile(mainStore);
    DbCloseFile(tempStore);
    DbStopEngine();
    OSDelete("query_test_main.db");
    OSDelete("query_test_temp.db");
    }
  FileNumber Create(const char* path) {
    // Removes what a broken earlier run may have left, so the test starts with an empty store.
    OSDelete(path);
    FileNumber n = kNoFileNumber;
    NewFileNumber(&n);
    std::string name = P(path);
    EXPECT_TRUE(DbCreateFile(n, U(name), 0));
    return n;
  }
  void Define(int field, uint8_t kind, uint8_t type, uint8_t indexState = 0) {
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.indexState = indexState;
    d.access = 1;
    d.repetitions = 1;
    StoreFieldDefinition(&file, U(Key(field)), &d);
    FileNumber fields = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&fields);
    NewFileNumber(&level);
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, 5, fields);
    // Besides its definition the field gets a level of its own in the list of fields.
    DbGetOrPutPtr(fields, U(Key(field)), level);
    FreeFileNumber(level);
    FreeFileNumber(fields);
  }
  // Records 1.. with a name, an amount and a day each.
  void AddRecords(const std::vector<std::vector<std::string>>& rows) {
    FileNumber records = kNoFileNumber, record = kNoFileNumber, all = kNoFileNumber;
    NewFileNumber(&records);
    NewFileNumber(&record);
    NewFileNumber(&all);
    DbGetOrPutPtr(mainStore, ClassItemsKey, records);
    DbGetOrPutPtr(mainStore, AllRecordsKey, all);
    for (const auto& row : rows) {
      unsigned char id[8];
      // Numbering goes on from recordCount, so a second call adds to the records of the first:
      // after three rows the next one is record 4.
      MakeLongKey(uint32_t(++file.recordCount), id);
      DbPutPtr(records, id, record);
      // Column 0 belongs to field 1, and so on. An empty text is not stored, which leaves the
      // field missing from the record.
      for (size_t f = 0; f < row.size(); f++)
        if (!row[f].empty()) DbPut(record, U(Key(int(f + 1))), U(P(row[f])));
      DbPutKey(all, id);
    }
    FreeFileNumber(all);
    FreeFileNumber(record);
    FreeFileNumber(records);
  }
  // requests: "[!]field=criterion;..." each; the found ids.
  std::string Find(const std::vector<std::string>& requests, ErrorNumber* result) {
    FileNumber list = kNoFileNumber, request = kNoFileNumber, found = kNoFileNumber;
    NewFileNumber(&list);
    NewFileNumber(&request);
    NewFileNumber(&found);
    DbPutPtr(mainStore, FindRequestItemsKey, list);
    uint32_t n = 0;
    for (std::string r : requests) {
      unsigned char key[8];
      MakeLongKey(++n, key);
      DbPutPtr(list, key, request);
      // The comma joins both steps under the one condition: the omit mark is stored and then
      // stripped from the text.
      if (!r.empty() && r[0] == '!') DbPutKey(request, SerialCounterKey), r = r.substr(1);
      size_t at = 0;
      while (at < r.size()) {
        // For "1=smi;2=<50" the first end is 5, giving "1=smi", and the next search starts at 6.
        // No further semicolon is found, so end becomes 11 and the loop stops with at = 12.
        size_t end = r.find(';', at);
        if (end == std::string::npos) end = r.size();
        std::string c = r.substr(at, end - at);
        // Each criterion needs a field number and an equals sign. Only the first sign separates,
        // so "3==" searches field 3 for "=".
        size_t eq = c.find('=');
        DbPut(request, U(Key(std::stoi(c.substr(0, eq)))), U(P(c.substr(eq + 1))));
        at = end + 1;
      }
    }
    DbPutPtr(mainStore, FoundSetKey, found);
    *result = PerformFindRequests(&file, list, found);
    std::string ids;
    unsigned char key[256];
    DbRewind(found);
    while (DbNextKey(found, key)) ids += (ids.empty() ? "" : ",") + std::to_string(IdOf(key));
    file.foundCount = 0;
    // The first walk used up the position, so the set is rewound before it is counted.
    DbRewind(found);
    while (DbNextKey(found, key)) file.foundCount++;
    FreeFileNumber(found);
    FreeFileNumber(request);
    FreeFileNumber(list);
    return ids;
  }
  std::string Find(const std::vector<std::string>& requests) {
    ErrorNumber r = 0;
    std::string ids = Find(requests, &r);
    // For tests that expect success; the overload above hands the error number to the test
    // instead.
    EXPECT_EQ(r, 0);
    return ids;
  }
};


class Summaries : public Query {
 protected:
  // Summary fields start at 21, clear of the four fixed ones.
  int next = 20;
  // A summary field of the given kind over a field; its key.
  std::string Summary(uint8_t kind, uint8_t option, int field, int second = 0) {
    int key = ++next;
    Define(key, kFieldKindSummary, 2);
    SummaryOptions options{};
    options.kind = kind;
    options.option = option;
    // The stored length is 3 because the key's own length byte is copied along with the two bytes
    // it counts.
    options.summarisedField[0] = 3;
    std::memcpy(options.summarisedField + 1, Key(field).data(), 3);
    if (second != 0) {
      options.secondField[0] = 3;
      std::memcpy(options.secondField + 1, Key(second).data(), 3);
    }
    EXPECT_TRUE(PutSummaryOptions(&file, U(Key(key)), &options));
    return Key(key);
  }
  void FoundAll() {
    // Omitting a name that no record has leaves every record, and going through Find sets the
    // found set and its count as well.
    Find({"!1==nobody at all"});
    // Opened after the find because it runs over the found set, and only once; later calls keep
    // the same cursor.
    if (file.recordCursor == nullptr) OpenFileCursor(&file, nullptr, FoundSetKey, false, &file.recordCursor);
  }
  // Sorts the found set ascending by the fields, in order, into the order tree.
  ErrorNumber SortBy(const std::vector<int>& fields) {
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    DbPutPtr(mainStore, SortOrderKey, order);
    uint8_t n = 0;
    for (int f : fields) {
      uint8_t entry[kSortEntrySize] = {};
      std::string field = Key(f);
      std::memcpy(entry + 2, field.data(), field.size());
      entry[1] = kSortAscending;
      // The entry number is the last byte of the key, so the fields are kept in the order given,
      // the first as the main one.
      unsigned char key[4] = {3, 2, 0, uint8_t(++n)};
      DbPutData(order, key, entry, kSortEntrySize);
    }
    ErrorNumber r = SortRecordList(&file, FoundSetKey, 0, false, order, mainStore, OrderTreeKey);
    FreeFileNumber(order);
    // A failed sort leaves the file marked unsorted, and the sorted summaries are dropped only
    // after a successful one.
    file.sortState = r == 0 ? kSorted : kUnsorted;
    if (r == 0) InvalidateSortedSummaries(&file);
    return r;
  }
  std::string Value(const std::string& summary, uint32_t record, int16_t level, uint8_t resultType = 2) {
    unsigned char id[8];
    MakeLongKey(record, id);
    Str255 value;
    // Level 0 asks for the value at that level; any other level uses the normal mode. No cursor
    // slot is passed, so the record is named by its id alone.
    ComputeSummary(&file, id, U(summary), level, value, level == 0 ? kSummaryAtLevel : kSummaryNormal, resultType,
                   kNoOrderTreeSlot);
    return S(value);
  }
};


}  // namespace
