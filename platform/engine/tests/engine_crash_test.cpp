// Kills a writing child at random moments and checks that the file always opens clean, in the
// state of the last flush the child completed. ENGINE_CRASH_ROUNDS sets the number of kills.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine_workload.h"

using namespace enginetest;

namespace {

[[noreturn]] void RunChild(const std::string& path, uint32_t seed, uint32_t from, int out) {
  int16_t id = 0;
  LocalGetNewId(&id);
  if (LocalOpen(id, path.c_str(), 0, false) != 0) _exit(3);
  Contents unused;
  for (uint32_t seq = from;; seq++) {
    ApplyBatch(seed, seq, id, unused);
    unused.clear();
    if (LocalFlushBuffers() != 0) _exit(4);
    if (write(out, &seq, sizeof seq) != sizeof seq) _exit(5);
    // Compaction changes no record: a kill inside it must leave exactly batch `seq`.
    if (seq % 4 == 0 && LocalCompress(id) != 0) _exit(6);
  }
}

TEST(EngineCrash, EveryKillLeavesTheLastCompletedFlush) {
  int rounds = 300;
  if (const char* e = getenv("ENGINE_CRASH_ROUNDS")) rounds = atoi(e);
  const uint32_t seed = uint32_t(time(nullptr));
  std::string path = TempPath("crash");
  {
    int16_t id = 0;
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
    ASSERT_EQ(0, LocalFreeId(id));
  }
  Contents model;     // state after batch `done`
  uint32_t done = 0;  // batches 1..done are in the file
  std::mt19937 rng(seed);
  int ahead = 0;
  for (int round = 0; round < rounds; round++) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunChild(path, seed, done + 1, fds[1]);
    }
    close(fds[1]);
    uint32_t last = done, seq = 0;
    // Every other child is killed only after its first reported flush, so the file moves on
    // however slowly a loaded machine runs the children.
    if (round % 2 == 1 && read(fds[0], &seq, sizeof seq) == sizeof seq) last = seq;
    usleep(useconds_t(rng() % 40000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
    while (read(fds[0], &seq, sizeof seq) == sizeof seq) last = seq;
    close(fds[0]);
    // The child may have finished one more flush than it managed to report.
    Contents reported = model;
    for (uint32_t s = done + 1; s <= last; s++) ApplyBatch(seed, s, 0, reported);
    Contents oneMore = reported;
    ApplyBatch(seed, last + 1, 0, oneMore);

    int16_t id = 0;
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, false)) << "round " << round << " seed " << seed;
    ASSERT_EQ(0, LocalVerify(id)) << "round " << round << " seed " << seed;
    Contents got = Dump(id);
    ASSERT_EQ(0, LocalFreeId(id));
    if (got == reported) {
      model = std::move(reported);
      done = last;
    } else {
      if (got != oneMore) {
        Contents probe;
        for (uint32_t s2 = 1; s2 < last + 30; s2++) {
          ApplyBatch(seed, s2, 0, probe);
          if (probe == got)
            fprintf(stderr, "file matches batch %u (done %u last %u)\n", s2, done, last);
        }
        for (auto& [k, v] : got)
          if (!reported.count(k) || reported[k] != v)
            fprintf(stderr, "file has %s (%zu bytes) %s\n", k.c_str(), v.size(),
                    reported.count(k) ? "changed" : "extra");
        for (auto& [k, v] : reported)
          if (!got.count(k)) fprintf(stderr, "file lacks %s\n", k.c_str());
      }
      ASSERT_TRUE(got == oneMore) << "round " << round << " seed " << seed
                                  << ": file holds neither batch " << last << " nor " << last + 1;
      model = std::move(oneMore);
      done = last + 1;
      ahead++;
    }
  }
  EXPECT_GE(done, uint32_t(rounds / 2)) << "the children made too little progress";
  RecordProperty("batches", int(done));
  RecordProperty("unreported", ahead);
  OSDelete(path.c_str());
}

}  // namespace

namespace {

TEST(EngineLocks, AnotherProcessCannotOpenAWrittenStore) {
  std::string path = TempPath("lock");
  int go[2], back[2];
  ASSERT_EQ(0, pipe(go));
  ASSERT_EQ(0, pipe(back));
  // The child is made before the store is opened, so only the file lock can stop it.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(2);
    int16_t w = 0, r = 0, o = 0;
    LocalGetNewId(&w);
    LocalGetNewId(&r);
    LocalGetNewId(&o);
    std::string other = "./" + path;  // the same file under another spelling
    int16_t results[4] = {LocalOpen(w, path.c_str(), 0, false), LocalOpen(r, path.c_str(), 0, true),
                          LocalHBCheck(path.c_str(), nullptr),
                          LocalOpen(o, other.c_str(), 0, false)};
    if (write(back[1], results, sizeof results) != sizeof results) _exit(2);
    _exit(0);
  }
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  ASSERT_EQ(0, PutText(id, "a", "1"));
  ASSERT_EQ(0, LocalFlushBuffers());
  ASSERT_EQ(1, write(go[1], "g", 1));
  int16_t results[4] = {};
  ASSERT_EQ(ssize_t(sizeof results), read(back[0], results, sizeof results));
  waitpid(pid, nullptr, 0);
  for (int fd : {go[0], go[1], back[0], back[1]}) close(fd);
  EXPECT_EQ(kEngBusy, results[0]);
  EXPECT_EQ(kEngBusy, results[1]);
  EXPECT_EQ(kEngBusy, results[2]);
  EXPECT_EQ(kEngBusy, results[3]);
  // the store is untouched and, once closed, free for others
  EXPECT_EQ(0, LocalVerify(id));
  ASSERT_EQ(0, LocalFreeId(id));
  unsigned char version[256];
  EXPECT_EQ(0, LocalHBCheck(path.c_str(), version));
  OSDelete(path.c_str());
}

}  // namespace
