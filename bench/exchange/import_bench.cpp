// A comma-separated file of N lines imported into a file of the record layer (add mode,
// every value into a text field, one flush at the end), against the sqlite3 shell's
// `.import` of the same file into a new table, in the same run. Prints lines per second and
// the ratio ours/sqlite3.
// Usage: import_bench [lines]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine_record_layer.h"
#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "file_errors.h"
#include "file_record.h"
#include "import_order.h"
#include "import_records_command.h"
#include "import_run.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Must agree with the fields WriteSource puts on a line and with the columns declared for sqlite3.
constexpr int kColumns = 6;
const char* const kCsv = "import_bench.csv";

double Seconds(const std::function<void()>& f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void Die(const char* what) {
  fprintf(stderr, "import_bench: %s\n", what);
  exit(1);
}

// Made-up people: a name, a city, a date, an amount, a count and a note.
void WriteSource(int lines) {
  static const char* const kNames[] = {"Ada Moll", "Kurt Brenner", "Zoe Hart", "Bob Ray, Jr."};
  static const char* const kCities[] = {"Brno", "Leeds", "Lyon", "Turku", "Porto"};
  // Binary mode keeps the written CR LF as it is on every platform.
  FILE* f = fopen(kCsv, "wb");
  if (f == nullptr) Die("cannot write the source");
  for (int i = 0; i < lines; ++i)
    fprintf(f, "\"%s\",%s,%d/%d/%d,%d.%02d,%d,\"note %d, line %d\"\r\n", kNames[i % 4],
            kCities[i % 5], 1 + i % 12, 1 + i % 28, 1950 + i % 60, i * 7 % 10000, i % 100, i,
            i % 97, i);
  fclose(f);
}

const LockedItemServices kNewRecords = {RegisterNewRecordService, nullptr, nullptr, nullptr, nullptr};

// Deletes a leftover of an earlier run first, then creates an empty store. The name is passed with
// its length in the first byte, so a path can have at most 255 characters. The caller closes the
// store and frees its number.
FileNumber CreateStore(const char* path) {
  OSDelete(path);
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 name;
  name[0] = uint8_t(strlen(path));
  memcpy(name + 1, path, name[0]);
  if (!DbCreateFile(n, name, 0)) Die("cannot create a store");
  return n;
}

// Everything in here is timed by main: starting the engine, creating the stores and fields, the
// import, the flush and the clearing up. Returns the record count of the file.
int32_t Ours() {
  fakes::Reset();
  DbStartEngine();
  InitKindKeys();
  FileRecord file{};
  FileNumber mainStore = CreateStore("import_bench_main.db");
  FileNumber tempStore = CreateStore("import_bench_temp.db");
  // One store serves as the main file and for the settings and user state; only the temporary data
  // has a store of its own.
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
  file.temporaryStore = tempStore;
  file.fileLockLevel = kFileLockNotHeld;
  file.privilegeFlags = kMayCreateRecords | kMayEditRecords;
  fakes::AddOpenFile("Bench", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, mainStore);
  file.localLockContext = local;
  SetLockedItemServices(&kNewRecords);
  InitRecordCursors();
  for (int f = 1; f <= kColumns; ++f) {
    Str255 name;
    name[0] = uint8_t(snprintf(reinterpret_cast<char*>(name + 1), 200, "c%d", f));
    unsigned char key[256];
    // Creates the field and receives its key, under which the definition is then stored.
    if (CreateFieldRecords(&file, name, nullptr, key) != 0) Die("no field");
    FieldDefinition d{};
    d.kind = kFieldKindStored;
    d.type = 1;
    d.access = 1;
    d.repetitions = 1;
    StoreFieldDefinition(&file, key, &d);
  }
  // Comes after the loop, since the order is built from the file's fields and these must exist by
  // then.
  BuildImportFieldOrder(&file);
  fakes::LocalSpec(kCsv, ExchangeFileSpec);
  // The import's state is global, so it is cleared before the fields this run needs are set.
  CurrentImport = ImportState{};
  CurrentImport.type = kImportCommas;
  CurrentImport.target = &file;
  CurrentImport.quiet = true;
  CurrentImportRecord = ImportRecord{};
  // This buffer belongs to this function, which disposes of it after the import.
  CurrentImportRecord.value = NewHandle(kImportValueLimit);
  ResetSeparators();
  // The short-circuit keeps the order: the source is described only once it is open.
  if (!OpenImportSource() || !DescribeImportSource(CurrentImport, kImportCommas)) Die("no source");
  RunImport(&file);
  // The single flush is inside the measured time, so writing out the changed pages counts towards
  // our figure.
  DbFlushBuffers();
  CloseImportSource();
  DisposeHandle(CurrentImportRecord.value);
  const int32_t made = file.recordCount;
  // The cursors and lock contexts go before the stores they work on are closed, and the engine
  // stops last.
  DisposeRecordCursors();
  DisposeLockContexts(&LocalLockContexts);
  SetLockedItemServices(nullptr);
  DbCloseFile(mainStore);
  DbCloseFile(tempStore);
  FreeFileNumber(mainStore);
  FreeFileNumber(tempStore);
  DbStopEngine();
  OSDelete("import_bench_main.db");
  OSDelete("import_bench_temp.db");
  return made;
}

void Sqlite() {
  // A database left from an earlier run would already have table t, and CREATE TABLE would fail.
  remove("import_bench.sqlite");
  std::string command = std::string("sqlite3 import_bench.sqlite \".mode csv\" \".import ") + kCsv +
                        " t\"";
  // The table has no header line: its columns are declared first.
  std::string create = "sqlite3 import_bench.sqlite \"CREATE TABLE t(c1,c2,c3,c4,c5,c6)\"";
  // Each call starts a shell and a sqlite3 process, and that start-up is part of the peer's time.
  // The table is created first; if that fails the import is not tried.
  if (system(create.c_str()) != 0 || system(command.c_str()) != 0) Die("sqlite3 failed");
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? atoi(argv[1]) : 200000;
  WriteSource(lines);
  int32_t made = 0;
  const double ours = Seconds([&] { made = Ours(); });
  const double peer = Seconds(Sqlite);
  // Both counts are printed so that a line that made no record shows up.
  printf("lines %d, records made %d\n", lines, int(made));
  printf("ours:    %.2f s, %.0f lines/s\n", ours, lines / ours);
  printf("sqlite3: %.2f s, %.0f lines/s (.import)\n", peer, lines / peer);
  // Our time over sqlite3's: 3 s against 2 s prints 1.50, so above 1 ours is slower.
  printf("ratio ours/sqlite3: %.2f\n", ours / peer);
  remove("import_bench.sqlite");
  remove(kCsv);
  return 0;
}
