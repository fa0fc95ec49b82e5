// Write and sync failures at each step of a flush leave the previous state readable.
#include <gtest/gtest.h>

#include "eng_internal.h"
#include "eng_io.h"
#include "engine_workload.h"

using namespace enginetest;

namespace {

int g_calls = 0;     // write/sync/truncate calls seen since the hook was armed
int g_failFrom = 0;  // the call number that fails first; every later one fails too
int g_code = kEngWriteError;
eng::IoOp g_failedOp = eng::IoOp::Read;
bool g_onlyOnce = false;

int Hook(eng::IoOp op, int64_t, int32_t) {
  ++g_calls;
  if (g_calls == g_failFrom || (!g_onlyOnce && g_calls > g_failFrom)) {
    if (g_calls == g_failFrom) g_failedOp = op;
    return g_code;
  }
  return 0;
}

struct Fixture : ::testing::Test {
  std::string path = TempPath("fault");
  Contents before, after;
  void TearDown() override {
    eng::SetIoFaultHook(nullptr);
    OSDelete(path.c_str());
  }
  // A committed state `before`, then changes that make `after`, unflushed.
  int16_t Prepare() {
    int16_t id = 0;
    LocalGetNewId(&id);
    LocalCreate(id, path.c_str(), 0);
    for (uint32_t s = 1; s <= 20; s++) ApplyBatch(5, s, id, before);
    LocalFlushBuffers();
    after = before;
    for (uint32_t s = 21; s <= 40; s++) ApplyBatch(5, s, id, after);
    return id;
  }
  Contents Reopened() {
    int16_t id = 0;
    LocalGetNewId(&id);
    EXPECT_EQ(0, LocalOpen(id, path.c_str(), 0, false));
    EXPECT_EQ(0, LocalVerify(id));
    Contents c = Dump(id);
    LocalFreeId(id);
    return c;
  }
};

TEST_F(Fixture, EveryFailingStepKeepsTheLastCommittedState) {
  // Count the calls of a clean flush first.
  int16_t id = Prepare();
  g_calls = 0;
  g_failFrom = 1 << 30;
  eng::SetIoFaultHook(Hook);
  ASSERT_EQ(0, LocalFlushBuffers());
  eng::SetIoFaultHook(nullptr);
  int steps = g_calls;
  LocalFreeId(id);
  ASSERT_GE(steps, 4);
  for (int fail = 1; fail <= steps; fail++) {
    for (int code : {int(kEngWriteError), int(kEngDiskFull)}) {
      OSDelete(path.c_str());
      before.clear();
      id = Prepare();
      g_calls = 0;
      g_failFrom = fail;
      g_code = code;
      g_onlyOnce = false;
      eng::SetIoFaultHook(Hook);
      EXPECT_EQ(code, LocalFlushBuffers()) << "step " << fail;
      EXPECT_EQ(code, LocalFlushBuffers()) << "step " << fail;  // still failing: still refused
      LocalFreeId(id);  // the close cannot write either: as if the program died here
      eng::SetIoFaultHook(nullptr);
      Contents got = Reopened();
      // Only a failing last sync comes after the header reached the file.
      bool lastSync = fail == steps && g_failedOp == eng::IoOp::Sync;
      EXPECT_TRUE(got == before || (lastSync && got == after))
          << "step " << fail << " code " << code;
    }
  }
}

TEST_F(Fixture, APassingFaultLetsTheNextFlushCommit) {
  int16_t id = Prepare();
  g_calls = 0;
  g_failFrom = 2;
  g_code = kEngWriteError;
  g_onlyOnce = true;
  eng::SetIoFaultHook(Hook);
  EXPECT_EQ(kEngWriteError, LocalFlushBuffers());
  EXPECT_EQ(0, LocalFlushBuffers());
  eng::SetIoFaultHook(nullptr);
  LocalFreeId(id);
  EXPECT_TRUE(Reopened() == after);
}

int g_alerts = 0;
Boolean RetryOnce(int32_t code, const char*) {
  ++g_alerts;
  EXPECT_EQ(kEngDiskFull, code);
  return g_alerts == 1;  // "Continue" once
}

TEST_F(Fixture, TheErrorCallbackCanRetry) {
  int16_t id = Prepare();
  OSInitSupport(RetryOnce, nullptr);
  g_calls = 0;
  g_failFrom = 1;
  g_code = kEngDiskFull;
  g_onlyOnce = true;
  eng::SetIoFaultHook(Hook);
  EXPECT_EQ(0, LocalFlushBuffers());
  EXPECT_EQ(1, g_alerts);
  eng::SetIoFaultHook(nullptr);
  OSStopSupport();
  LocalFreeId(id);
  EXPECT_TRUE(Reopened() == after);
}

TEST_F(Fixture, AFailureAnywhereInACompactionLosesNothing) {
  // A store with many free pages, all committed; count the steps of a clean compaction.
  auto grow = [&] {
    int16_t id = Prepare();
    for (uint32_t s = 41; s <= 120; s++) ApplyBatch(5, s, id, after);
    for (int i = 0; i < 300; i++) LocalDelete(id, KeyOf("r" + std::to_string(i)).data());
    for (int i = 0; i < 300; i++) after.erase("r" + std::to_string(i));
    EXPECT_EQ(0, LocalFlushBuffers());
    return id;
  };
  int16_t id = grow();
  g_calls = 0;
  g_failFrom = 1 << 30;
  eng::SetIoFaultHook(Hook);
  ASSERT_EQ(0, LocalCompress(id));
  eng::SetIoFaultHook(nullptr);
  int steps = g_calls;
  LocalFreeId(id);
  ASSERT_GE(steps, 6);
  for (int fail = 1; fail <= steps; fail++) {
    OSDelete(path.c_str());
    before.clear();
    id = grow();
    g_calls = 0;
    g_failFrom = fail;
    g_code = kEngWriteError;
    g_onlyOnce = false;
    eng::SetIoFaultHook(Hook);
    EXPECT_EQ(kEngWriteError, LocalCompress(id)) << "step " << fail;
    LocalFreeId(id);  // as if the program died here
    eng::SetIoFaultHook(nullptr);
    EXPECT_TRUE(Reopened() == after) << "step " << fail;
  }
}

TEST_F(Fixture, EvictionUnderASmallCacheStaysConsistent) {
  LocalSetCacheLimit(16);
  int16_t id = Prepare();
  for (uint32_t s = 41; s <= 200; s++) ApplyBatch(5, s, id, after);
  g_calls = 0;
  g_failFrom = 7;
  g_code = kEngWriteError;
  g_onlyOnce = false;
  eng::SetIoFaultHook(Hook);
  for (uint32_t s = 201; s <= 230; s++) ApplyBatch(5, s, id, after);  // evictions fail too
  LocalFlushBuffers();
  LocalFreeId(id);
  eng::SetIoFaultHook(nullptr);
  LocalSetCacheLimit(kEngDefaultCachePages);
  Contents got = Reopened();
  EXPECT_TRUE(got == before);
}

}  // namespace

TEST(EngineChecksum, IsTheStandardCrc32) {
  // the published check value of CRC-32 (the one zlib computes)
  EXPECT_EQ(0xCBF43926u, eng::Crc32(reinterpret_cast<const uint8_t*>("123456789"), 9));
  EXPECT_EQ(0u, eng::Crc32(nullptr, 0));
}
