// The same workload on our engine, SQLite and LMDB in one run: inserts, random reads, a full
// scan, deleting every second record, reopening; then our salvage of the result. Prints
// times, ratios and peak memory. SQLite gets the same page cache as ours and runs the reads
// in one transaction, as our reads and LMDB's do.
// Usage: engine_bench [records] [cache pages (0 = default)] [ours]
#include <lmdb.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "our_workload.h"

using namespace enginebench;

namespace {

// Set once in main before the first fork, so each child process inherits the same count.
int g_records = 1000000;

// Writing 5 to clear_refs makes Linux lower the peak resident size to the current one, so what was
// used earlier does not count. If the file cannot be opened the peak is left as it is.
void ResetPeak() {
  if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", f);
    fclose(f);
  }
}
// Takes the figure from the VmHWM line of the process status; atol skips the blanks after the
// colon and stops before the unit. Returns 0 when the status cannot be opened.
long PeakKb() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  fclose(f);
  return kb;
}
std::vector<uint32_t> ReadOrder() { return enginebench::ReadOrder(g_records); }

// Our salvage of the file the workload left: the live records, in bounded memory.
Figures RunRebuild(const std::string& path, int cachePages) {
  Figures f;
  // The limit is set for the whole process; each run has its own child, so it does not carry over
  // to another run.
  if (cachePages) LocalSetCacheLimit(cachePages);
  std::string out = path + ".rebuilt";
  unlink(out.c_str());
  int32_t result[4] = {};
  f.rebuild = Seconds([&] {
    if (OSErr e = HBRebuildFile(nullptr, path.c_str(), out.c_str(), result)) Die("rebuild", e);
  });
  // The second element of the result array is reported as the number of live records carried over.
  f.rebuilt = result[1];
  // The size has to be taken before the rebuilt copy is deleted on the next line.
  f.fileBytes = FileBytes(out);
  unlink(out.c_str());
  return f;
}

int g_cachePages = 0;
// Turns the 0 that means "default" into the engine's real page count, for SQLite's setting and for
// the printed header.
int CachePages(int cachePages) { return cachePages ? cachePages : kEngDefaultCachePages; }

// ---- SQLite: one table with a primary key, one transaction ----
void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    fprintf(stderr, "%s: %s\n", sql, err);
    exit(1);
  }
}
// SQLite's page cache set to the bytes of ours (a negative cache_size counts KiB).
void SameCache(sqlite3* db) {
  // A page counts as 4 KiB here: 1000 pages give cache_size = -4000, that is 4000 KiB.
  std::string pragma = "PRAGMA cache_size = -" + std::to_string(CachePages(g_cachePages) * 4);
  Exec(db, pragma.c_str());
}
Figures RunSqlite(const std::string& path) {
  Figures f;
  unlink(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Die("sqlite3_open", 0);
  SameCache(db);
  // WITHOUT ROWID keeps the rows in the primary key's own tree, so a lookup by key is one descent
  // rather than an index search followed by a table search.
  Exec(db, "CREATE TABLE t (k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID");
  uint8_t key[8], val[kValue];
  sqlite3_stmt *ins, *sel, *del;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &sel, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM t WHERE k = ?", -1, &del, nullptr);
  f.insert = Seconds([&] {
    Exec(db, "BEGIN");
    for (int i = 0; i < g_records; i++) {
      KeyBytes(uint64_t(i), key);
      Value(uint64_t(i), val);
      // SQLITE_STATIC makes SQLite read key and val in place, without a copy. They must stay
      // unchanged until the step is done, which holds because they are refilled only after the
      // reset.
      sqlite3_bind_blob(ins, 1, key, 8, SQLITE_STATIC);
      sqlite3_bind_blob(ins, 2, val, kValue, SQLITE_STATIC);
      if (sqlite3_step(ins) != SQLITE_DONE) Die("insert", i);
      sqlite3_reset(ins);
    }
    Exec(db, "COMMIT");
  });
  // Built outside the timed phase, so that generating the random numbers is not charged to the
  // reads.
  auto order = ReadOrder();
  f.read = Seconds([&] {
    Exec(db, "BEGIN");  // one read transaction, not one per statement
    for (uint32_t n : order) {
      KeyBytes(n, key);
      sqlite3_bind_blob(sel, 1, key, 8, SQLITE_STATIC);
      if (sqlite3_step(sel) != SQLITE_ROW || sqlite3_column_bytes(sel, 0) != kValue)
        Die("select", n);
      // The blob pointer is valid only until the statement is stepped or reset, so the byte is
      // added first. Reads add byte 0 of each value and the scan adds byte 1, in every engine,
      // which makes the totals comparable.
      f.checksum += static_cast<const uint8_t*>(sqlite3_column_blob(sel, 0))[0];
      sqlite3_reset(sel);
    }
    Exec(db, "COMMIT");
  });
  f.scan = Seconds([&] {
    Exec(db, "BEGIN");
    sqlite3_stmt* all;
    sqlite3_prepare_v2(db, "SELECT k, v FROM t ORDER BY k", -1, &all, nullptr);
    int count = 0;
    while (sqlite3_step(all) == SQLITE_ROW) {
      count++;
      f.checksum += static_cast<const uint8_t*>(sqlite3_column_blob(all, 1))[1];
    }
    sqlite3_finalize(all);
    Exec(db, "COMMIT");
    // The loop above ends on an error just as it does at the end of the rows; the count tells the
    // two apart.
    if (count != g_records) Die("sqlite scan", count);
  });
  f.del = Seconds([&] {
    Exec(db, "BEGIN");
    // Deletes the even keys: of 5 records 0, 2 and 4 go, 1 and 3 stay. Key 1 therefore survives
    // for the first read after reopening, if there are at least two records.
    for (int i = 0; i < g_records; i += 2) {
      KeyBytes(uint64_t(i), key);
      sqlite3_bind_blob(del, 1, key, 8, SQLITE_STATIC);
      if (sqlite3_step(del) != SQLITE_DONE) Die("delete", i);
      sqlite3_reset(del);
    }
    Exec(db, "COMMIT");
  });
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  sqlite3_finalize(ins);
  sqlite3_finalize(sel);
  sqlite3_finalize(del);
  sqlite3_close(db);
  // Covers opening, the cache setting, preparing the statement and one read; the close before it
  // is not timed. The operating system's file cache is not dropped.
  f.reopen = Seconds([&] {
    sqlite3_open(path.c_str(), &db);
    SameCache(db);
    sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &sel, nullptr);
    KeyBytes(1, key);
    sqlite3_bind_blob(sel, 1, key, 8, SQLITE_STATIC);
    if (sqlite3_step(sel) != SQLITE_ROW) Die("sqlite reopen", 1);
    sqlite3_finalize(sel);
  });
  sqlite3_close(db);
  f.fileBytes = FileBytes(path);
  return f;
}

// ---- LMDB: one write transaction per phase ----
Figures RunLmdb(const std::string& path) {
  Figures f;
  // With MDB_NOSUBDIR the path is the data file itself and the lock file stands beside it with the
  // suffix -lock. Both go, so the run starts empty.
  unlink(path.c_str());
  unlink((path + "-lock").c_str());
  MDB_env* env;
  MDB_dbi dbi;
  // Used for the first open and for the reopen: a closed environment handle cannot be used again,
  // so a new one is created each time.
  auto open = [&] {
    mdb_env_create(&env);
    // The map size, 1 GiB, is also the upper limit of the database; a record count that outgrows
    // it ends the run at mdb_put.
    mdb_env_set_mapsize(env, size_t(1) << 30);
    if (int e = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644)) Die("mdb_env_open", e);
  };
  open();
  uint8_t key[8], val[kValue];
  f.insert = Seconds([&] {
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, 0, &txn);
    // The null name selects the main database, which needs no mdb_env_set_maxdbs. Once this
    // transaction commits, dbi stays valid for the later ones until the environment is closed.
    mdb_dbi_open(txn, nullptr, 0, &dbi);
    for (int i = 0; i < g_records; i++) {
      KeyBytes(uint64_t(i), key);
      Value(uint64_t(i), val);
      MDB_val k{8, key}, v{kValue, val};
      if (int e = mdb_put(txn, dbi, &k, &v, 0)) Die("mdb_put", e);
    }
    if (int e = mdb_txn_commit(txn)) Die("mdb commit", e);
  });
  auto order = ReadOrder();
  f.read = Seconds([&] {
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
    for (uint32_t n : order) {
      KeyBytes(n, key);
      MDB_val k{8, key}, v;
      // v points into the memory map and is valid only while the transaction lasts, so the value
      // is used before the abort.
      if (mdb_get(txn, dbi, &k, &v) || v.mv_size != kValue) Die("mdb_get", n);
      f.checksum += static_cast<uint8_t*>(v.mv_data)[0];
    }
    // A read-only transaction has nothing to commit; aborting it just releases its snapshot.
    mdb_txn_abort(txn);
  });
  f.scan = Seconds([&] {
    MDB_txn* txn;
    MDB_cursor* cur;
    mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
    mdb_cursor_open(txn, dbi, &cur);
    MDB_val k, v;
    int count = 0;
    for (int r = mdb_cursor_get(cur, &k, &v, MDB_FIRST); r == 0;
         r = mdb_cursor_get(cur, &k, &v, MDB_NEXT)) {
      count++;
      f.checksum += static_cast<uint8_t*>(v.mv_data)[1];
    }
    mdb_cursor_close(cur);
    mdb_txn_abort(txn);
    if (count != g_records) Die("lmdb scan", count);
  });
  f.del = Seconds([&] {
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, 0, &txn);
    for (int i = 0; i < g_records; i += 2) {
      KeyBytes(uint64_t(i), key);
      MDB_val k{8, key};
      if (int e = mdb_del(txn, dbi, &k, nullptr)) Die("mdb_del", e);
    }
    if (int e = mdb_txn_commit(txn)) Die("mdb commit", e);
  });
  mdb_env_close(env);
  f.reopen = Seconds([&] {
    open();
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
    // The handle from before belonged to the closed environment, so the database is opened again
    // as part of the timed phase.
    mdb_dbi_open(txn, nullptr, 0, &dbi);
    KeyBytes(1, key);
    MDB_val k{8, key}, v;
    if (mdb_get(txn, dbi, &k, &v)) Die("lmdb reopen", 1);
    mdb_txn_abort(txn);
  });
  mdb_env_close(env);
  f.fileBytes = FileBytes(path);
  unlink((path + "-lock").c_str());
  return f;
}

// Each engine runs in a child process of its own, so its peak memory is its own.
Figures Measure(const std::function<Figures()>& run) {
  // The child sends its figures back through a pipe as raw bytes, which works because Figures
  // holds plain numbers only and both ends are the same program.
  int fds[2];
  if (pipe(fds) != 0) Die("pipe", 0);
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    ResetPeak();
    Figures f = run();
    f.peakKb = PeakKb();
    if (write(fds[1], &f, sizeof f) != ssize_t(sizeof f)) _exit(1);
    // Leaves without running exit handlers or flushing the stdio buffers inherited from the
    // parent.
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would wait forever when a child dies
  // without writing. As it is, a child that ended in Die gives a read of 0 bytes and the parent
  // stops too.
  close(fds[1]);
  Figures f;
  if (read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) Die("child run", 0);
  close(fds[0]);
  // Waits for the child to be gone, so the next engine does not run beside it.
  waitpid(pid, nullptr, 0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_records = atoi(argv[1]);
  int cachePages = argc > 2 ? atoi(argv[2]) : 0;
  g_cachePages = cachePages;
  std::string dir = "engine_bench_files";
  mkdir(dir.c_str(), 0755);
  printf(
      "%d records, 8-byte serial keys, %d-byte values; page cache: ours %d KiB, SQLite %d KiB"
      " (LMDB maps the file)\n",
      g_records, kValue, CachePages(cachePages) * 4, CachePages(cachePages) * 4);
  Figures ours = Measure([&] { return RunOurs(dir + "/ours.db", g_records, cachePages); });
  if (argc > 3 && strcmp(argv[3], "ours") == 0) {  // for profiling our side alone
    printf("ours: insert %.3f read %.3f scan %.3f delete %.3f reopen %.4f peak %ld KiB\n",
           ours.insert, ours.read, ours.scan, ours.del, ours.reopen, ours.peakKb);
    return 0;
  }
  Figures lite = Measure([&] { return RunSqlite(dir + "/sqlite.db"); });
  Figures lm = Measure([&] { return RunLmdb(dir + "/lmdb.mdb"); });
  // Different sums mean the engines did not return the same values; the timings are still printed.
  if (ours.checksum != lite.checksum || ours.checksum != lm.checksum)
    printf("warning: checksums differ\n");
  printf("%-24s %10s %10s %10s %12s %12s\n", "phase (seconds)", "ours", "SQLite", "LMDB",
         "ours/SQLite", "ours/LMDB");
  // The ratios are our time over the peer's: 2 s against 4 s prints 0.50, so below 1 ours is
  // faster.
  auto row = [](const char* name, double a, double b, double c) {
    printf("%-24s %10.3f %10.3f %10.3f %12.2f %12.2f\n", name, a, b, c, a / b, a / c);
  };
  row("insert + commit", ours.insert, lite.insert, lm.insert);
  row("random point reads", ours.read, lite.read, lm.read);
  row("full scan", ours.scan, lite.scan, lm.scan);
  row("delete every second", ours.del, lite.del, lm.del);
  row("reopen + first read", ours.reopen, lite.reopen, lm.reopen);
  printf("%-24s %10ld %10ld %10ld\n", "peak resident KiB", ours.peakKb, lite.peakKb, lm.peakKb);
  printf("%-24s %10lld %10lld %10lld\n", "file bytes", ours.fileBytes, lite.fileBytes,
         lm.fileBytes);
  // Works on the file the first child left in the directory, so it has to come after that run.
  Figures rb = Measure([&] { return RunRebuild(dir + "/ours.db", cachePages); });
  // The expected count is what the deletes left: of 5 records 3 were deleted, (5 + 1) / 2, and 2
  // remain.
  printf("ours: rebuild %.3f s, %d live records of %d, peak %ld KiB\n", rb.rebuild, rb.rebuilt,
         g_records - (g_records + 1) / 2, rb.peakKb);
  return 0;
}
