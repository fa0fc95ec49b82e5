// A text field over N records indexed with BuildFieldIndex, then 100k lookups of random
// values through the index (the value's entries and its records); the same rows in SQLite
// with CREATE INDEX and 100k indexed SELECTs, in the same run. Every value is held by two
// records. Prints the times and the ratios.
// Usage: index_bench [records] [lookups]
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_indexes.h"
#include "file_record.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "structure_catalog.h"

namespace {

// The field's key: a length byte of 2, then the two key bytes.
const unsigned char kField[] = {2, 1, 1};

double Seconds(const std::function<void()>& f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void Die(const char* what) {
  fprintf(stderr, "index_bench: %s\n", what);
  exit(1);
}

// The value of record i: one of records / 2 words, each held twice.
void ValueText(int i, int records, char* out) { snprintf(out, 32, "KEY%08d", i % (records / 2 + 1)); }

// What each side reports: build and lookup in seconds, and found, the rows summed over all
// lookups, which must be equal on both sides.
struct Result {
  double build = 0, lookup = 0;
  long long found = 0;
};

Result Ours(int records, const std::vector<int>& wanted) {
  fakes::Reset();
  DbStartEngine();
  InitKindKeys();
  InitEngineContexts();
  const char* path = "index_bench_main.db";
  OSDelete(path);
  FileNumber main = kNoFileNumber;
  NewFileNumber(&main);
  Str255 name;
  name[0] = uint8_t(strlen(path));
  memcpy(name + 1, path, name[0]);
  if (!DbCreateFile(main, name, 0)) Die("cannot create a store");
  FileRecord file{};
  // One store plays every role here, the temporary one included.
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = main;
  file.temporaryStore = main;
  file.fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile("Bench", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, main);
  file.localLockContext = local;
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = 1;
  d.access = 1;
  d.repetitions = 1;
  // The definition is in the store before the index is built, so the field is known as a stored
  // one by then.
  StoreFieldDefinition(&file, kField, &d);

  // The records, written straight into their levels (not timed).
  FileNumber recordLevels = kNoFileNumber, record = kNoFileNumber, list = kNoFileNumber;
  NewFileNumber(&recordLevels);
  NewFileNumber(&record);
  NewFileNumber(&list);
  // Sets two positions in the main store: the level that holds the records and the list of all
  // record ids.
  DbGetOrPutPtr(main, ClassItemsKey, recordLevels);
  DbGetOrPutPtr(main, AllRecordsKey, list);
  for (int i = 0; i < records; i++) {
    unsigned char id[8];
    // Ids start at 1, as they do in the SQLite table.
    MakeLongKey(uint32_t(i + 1), id);
    char s[32];
    ValueText(i, records, s);
    Str255 value;
    value[0] = uint8_t(strlen(s));
    memcpy(value + 1, s, value[0]);
    // Moves to the record's own level, created if absent, and puts the value under the field key.
    // The id also goes into the list of all records, so both places name the same records.
    DbGetOrPutPtr(recordLevels, id, record);
    DbPut(record, kField, value);
    DbPutKey(list, id);
  }
  // The records bypassed the layer that creates them, so the count is set by hand.
  file.recordCount = records;
  // Writes the records out now, so that the timed build does not pay for them.
  DbFlushBuffers();

  Result r;
  r.build = Seconds([&] {
    if (BuildFieldIndex(main, kField, nullptr) != 0) Die("build");
    // The flush belongs to the build, as the commit belongs to SQLite's CREATE INDEX.
    DbFlushBuffers();
  });
  unsigned char indexKey[256];
  // A length byte of 4, then the four bytes under which the finished index is found in the main
  // store.
  indexKey[0] = 4;
  memcpy(indexKey + 1, "\x01\x01\x01\x01", 4);
  FileNumber index = kNoFileNumber, entries = kNoFileNumber;
  NewFileNumber(&index);
  NewFileNumber(&entries);
  if (!DbFindPtr(main, indexKey, index)) Die("no index");
  r.lookup = Seconds([&] {
    unsigned char key[256];
    uint8_t data[kMaxRecordData];
    int16_t length = 0;
    // Each number is a record's index, turned back into that record's value, so every lookup asks
    // for a value that was stored.
    for (int i : wanted) {
      char s[32];
      ValueText(i, records, s);
      unsigned char value[256];
      value[0] = uint8_t(strlen(s));
      memcpy(value + 1, s, value[0]);
      // A value missing from the index adds nothing to found, and the comparison at the end of
      // main then reports the difference.
      if (!DbFindPtr(index, value, entries)) continue;
      // The entries, then the postings: one per record holding the value.
      while (DbNextData(entries, key, data, &length))
        if (key[0] > 0 && key[1] == 0xFF) r.found++;
    }
  });
  FreeFileNumber(index);
  FreeFileNumber(entries);
  FreeFileNumber(recordLevels);
  FreeFileNumber(record);
  FreeFileNumber(list);
  DbCloseFile(main);
  DbStopEngine();
  OSDelete(path);
  return r;
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  // SQLite may fail without giving a message; the statement itself is printed then.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Die(err ? err : sql);
}

Result Sqlite(int records, const std::vector<int>& wanted) {
  remove("index_bench.sqlite");
  sqlite3* db = nullptr;
  if (sqlite3_open("index_bench.sqlite", &db) != SQLITE_OK) Die("sqlite3_open");
  Exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?)", -1, &ins, nullptr);
  // One transaction for all rows keeps the untimed load from committing once per insert.
  Exec(db, "BEGIN");
  for (int i = 0; i < records; i++) {
    char s[32];
    ValueText(i, records, s);
    sqlite3_bind_int(ins, 1, i + 1);
    // SQLITE_TRANSIENT makes SQLite copy the text, since s lives only for this turn of the loop;
    // -1 means up to the terminating zero.
    sqlite3_bind_text(ins, 2, s, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(ins) != SQLITE_DONE) Die("insert");
    sqlite3_reset(ins);
  }
  Exec(db, "COMMIT");
  sqlite3_finalize(ins);
  Result r;
  // Outside an explicit transaction the statement commits by itself, so the commit is part of the
  // build time.
  r.build = Seconds([&] { Exec(db, "CREATE INDEX tv ON t(v)"); });
  r.lookup = Seconds([&] {
    sqlite3_stmt* q = nullptr;
    // The index on v also holds each row's id, so the query can be answered from the index without
    // visiting the table.
    sqlite3_prepare_v2(db, "SELECT id FROM t WHERE v = ?", -1, &q, nullptr);
    for (int i : wanted) {
      char s[32];
      ValueText(i, records, s);
      sqlite3_bind_text(q, 1, s, -1, SQLITE_TRANSIENT);
      while (sqlite3_step(q) == SQLITE_ROW) r.found++;
      // A statement must be reset before its parameter can be bound again.
      sqlite3_reset(q);
    }
    sqlite3_finalize(q);
  });
  sqlite3_close(db);
  remove("index_bench.sqlite");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? atoi(argv[1]) : 1000000;
  int lookups = argc > 2 ? atoi(argv[2]) : 100000;
  // At least 2 records keeps the modulo below from dividing by zero, and at least one lookup keeps
  // the vector's size valid.
  if (records < 2) records = 2;
  if (lookups < 1) lookups = 1;
  // The fixed seed repeats the same lookups in each run, and both sides get the same list.
  std::mt19937 random(17);
  std::vector<int> wanted(static_cast<size_t>(lookups));
  for (int& i : wanted) i = int(random() % uint32_t(records));
  Result ours = Ours(records, wanted);
  Result peer = Sqlite(records, wanted);
  printf("%d records, one text field, %d lookups\n", records, lookups);
  printf("%-8s %12s %14s %12s\n", "", "build s", "lookups/s", "rows found");
  printf("%-8s %12.3f %14.0f %12lld\n", "ours", ours.build, lookups / ours.lookup, ours.found);
  printf("%-8s %12.3f %14.0f %12lld\n", "sqlite", peer.build, lookups / peer.lookup, peer.found);
  // The peer's time over ours: 3 s for SQLite and 2 s for ours print 1.500.
  printf("ratio ours/sqlite (above 1: ours faster): build %.3f, lookups %.3f\n",
         peer.build / ours.build, peer.lookup / ours.lookup);
  if (ours.found != peer.found) printf("rows found differ\n");
  return 0;
}
