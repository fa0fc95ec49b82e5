// Finds (equals, begins with, contains, a number range), a sort by two fields and totals by
// a break field over N records through the query engine (PerformFindRequests, SortRecordList,
// ComputeSummary), and the same questions to SQLite over the same rows with indexes on the
// searched columns, in the same run. Indexes are built before the timed work on both sides.
// Prints the times, the rows each found and the ratios.
// Usage: query_bench [records]
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_indexes.h"
#include "file_record.h"
#include "find_requests.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "summaries.h"

namespace {

// Generates one set of pseudo-random rows and hands it to two runners, Ours and Sqlite, which each
// load it, time the same steps through Seconds and return a Result whose slots main prints side by
// side. On the engine side Find, FindAll and Sort share the globals file and mainStore, so they
// work only between Ours opening the stores and closing them. The order inside Ours matters:
// indexes are built before the finds, FindAll widens the found set before the sort, and a sort by
// group precedes the totals. A failed check ends the process through Die.
const char* kCities[] = {"paris", "berlin", "new york", "rome", "oslo", "new delhi", "bern", "york",
                         "lima", "los angeles", "bergen", "madrid", "lisbon", "vienna", "prague", "dublin"};
const char* kNames[] = {"smith", "miller", "baker", "becker", "fisher", "wagner", "weber", "meyer",
                        "keith", "roth", "schulz", "hoffmann", "koch", "richter", "klein", "wolf"};
const char* kGroups[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};

// Amount and quantity are kept as text too, because the engine side stores text; the SQLite side
// converts them when it binds.
struct Row {
  std::string city, name, group, amount, qty;
};

std::vector<Row> MakeRows(int n) {
  // The fixed seed repeats the same sequence of draws on each run, so timings of two runs cover
  // the same data.
  std::mt19937 random(42);
  std::vector<Row> rows(static_cast<size_t>(n));
  char buffer[32];
  for (Row& r : rows) {
    // The moduli here and below must match the lengths of the name arrays, 16, 16 and 8; a larger
    // one would read past the end.
    r.city = kCities[random() % 16];
    r.name = std::string(kNames[random() % 16]) + std::to_string(random() % 1000);
    r.group = kGroups[random() % 8];
    // Amounts run from -500.00 to 1499.99: a draw of 60000 gives 600.00 - 500.00 = 100.00. The
    // range find from 100 to 200 therefore matches draws 60000 to 70000, about 5% of the rows.
    snprintf(buffer, sizeof buffer, "%.2f", double(random() % 200000) / 100.0 - 500.0);
    r.amount = buffer;
    r.qty = std::to_string(random() % 51);
  }
  return rows;
}

// Uses the steady clock, so a change of the system time during a run cannot distort the result.
double Seconds(const std::function<void()>& f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
void Die(const char* what) {
  fprintf(stderr, "query_bench: %s\n", what);
  exit(1);
}

// The values double as the last byte of each field's key, so they start at 1 and must follow the
// order of the values array in Ours.
enum { kCity = 1, kName = 2, kGroup = 3, kAmount = 4, kQty = 5, kTotal = 6 };
const int kQuestions = 7;
const char* kLabels[kQuestions] = {"find equals", "find begins with", "find contains", "find range",
                                   "sort by two fields", "totals by group", "(index build)"};

// Slots follow kLabels. The last one holds the index build, which has a time but no rows, so its
// count stays 0.
struct Result {
  double seconds[kQuestions] = {};
  long long rows[kQuestions] = {};
};

// Builds three bytes: 2, 1, field. The first byte counts those after it, as in the other keys
// written out by hand here; kAmount gives 2, 1, 4.
std::string Key(int field) { return std::string("\x02\x01", 2) + char(field); }
// The pointer lasts only as long as the string. Passing U(Key(f)) straight into a call works
// because the temporary lives until the full expression ends; storing the pointer would leave it
// dangling.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Writes a length byte and then the text with no terminator: "paris" becomes 5 followed by five
// letters. The text must be at most 255 bytes to fit both the length byte and a Str255.
void ToStr(const std::string& s, unsigned char* out) {
  out[0] = uint8_t(s.size());
  memcpy(out + 1, s.data(), s.size());
}

FileRecord file{};
FileNumber mainStore = kNoFileNumber, tempStore = kNoFileNumber;

FileNumber Create(const char* path) {
  // Removes what an earlier run may have left, for instance one that ended in Die before its
  // cleanup, so the store starts new.
  OSDelete(path);
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 name;
  ToStr(path, name);
  if (!DbCreateFile(n, name, 0)) Die("cannot create a store");
  return n;
}

long long CountList(FileNumber list) {
  long long n = 0;
  unsigned char key[256];
  // The walk must start from the first key, whatever position the list was left at.
  DbRewind(list);
  while (DbNextKey(list, key)) n++;
  return n;
}

// Builds a request list with a single request, numbered 1, that holds the criterion under the
// field's key, then runs it and counts the found set. Setup and counting fall inside the caller's
// timing, just as preparing and stepping do in Count.
long long Find(int field, const char* criterion) {
  FileNumber requests = kNoFileNumber, request = kNoFileNumber, found = kNoFileNumber;
  NewFileNumber(&requests);
  NewFileNumber(&request);
  NewFileNumber(&found);
  DbPutPtr(mainStore, FindRequestItemsKey, requests);
  unsigned char key[8];
  MakeLongKey(1, key);
  DbPutPtr(requests, key, request);
  Str255 text;
  ToStr(criterion, text);
  DbPut(request, U(Key(field)), text);
  DbPutPtr(mainStore, FoundSetKey, found);
  if (PerformFindRequests(&file, requests, found) != 0) Die("find");
  long long n = CountList(found);
  FreeFileNumber(found);
  FreeFileNumber(request);
  FreeFileNumber(requests);
  return n;
}

void FindAll() {
  FileNumber all = kNoFileNumber, found = kNoFileNumber;
  NewFileNumber(&all);
  NewFileNumber(&found);
  DbFindPtr(mainStore, AllRecordsKey, all);
  DbPutPtr(mainStore, FoundSetKey, found);
  // Copies the list of all records into the found set. Without this the sort and totals would
  // cover just the records of the last find, while SQLite works on the whole table.
  UnionRecordLists(found, all);
  file.foundCount = file.recordCount;
  FreeFileNumber(found);
  FreeFileNumber(all);
}

// Sorts the found set by the given fields, most significant first, leaves the result under
// OrderTreeKey in mainStore and returns the number of records met when walking it. The walk counts
// towards the time when the caller is timing.
long long Sort(const std::vector<std::pair<int, uint8_t>>& entries) {
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  DbPutPtr(mainStore, SortOrderKey, order);
  uint8_t n = 0;
  for (auto [field, flags] : entries) {
    // An entry holds the flags in byte 1 and the three-byte field key from byte 2; the remaining
    // bytes stay zero.
    uint8_t entry[kSortEntrySize] = {};
    std::string k = Key(field);
    memcpy(entry + 2, k.data(), k.size());
    entry[1] = flags;
    // The last byte numbers the entries from 1, so for quantity then name the keys end in 1 and 2
    // and keep the order of the argument.
    unsigned char key[4] = {3, 2, 0, ++n};
    DbPutData(order, key, entry, kSortEntrySize);
  }
  if (SortRecordList(&file, FoundSetKey, 0, false, order, mainStore, OrderTreeKey) != 0) Die("sort");
  FreeFileNumber(order);
  // SortRecordList is called directly, so the file's sort state is set here by hand, and summaries
  // belonging to the earlier order are invalidated with it.
  file.sortState = kSorted;
  InvalidateSortedSummaries(&file);
  // Walk the order once, as browsing it would.
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  unsigned char key[256];
  int16_t changed = 0;
  long long rows = 0;
  for (bool more = OrderTreeFirst(mainStore, slot, key); more; more = OrderTreeNext(slot, 0, &changed, key)) rows++;
  OrderTreeCloseCursor(slot);
  return rows;
}

Result Ours(const std::vector<Row>& rows) {
  fakes::Reset();
  DbStartEngine();
  InitKindKeys();
  InitEngineContexts();
  InitRecordCursors();
  OrderTreeInitCursors();
  mainStore = Create("query_bench_main.db");
  tempStore = Create("query_bench_temp.db");
  // One store plays all four roles; only temporary data gets a store of its own.
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
  file.temporaryStore = tempStore;
  file.fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile("Bench", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, mainStore);
  file.localLockContext = local;
  for (int f = kCity; f <= kTotal; f++) {
    FieldDefinition d{};
    // Fields 1 to 5 are stored and field 6 is the summary. Amount, quantity and the total get type
    // 2, number; the others get type 1, text.
    d.kind = f == kTotal ? kFieldKindSummary : kFieldKindStored;
    d.type = f == kAmount || f == kQty || f == kTotal ? 2 : 1;
    d.access = 1;
    d.repetitions = 1;
    StoreFieldDefinition(&file, U(Key(f)), &d);
  }
  // The summary field's own level and options: the total of the amount.
  FileNumber fields = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&fields);
  NewFileNumber(&level);
  unsigned char classKey[] = {4, 1, 3, 1, 5};
  DbGetOrPutPtr(mainStore, classKey, fields);
  DbGetOrPutPtr(fields, U(Key(kTotal)), level);
  FreeFileNumber(level);
  FreeFileNumber(fields);
  SummaryOptions options{};
  options.kind = 1;
  // The summarised field is its key with another length byte in front: 3, then 2, 1, 4 for the
  // amount.
  options.summarisedField[0] = 3;
  memcpy(options.summarisedField + 1, Key(kAmount).data(), 3);
  PutSummaryOptions(&file, U(Key(kTotal)), &options);

  // The records, written straight into their levels (not timed).
  FileNumber records = kNoFileNumber, record = kNoFileNumber, all = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&record);
  NewFileNumber(&all);
  DbGetOrPutPtr(mainStore, ClassItemsKey, records);
  DbGetOrPutPtr(mainStore, AllRecordsKey, all);
  uint32_t n = 0;
  for (const Row& r : rows) {
    unsigned char id[8];
    // Ids start at 1, as the SQLite ids do. The same number, record, is pointed at each new
    // record's level in turn.
    MakeLongKey(++n, id);
    DbPutPtr(records, id, record);
    const std::string* values[] = {&r.city, &r.name, &r.group, &r.amount, &r.qty};
    for (int f = 0; f < 5; f++) {
      Str255 text;
      ToStr(*values[f], text);
      DbPut(record, U(Key(f + 1)), text);
    }
    // Writing the levels directly bypasses record creation, so each id has to be entered in the
    // list of all records here; FindAll copies that list.
    DbPutKey(all, id);
  }
  // The count is also kept by hand, and FindAll takes the found count from it.
  file.recordCount = int32_t(rows.size());
  FreeFileNumber(all);
  FreeFileNumber(record);
  FreeFileNumber(records);
  // Flushes the loaded records before the clock starts, so their writing is not charged to the
  // index build.
  DbFlushBuffers();
  Result out;
  out.seconds[6] = Seconds([&] {
    // Group and quantity get no index, and the SQLite side leaves the same two columns without
    // one.
    for (int f : {kCity, kName, kAmount})
      if (BuildFieldIndex(mainStore, U(Key(f)), nullptr) != 0) Die("index");
  });
  out.seconds[0] = Seconds([&] { out.rows[0] = Find(kCity, "=paris"); });
  out.seconds[1] = Seconds([&] { out.rows[1] = Find(kName, "smi"); });
  // Of the sixteen base names only "miller" contains "ill", so about one row in sixteen matches;
  // "smi" likewise fits only "smith".
  out.seconds[2] = Seconds([&] { out.rows[2] = Find(kName, "*ill*"); });
  out.seconds[3] = Seconds([&] { out.rows[3] = Find(kAmount, "100...200"); });
  FindAll();
  OpenFileCursor(&file, nullptr, FoundSetKey, false, &file.recordCursor);
  out.seconds[4] = Seconds([&] { out.rows[4] = Sort({{kQty, kSortAscending}, {kName, kSortDescending}}); });
  // Brings the records of each group together, which the break test below relies on. It replaces
  // the order by quantity and name and runs outside the clock, so the totals time covers the walk
  // and the summaries.
  Sort({{kGroup, kSortAscending}});
  out.seconds[5] = Seconds([&] {
    uint8_t slot = kNoOrderTreeSlot;
    OrderTreeOpenCursor(&slot);
    unsigned char key[256];
    // OrderTreeFirst does not report a break level, so starting at 1 makes the first record count
    // as the start of a group.
    int16_t changed = 1;
    Str255 value;
    for (bool more = OrderTreeFirst(mainStore, slot, key); more; more = OrderTreeNext(slot, 0, &changed, key)) {
      // With one sort field, a value above 1 means the record is in the same group as the one
      // before. ComputeSummary thus runs once per group, at its first record, and not once per
      // record.
      if (changed > 1) continue;
      ComputeSummary(&file, key, U(Key(kTotal)), 1, value, kSummaryAtLevel, 2, slot);
      out.rows[5]++;
    }
    OrderTreeCloseCursor(slot);
  });
  // Teardown runs from the inside out: cursor, stores, engine, and the files last, once nothing
  // holds them open.
  CloseRecordCursor(&file.recordCursor);
  DisposeRecordCursors();
  DbCloseFile(mainStore);
  DbCloseFile(tempStore);
  DbStopEngine();
  OSDelete("query_bench_main.db");
  OSDelete("query_bench_temp.db");
  return out;
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Die(err ? err : sql);
}

// Steps through the whole result so that SQLite has to produce each row; the column values
// themselves are not read.
long long Count(sqlite3* db, const char* sql) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) != SQLITE_OK) Die(sql);
  long long n = 0;
  while (sqlite3_step(q) == SQLITE_ROW) n++;
  sqlite3_finalize(q);
  return n;
}

Result Sqlite(const std::vector<Row>& rows) {
  remove("query_bench.sqlite");
  sqlite3* db = nullptr;
  if (sqlite3_open("query_bench.sqlite", &db) != SQLITE_OK) Die("sqlite3_open");
  Exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, city TEXT, name TEXT, grp TEXT, amount REAL, qty INTEGER)");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?)", -1, &ins, nullptr);
  // One transaction spans the load; otherwise each insert would be committed on its own. The load
  // is untimed here, as on the engine side.
  Exec(db, "BEGIN");
  int id = 0;
  for (const Row& r : rows) {
    sqlite3_bind_int(ins, 1, ++id);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text during the call.
    sqlite3_bind_text(ins, 2, r.city.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 4, r.group.c_str(), -1, SQLITE_TRANSIENT);
    // Bound as a number so that BETWEEN, SUM and the index compare and add numerically, not as
    // text.
    sqlite3_bind_double(ins, 5, atof(r.amount.c_str()));
    sqlite3_bind_int(ins, 6, atoi(r.qty.c_str()));
    if (sqlite3_step(ins) != SQLITE_DONE) Die("insert");
    sqlite3_reset(ins);
  }
  Exec(db, "COMMIT");
  sqlite3_finalize(ins);
  Result out;
  out.seconds[6] = Seconds([&] {
    Exec(db, "CREATE INDEX tc ON t(city)");
    // LIKE ignores ASCII case by default, and SQLite can use an index for the prefix 'smi%' only
    // if the index has the matching NOCASE collation. The pattern '%ill%' has no fixed prefix to
    // look up.
    Exec(db, "CREATE INDEX tn ON t(name COLLATE NOCASE)");
    Exec(db, "CREATE INDEX ta ON t(amount)");
  });
  out.seconds[0] = Seconds([&] { out.rows[0] = Count(db, "SELECT id FROM t WHERE city = 'paris' ORDER BY id"); });
  out.seconds[1] = Seconds([&] { out.rows[1] = Count(db, "SELECT id FROM t WHERE name LIKE 'smi%' ORDER BY id"); });
  out.seconds[2] = Seconds([&] { out.rows[2] = Count(db, "SELECT id FROM t WHERE name LIKE '%ill%' ORDER BY id"); });
  out.seconds[3] = Seconds([&] { out.rows[3] = Count(db, "SELECT id FROM t WHERE amount BETWEEN 100 AND 200 ORDER BY id"); });
  out.seconds[4] = Seconds([&] { out.rows[4] = Count(db, "SELECT id FROM t ORDER BY qty, name COLLATE NOCASE DESC, id"); });
  out.seconds[5] = Seconds([&] { out.rows[5] = Count(db, "SELECT grp, SUM(amount) FROM t GROUP BY grp ORDER BY grp"); });
  sqlite3_close(db);
  remove("query_bench.sqlite");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? atoi(argv[1]) : 1000000;
  // atoi gives 0 for text that is not a number, so such an argument runs with one record.
  if (records < 1) records = 1;
  std::vector<Row> rows = MakeRows(records);
  Result ours = Ours(rows);
  Result peer = Sqlite(rows);
  printf("%d records\n%-20s %10s %10s %10s %10s %12s\n", records, "", "ours s", "sqlite s", "ours rows",
         "sqlite rows", "ours/sqlite");
  // The ratio divides times, so above 1 means the engine took longer: 0.50 s against 0.25 s prints
  // 2.00. A SQLite time of zero prints 0.00 instead of dividing by it.
  for (int i = 0; i < kQuestions; i++)
    printf("%-20s %10.3f %10.3f %10lld %10lld %12.2f\n", kLabels[i], ours.seconds[i], peer.seconds[i], ours.rows[i],
           peer.rows[i], peer.seconds[i] > 0 ? ours.seconds[i] / peer.seconds[i] : 0.0);
  return 0;
}
