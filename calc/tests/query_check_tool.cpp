// Loads a CSV into a file (one record per line, one text, number or date field per column)
// and runs the finds, sorts and summaries of a command file through the real code, writing
// what each gives, for query_check.py to judge against Python, sort and datamash.
//
// query_check_tool <csv> <commands> <out> [scan]
// The CSV's first line names the columns as name:type (t text, n number, d date). With
// "scan" every field is marked as one that may not be indexed, so each criterion is judged
// record by record.
// Commands (tab-separated):
//   find LABEL REQUEST...      REQUEST: [!]field=criterion[;field=criterion...] (! omit)
//   all                        the found set becomes every record
//   sort LABEL ENTRY[,ENTRY]   ENTRY: field:a | field:d | field:c:item|item|...
//   summary LABEL TYPE OPTION FIELD SECOND LEVEL RESULTTYPE
//                              LEVEL 0 whole found set, 1 each group of the first sort field
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "value_list_fixture.h"
#include "fakes.h"
#include "field_indexes.h"
#include "find_requests.h"
#include "catalog_paths.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "record_layer_internal.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "summaries.h"

namespace {

// Runs a command file against a small database built from a CSV. The main function starts the
// engine, defines one field per column, stores one record per line and makes every record the
// found set, then takes the commands in order. State carries over between them through the global
// file and its main store: a sort works on the found set left by the last find or "all", and a
// summary by group walks the order tree left by the last sort. Each find, sort or summary writes
// one line with its label, an error number and its result.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) out.push_back(part);
  // getline gives no part after a final separator, so "a,b," would yield two parts; this adds the
  // empty third one. An empty string still yields none.
  if (!s.empty() && s.back() == by) out.push_back("");
  return out;
}

// The first byte is the length of the two that follow, so field 5 is 02 01 05. The field number
// has to fit in one byte.
std::string Key(int field) { return std::string("\x02\x01", 2) + char(field); }
// The pointer is good only as long as the string lives; a temporary such as Key(field) lasts until
// the end of the full expression that makes it.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
void ToStr(const std::string& s, StringPtr out) {
  // The length has a single byte, so longer text is cut to 255 characters.
  out[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(out + 1, s.data(), out[0]);
}
std::string FromStr(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
uint32_t IdOf(const unsigned char* key) {
  uint32_t n = 0;
  // Byte 0 is the length and byte 1 is skipped; the rest is the number, high byte first. The bytes
  // 3, 2, 1, 4 give 1 * 256 + 4 = 260.
  for (int i = 2; i <= key[0]; i++) n = (n << 8) | key[i];
  return n;
}

// Shared by the helpers below. The main function sets its stores before the first Define, which
// already writes through it.
FileRecord file{};
FileNumber mainStore = kNoFileNumber, tempStore = kNoFileNumber;

FileNumber Create(const std::string& path) {
  // A store left by an interrupted run would bring its old records along, so it is deleted first.
  OSDelete(path.c_str());
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 name;
  ToStr(path, name);
  if (!DbCreateFile(n, name, 0)) {
    std::cerr << "cannot create " << path << "\n";
    exit(2);
  }
  return n;
}

void Define(int field, uint8_t kind, uint8_t type, bool scan) {
  FieldDefinition d{};
  d.kind = kind;
  d.type = type;
  d.access = 1;
  d.repetitions = 1;
  // The value 2 marks the field as one that may not be indexed; 0 leaves it free to get an index.
  d.indexState = scan ? 2 : 0;
  StoreFieldDefinition(&file, U(Key(field)), &d);
  // The field's own level, where its options are kept.
  FileNumber fields = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&fields);
  NewFileNumber(&level);
  catalog::GetOrMakeKindLevel(file.settingsStore, 3, 5, fields);
  DbGetOrPutPtr(fields, U(Key(field)), level);
  FreeFileNumber(level);
  FreeFileNumber(fields);
}

// The found set becomes every record.
void FindAll() {
  FileNumber all = kNoFileNumber, found = kNoFileNumber;
  NewFileNumber(&all);
  NewFileNumber(&found);
  DbFindPtr(mainStore, AllRecordsKey, all);
  DbPutPtr(mainStore, FoundSetKey, found);
  // The new found set is filled by merging the list of all records into it, so its count can be
  // taken from recordCount without a walk.
  UnionRecordLists(found, all);
  file.foundCount = file.recordCount;
  FreeFileNumber(found);
  FreeFileNumber(all);
  // An order tree from an earlier sort no longer matches the new found set.
  file.sortState = kUnsorted;
}

int32_t CountFound() {
  FileNumber found = kNoFileNumber;
  NewFileNumber(&found);
  int32_t n = 0;
  if (DbFindPtr(mainStore, FoundSetKey, found)) {
    unsigned char key[256];
    // The walk starts from the rewound position. The buffer holds the longest counted string, 255
    // bytes and the length.
    DbRewind(found);
    while (DbNextKey(found, key)) n++;
  }
  FreeFileNumber(found);
  return n;
}

std::string Find(const std::vector<std::string>& requests, ErrorNumber* result) {
  FileNumber list = kNoFileNumber, request = kNoFileNumber, found = kNoFileNumber;
  NewFileNumber(&list);
  NewFileNumber(&request);
  NewFileNumber(&found);
  DbPutPtr(mainStore, FindRequestItemsKey, list);
  uint32_t n = 0;
  // Taken by value because the omit mark is stripped from it below.
  for (std::string r : requests) {
    unsigned char key[8];
    // Requests are numbered from 1 in the order given, and the one file number "request" is
    // pointed at each new level in turn.
    MakeLongKey(++n, key);
    DbPutPtr(list, key, request);
    if (!r.empty() && r[0] == '!') {
      // A request omits its matches when it holds this key; the key carries no value.
      DbPutKey(request, SerialCounterKey);
      r = r.substr(1);
    }
    for (const std::string& criterion : Split(r, ';')) {
      // Only the first equals sign separates, so "1==smith" is field 1 with the criterion
      // "=smith". A semicolon always ends a criterion and can't be part of one.
      size_t eq = criterion.find('=');
      if (eq == std::string::npos) continue;
      Str255 text;
      ToStr(criterion.substr(eq + 1), text);
      DbPut(request, U(Key(std::stoi(criterion.substr(0, eq)))), text);
    }
  }
  DbPutPtr(mainStore, FoundSetKey, found);
  *result = PerformFindRequests(&file, list, found);
  std::string ids;
  // The ids are read whatever the error number was; the caller writes both side by side.
  DbRewind(found);
  unsigned char key[256];
  while (DbNextKey(found, key)) ids += (ids.empty() ? "" : ",") + std::to_string(IdOf(key));
  FreeFileNumber(found);
  FreeFileNumber(request);
  FreeFileNumber(list);
  // The count, the sort state and the summaries all depend on the found set, so they are renewed
  // or dropped here before the next command can use them.
  file.foundCount = CountFound();
  file.sortState = kUnsorted;
  InvalidateSummaries(&file);
  return ids;
}

ErrorNumber Sort(const std::string& spec) {
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  DbPutPtr(mainStore, SortOrderKey, order);
  uint8_t n = 0;
  for (const std::string& e : Split(spec, ',')) {
    std::vector<std::string> parts = Split(e, ':');
    // Byte 1 holds the direction, the field key starts at byte 2 and the key of a custom value
    // list at byte 14. The other bytes stay zero.
    uint8_t entry[kSortEntrySize] = {};
    std::string field = Key(std::stoi(parts[0]));
    std::memcpy(entry + 2, field.data(), field.size());
    entry[1] = parts[1] == "d" ? kSortDescending : parts[1] == "c" ? kSortCustomOrder : kSortAscending;
    if (parts[1] == "c") {
      // The entry refers to the value list by its key, so the list is stored first. As entries are
      // split at commas, an item can't contain one.
      std::string listKey = recordtest::StoreCustomValueList(&file, Split(parts[2], '|'));
      std::memcpy(entry + 14, listKey.data(), listKey.size());
    }
    // A length of 3, then 2, 0 and the entry's number: the first sort field gets the lowest key.
    // One byte for the number allows 255 entries.
    unsigned char key[4] = {3, 2, 0, uint8_t(++n)};
    DbPutData(order, key, entry, kSortEntrySize);
  }
  ErrorNumber r = SortRecordList(&file, FoundSetKey, 0, false, order, mainStore, OrderTreeKey);
  FreeFileNumber(order);
  // Only a sort that succeeded may mark the file sorted, and the summaries that depend on the
  // order are then dropped.
  file.sortState = r == 0 ? kSorted : kUnsorted;
  if (r == 0) InvalidateSortedSummaries(&file);
  return r;
}

std::string SortedIds() {
  uint8_t slot = kNoOrderTreeSlot;
  // The walk has a cursor slot of its own, which must be closed again at the end.
  OrderTreeOpenCursor(&slot);
  std::string ids;
  unsigned char key[256];
  int16_t changed = 0;
  for (bool more = OrderTreeFirst(mainStore, slot, key); more; more = OrderTreeNext(slot, 0, &changed, key))
    ids += (ids.empty() ? "" : ",") + std::to_string(IdOf(key));
  OrderTreeCloseCursor(slot);
  return ids;
}

// Each summary gets a new field number from 61 on, so the CSV must have at most 60 columns. As a
// key has one byte for the number, 195 summaries fit.
int summaryFields = 60;

std::string Summary(const std::vector<std::string>& a) {
  // a: TYPE OPTION FIELD SECOND LEVEL RESULTTYPE
  int field = ++summaryFields;
  Define(field, kFieldKindSummary, 2, false);
  SummaryOptions options{};
  options.kind = uint8_t(std::stoi(a[0]));
  options.option = uint8_t(std::stoi(a[1]));
  std::string summarised = Key(std::stoi(a[2]));
  // The key is stored as a counted string with its own length byte inside: field 2 becomes 03 02
  // 01 02.
  options.summarisedField[0] = uint8_t(summarised.size());
  std::memcpy(options.summarisedField + 1, summarised.data(), summarised.size());
  // A second field of 0 means none and leaves its length at zero.
  if (std::stoi(a[3]) > 0) {
    std::string second = Key(std::stoi(a[3]));
    options.secondField[0] = uint8_t(second.size());
    std::memcpy(options.secondField + 1, second.data(), second.size());
  }
  PutSummaryOptions(&file, U(Key(field)), &options);
  int16_t level = int16_t(std::stoi(a[4]));
  uint8_t resultType = uint8_t(std::stoi(a[5]));
  Str255 value;
  std::string out;
  // A value for the whole found set is asked for at record 1 and needs no place in the order tree.
  if (level == 0) {
    unsigned char first[8];
    MakeLongKey(1, first);
    ComputeSummary(&file, first, U(Key(field)), 0, value, kSummaryAtLevel, resultType, kNoOrderTreeSlot);
    return FromStr(value);
  }
  // One value per group: at the first record of each group of the first sort level.
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  unsigned char key[256];
  // OrderTreeFirst does not report a changed level, so the starting 1 makes the first record count
  // as the start of a group.
  int16_t changed = 1;
  for (bool more = OrderTreeFirst(mainStore, slot, key); more; more = OrderTreeNext(slot, 0, &changed, key)) {
    // A change at a deeper level than the one asked for is still inside the group. At level 1, a
    // record with changed = 2 is passed over.
    if (changed > level) continue;
    OrderTreeCursor* c = GetOrderTreeCursor(slot);
    std::string group = FromStr(c->groupKey);
    (void)group;
    ComputeSummary(&file, key, U(Key(field)), level, value, kSummaryAtLevel, resultType, slot);
    out += (out.empty() ? "" : ",") + std::to_string(IdOf(key)) + "=" + FromStr(value);
  }
  OrderTreeCloseCursor(slot);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: query_check_tool csv commands out [scan]\n";
    return 2;
  }
  bool scan = argc > 4 && std::string(argv[4]) == "scan";
  fakes::Reset();
  DbStartEngine();
  InitKindKeys();
  InitEngineContexts();
  InitRecordCursors();
  OrderTreeInitCursors();
  std::string base = std::string(argv[3]);
  mainStore = Create(base + ".main.db");
  tempStore = Create(base + ".temp.db");
  // One store plays all four parts, so records, definitions, found set and order tree lie side by
  // side under different keys.
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
  file.temporaryStore = tempStore;
  file.fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile("Query", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, mainStore);
  file.localLockContext = local;

  std::ifstream csv(argv[1]);
  std::string line;
  std::getline(csv, line);
  std::vector<std::string> header = Split(line, ',');
  for (size_t i = 0; i < header.size(); i++) {
    // The type is the last character of the name, so "price:n" is a number; anything but n or d is
    // text. No name may be empty, and a carriage return at the line's end would be taken as the
    // type.
    char t = header[i].back();
    Define(int(i + 1), kFieldKindStored, t == 'n' ? 2 : t == 'd' ? 3 : 1, scan);
  }
  FileNumber records = kNoFileNumber, record = kNoFileNumber, all = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&record);
  NewFileNumber(&all);
  DbGetOrPutPtr(mainStore, ClassItemsKey, records);
  DbGetOrPutPtr(mainStore, AllRecordsKey, all);
  uint32_t n = 0;
  while (std::getline(csv, line)) {
    // Lines are split at each comma with no regard to quotes, so a value can't contain one.
    std::vector<std::string> values = Split(line, ',');
    unsigned char id[8];
    MakeLongKey(++n, id);
    DbPutPtr(records, id, record);
    for (size_t i = 0; i < values.size() && i < header.size(); i++) {
      // An empty value is not stored at all, and values beyond the named columns are ignored.
      if (values[i].empty()) continue;
      Str255 text;
      ToStr(values[i], text);
      DbPut(record, U(Key(int(i + 1))), text);
    }
    DbPutKey(all, id);
    file.recordCount++;
  }
  FreeFileNumber(all);
  FreeFileNumber(record);
  FreeFileNumber(records);
  // The cursor opened next runs over the found set, so that set has to exist first.
  FindAll();
  OpenFileCursor(&file, nullptr, FoundSetKey, false, &file.recordCursor);

  std::ifstream commands(argv[2]);
  std::ofstream out(argv[3]);
  auto began = std::chrono::steady_clock::now();
  while (std::getline(commands, line)) {
    std::vector<std::string> a = Split(line, '\t');
    if (a.empty()) continue;
    if (getenv("QUERY_CHECK_TIMES") != nullptr) {
      auto now = std::chrono::steady_clock::now();
      std::cerr << std::chrono::duration<double>(now - began).count() << "s before " << a[0] << " "
                << (a.size() > 1 ? a[1] : "") << "\n";
    }
    // An unknown command, or one with too few parts, matches no branch and writes no line.
    if (a[0] == "all") {
      FindAll();
    } else if (a[0] == "find" && a.size() >= 2) {
      ErrorNumber r = 0;
      std::string ids = Find(std::vector<std::string>(a.begin() + 2, a.end()), &r);
      out << a[1] << "\t" << r << "\t" << ids << "\n";
    } else if (a[0] == "sort" && a.size() >= 3) {
      ErrorNumber r = Sort(a[2]);
      out << a[1] << "\t" << r << "\t" << SortedIds() << "\n";
    } else if (a[0] == "summary" && a.size() >= 8) {
      // The 0 is fixed and keeps the three columns of the other results.
      out << a[1] << "\t0\t" << Summary(std::vector<std::string>(a.begin() + 2, a.end())) << "\n";
    }
    // Flushed after each command, so that the results so far survive if a later one crashes.
    out.flush();
  }
  // The cursor goes before the cursor table, and both go before the stores they read. The files
  // are deleted once the engine has stopped.
  CloseRecordCursor(&file.recordCursor);
  DisposeRecordCursors();
  DisposeLockContexts(&LocalLockContexts);
  DbCloseFile(mainStore);
  DbCloseFile(tempStore);
  DbStopEngine();
  OSDelete((base + ".main.db").c_str());
  OSDelete((base + ".temp.db").c_str());
  return 0;
}
