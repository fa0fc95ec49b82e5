// Records of 10 fields (text, number, date) created through SetFieldValue and committed one
// by one, then read back through a cursor and GetFieldValue; the same rows inserted into
// SQLite (one table, one transaction) and read back, in the same run. Prints records per
// second and the ratios.
// Usage: records_bench [records]
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>

#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "tb_memory.h"

namespace {

// Runs the same write and read loops against the record engine (Ours) and SQLite (Sqlite), with
// FieldText producing identical text for both from the record and field numbers alone, so no rows
// are held in memory. Each runner returns its seconds and a checksum of the lengths it read back,
// and main turns these into rates and compares the checksums. In Ours the engine, stores, lock
// context, services and field definitions must be in place before the cursor is opened, since both
// loops work through that one cursor.
constexpr int kFields = 10;
// Type 1 is text, 2 a number and 3 a date, as FieldText writes them. The list needs kFields
// entries, and the SQL in Sqlite spells out the same ten columns.
const uint8_t kTypes[kFields] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1};

double Seconds(const std::function<void()>& f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The text of field f of record i.
void FieldText(int i, int f, char* out) {
  // The callers' buffers must hold 64 bytes. For record 5, field 1 is a number, 5 * 7 + 1 and 5 %
  // 100, giving "36.05"; field 2 is a date, "6/6/1995".
  switch (kTypes[f]) {
    case 1: snprintf(out, 64, "name %d of record %d", f, i); break;
    case 2: snprintf(out, 64, "%d.%02d", i * 7 + f, i % 100); break;
    // The day stops at 28, so each month and day pair is a valid date; years run from 1990 to
    // 2019.
    default: snprintf(out, 64, "%d/%d/%d", 1 + i % 12, 1 + i % 28, 1990 + i % 30); break;
  }
}

void Die(const char* what) {
  fprintf(stderr, "records_bench: %s\n", what);
  exit(1);
}

// Only the service that registers new records is supplied; the other entries are null. The table
// is static because its address is handed to SetLockedItemServices.
const LockedItemServices kNewRecords = {RegisterNewRecordService, nullptr, nullptr, nullptr, nullptr};

FileNumber CreateStore(const char* path) {
  OSDelete(path);
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 name;
  // The length goes into one byte, so a path must stay within 255 characters.
  name[0] = uint8_t(strlen(path));
  memcpy(name + 1, path, name[0]);
  if (!DbCreateFile(n, name, 0)) Die("cannot create a store");
  return n;
}

// Times are in seconds. The checksum adds up the lengths of the values read, so it shows a
// difference in total length, not in content.
struct Result {
  double write = 0, read = 0;
  long long checksum = 0;
};

Result Ours(int records) {
  fakes::Reset();
  DbStartEngine();
  InitKindKeys();
  // The open-file list and the lock context are given this local's address, so it has to stay in
  // scope until the engine has stopped.
  FileRecord file{};
  FileNumber mainStore = CreateStore("records_bench_main.db");
  FileNumber tempStore = CreateStore("records_bench_temp.db");
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
  file.temporaryStore = tempStore;
  file.fileLockLevel = kFileLockNotHeld;
  // The loop creates records and sets their fields through the normal editing calls, so the file
  // is given both privileges.
  file.privilegeFlags = kMayCreateRecords | kMayEditRecords;
  fakes::AddOpenFile("Bench", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, mainStore);
  file.localLockContext = local;
  SetLockedItemServices(&kNewRecords);
  InitRecordCursors();
  FieldRef refs[kFields];
  for (int f = 0; f < kFields; f++) {
    FieldDefinition d{};
    d.kind = kFieldKindStored;
    d.type = kTypes[f];
    d.access = 1;
    d.repetitions = 1;
    unsigned char key[3] = {2, 1, uint8_t(f + 1)};
    StoreFieldDefinition(&file, key, &d);
    // Field references are resolved once here and reused for each record, which keeps the lookup
    // out of both timings.
    if (!FieldRefFromParts(&file, nullptr, key, &refs[f])) Die("no field");
  }
  RecordCursor* c = nullptr;
  if (!OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c)) Die("no cursor");
  Result r;
  r.write = Seconds([&] {
    Str255 text;
    for (int i = 0; i < records; i++) {
      // The new record becomes the one the cursor edits: the SetFieldValue calls fill it and
      // EndRecordEdit finishes it before the next is begun.
      if (NewRecordOrRequest(c, false, false) != 0) Die("new record");
      for (int f = 0; f < kFields; f++) {
        char s[64];
        FieldText(i, f, s);
        // The value is handed over as length-prefixed text, with the same length passed separately
        // to InitFieldValue.
        text[0] = uint8_t(strlen(s));
        memcpy(text + 1, s, text[0]);
        FieldValue v;
        InitFieldValue(text, nullptr, text[0], &v);
        if (SetFieldValue(c, &refs[f], &v, false, nullptr) != 0) Die("set field");
      }
      EndRecordEdit(c);
    }
    // Flushing inside the clock charges the pending writes to the write time, as COMMIT does on
    // the SQLite side.
    DbFlushBuffers();
  });
  r.read = Seconds([&] {
    Str255 text;
    // Reading starts again at record 1, because the write loop leaves the cursor at the last
    // record created.
    bool more = GoToCursorRecord(c, 1);
    while (more) {
      for (int f = 0; f < kFields; f++) {
        FieldValue v;
        // The value starts with length 0 over the shared buffer; GetFieldValue sets the length
        // that the checksum adds.
        InitFieldValue(text, nullptr, 0, &v);
        if (GetFieldValue(c, &refs[f], &v) != 0) Die("get field");
        r.checksum += v.length;
      }
      more = MoveCursorBy(c, 1);
    }
  });
  CloseRecordCursor(&c);
  DisposeRecordCursors();
  // Uninstalls the service table once the cursors are gone and before the stores close.
  SetLockedItemServices(nullptr);
  DbCloseFile(mainStore);
  DbCloseFile(tempStore);
  DbStopEngine();
  OSDelete("records_bench_main.db");
  OSDelete("records_bench_temp.db");
  return r;
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Die(err ? err : sql);
}

Result Sqlite(int records) {
  remove("records_bench.sqlite");
  sqlite3* db = nullptr;
  if (sqlite3_open("records_bench.sqlite", &db) != SQLITE_OK) Die("sqlite3_open");
  // All ten columns are TEXT, so numbers and dates come back exactly as written and their lengths
  // can be compared with the engine's.
  Exec(db,
       "CREATE TABLE t(id INTEGER PRIMARY KEY, f1 TEXT, f2 TEXT, f3 TEXT, f4 TEXT, f5 TEXT, "
       "f6 TEXT, f7 TEXT, f8 TEXT, f9 TEXT, f10 TEXT)");
  Result r;
  r.write = Seconds([&] {
    sqlite3_stmt* ins = nullptr;
    // The statement is prepared once and reset after each row; preparing and finalizing it count
    // towards the write time.
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    Exec(db, "BEGIN");
    for (int i = 0; i < records; i++) {
      sqlite3_bind_int(ins, 1, i + 1);
      for (int f = 0; f < kFields; f++) {
        char s[64];
        FieldText(i, f, s);
        // Parameters count from 1 and the first is the id, so field 0 goes to parameter 2.
        sqlite3_bind_text(ins, f + 2, s, -1, SQLITE_TRANSIENT);
      }
      if (sqlite3_step(ins) != SQLITE_DONE) Die("insert");
      sqlite3_reset(ins);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(ins);
  });
  r.read = Seconds([&] {
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM t ORDER BY id", -1, &all, nullptr);
    while (sqlite3_step(all) == SQLITE_ROW)
      for (int f = 0; f < kFields; f++) r.checksum += sqlite3_column_bytes(all, f + 1);
    sqlite3_finalize(all);
  });
  sqlite3_close(db);
  remove("records_bench.sqlite");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? atoi(argv[1]) : 1000000;
  if (records < 1) records = 1;
  Result ours = Ours(records);
  Result peer = Sqlite(records);
  printf("%d records of %d fields (text, number, date)\n", records, kFields);
  printf("%-8s %14s %14s\n", "", "write rec/s", "read rec/s");
  printf("%-8s %14.0f %14.0f\n", "ours", records / ours.write, records / ours.read);
  printf("%-8s %14.0f %14.0f\n", "sqlite", records / peer.write, records / peer.read);
  // The ratio of rates is the inverse ratio of times, hence SQLite's seconds on top: 2 s against
  // our 4 s gives 0.500, and above 1 means the engine is faster.
  printf("ratio ours/sqlite: write %.3f, read %.3f\n", peer.write / ours.write, peer.read / ours.read);
  // A mismatch is only reported; the exit code stays 0.
  if (ours.checksum != peer.checksum)
    printf("checksums differ: %lld against %lld\n", ours.checksum, peer.checksum);
  return 0;
}
