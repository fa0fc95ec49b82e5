// Kills a writing child at random moments and checks that the file always opens clean, in the
// state of the last flush the child completed. ENGINE_CRASH_ROUNDS sets the number of kills.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdlib>

#include "engine_crash_child.h"
#include "engine_workload.h"

namespace enginetest {

void RunCrashChild(const std::string& path, uint32_t seed, uint32_t from,
                   void (*report)(uint32_t seq)) {
  int16_t id = 0;
  LocalGetNewId(&id);
  if (LocalOpen(id, path.c_str(), 0, false) != 0) std::_Exit(3);
  Contents unused;
  for (uint32_t seq = from;; seq++) {
    ApplyBatch(seed, seq, id, unused);
    unused.clear();
    if (LocalFlushBuffers() != 0) std::_Exit(4);
    report(seq);
    // Compaction changes no record: a kill inside it must leave exactly batch `seq`.
    if (seq % 4 == 0 && LocalCompress(id) != 0) std::_Exit(6);
  }
}

}  // namespace enginetest

using namespace enginetest;

namespace {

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
    CrashChild* child = StartCrashChild(path, seed, done + 1);
    ASSERT_NE(nullptr, child);
    uint32_t last = done, seq = 0;
    // Every other child is killed only after its first reported flush, so the file moves on
    // however slowly a loaded machine runs the children.
    if (round % 2 == 1 && NextCrashReport(child, &seq)) last = seq;
    PauseMicroseconds(rng() % 40000);
    int status = 0;
    bool killed = KillCrashChild(child, &status);
    if (!killed) EndCrashChild(child);
    ASSERT_TRUE(killed) << "child ended by itself, status " << status;
    while (NextCrashReport(child, &seq)) last = seq;
    EndCrashChild(child);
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
