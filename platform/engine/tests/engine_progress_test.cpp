// The engine's long loops through a recording progress table of the program's own type:
// compaction and verification call the idle slot as work the user may not stop, the store
// at work answers busy to anything the idle call does with it, and the rebuild begins,
// reports and on a stop ends a cancellable progress of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "progress.h"

using namespace enginetest;

namespace {

std::vector<std::string> g_log;
int g_idleCalls = 0;      // calls with the not-cancellable record
int g_stopAfter = -1;     // calls with a real record before the idle slot says stop; -1 never
int g_recordIdles = 0;
std::function<void()> g_duringIdle;  // run inside a not-cancellable idle call
ProgressRecord g_record{};

void BeginSilent(ProgressRecord**, Boolean) { g_log.push_back("beginSilent"); }
void Begin(ProgressRecord** record, Boolean cancellable, int16_t dialogId, int32_t start,
           int32_t end) {
  g_log.push_back("begin " + std::to_string(cancellable) + " " + std::to_string(dialogId) + " " +
                  std::to_string(start) + ".." + std::to_string(end));
  *record = &g_record;
}
void End(ProgressRecord** record) {
  g_log.push_back("end");
  *record = nullptr;
}
Boolean Idle(ProgressRecord* record, int32_t value) {
  if (record == kSilentNotCancellable) {
    ++g_idleCalls;
    if (g_duringIdle) g_duringIdle();
    return false;  // Escape held down: work the user may not stop goes on regardless
  }
  if (record != &g_record) {
    g_log.push_back("idle with a foreign record");
    return true;
  }
  if (g_log.empty() || g_log.back().rfind("idle", 0) != 0)
    g_log.push_back("idle");  // runs of idle calls are logged once
  ++g_recordIdles;
  (void)value;
  return g_stopAfter < 0 || g_recordIdles <= g_stopAfter;
}
void SetRange(ProgressRecord*, int32_t start, int32_t end) {
  g_log.push_back("range " + std::to_string(start) + ".." + std::to_string(end));
}
void SetItemText(ProgressRecord*, int16_t item, int16_t list, int16_t index) {
  g_log.push_back("text " + std::to_string(item) + " " + std::to_string(list) + "/" +
                  std::to_string(index));
}
void SetParams(ProgressRecord*, ConstStr255Param, ConstStr255Param, ConstStr255Param,
               ConstStr255Param) {
  g_log.push_back("params");
}
DialogPtr ShowNow(ProgressRecord*) {
  g_log.push_back("showNow");
  return nullptr;
}
ProgressOps g_table{BeginSilent, Begin, End, Idle, SetRange, SetItemText, SetParams, ShowNow};

struct EngineProgress : ::testing::Test {
  std::string path;
  int16_t id = 0;
  void SetUp() override {
    g_log.clear();
    g_idleCalls = g_recordIdles = 0;
    g_stopAfter = -1;
    g_duringIdle = nullptr;
    path = TempPath("progress");
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
    // Enough records for a few hundred pages; every second one deleted leaves room to
    // compact.
    for (int i = 0; i < 4000; i++)
      ASSERT_EQ(0, PutText(id, "r" + std::to_string(100000 + i), std::string(300, char('a' + i % 26))));
    ASSERT_EQ(0, LocalFlushBuffers());
    for (int i = 0; i < 4000; i += 2) {
      auto k = KeyOf("r" + std::to_string(100000 + i));
      ASSERT_TRUE(LocalDelete(id, k.data()));
    }
    ASSERT_EQ(0, LocalFlushBuffers());
    ASSERT_TRUE(InitAssistsCallbacks(&g_table));
  }
  void TearDown() override {
    InitAssistsCallbacks(nullptr);
    g_duringIdle = nullptr;
    if (id) LocalFreeId(id);
    OSDelete(path.c_str());
  }
  void ExpectRecordsIntact() {
    for (int i = 0; i < 4000; i++) {
      std::string v;
      bool there = GetText(id, "r" + std::to_string(100000 + i), &v);
      ASSERT_EQ(there, i % 2 == 1) << i;
      if (there) ASSERT_EQ(v, std::string(300, char('a' + i % 26))) << i;
    }
  }
};

TEST_F(EngineProgress, CompactionAndVerificationCallTheIdleSlotAsWorkThatCannotBeStopped) {
  int32_t before = 0, after = 0;
  OSGetFileSize(path.c_str(), &before);
  EXPECT_EQ(0, LocalCompress(id));
  int compressCalls = g_idleCalls;
  EXPECT_GE(compressCalls, 100);  // about a call per page moved or walked
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_GT(g_idleCalls - compressCalls, 100);
  EXPECT_TRUE(g_log.empty()) << g_log.front();  // no begin, end or dialog of their own
  OSGetFileSize(path.c_str(), &after);
  EXPECT_LT(after, before);
  ExpectRecordsIntact();
}

TEST_F(EngineProgress, WhileTheIdleSlotRunsTheStoreAtWorkAnswersBusy) {
  std::string other = TempPath("progress_other");
  int16_t otherId = 0;
  ASSERT_EQ(0, LocalGetNewId(&otherId));
  ASSERT_EQ(0, LocalCreate(otherId, other.c_str(), 0));
  int refused = 0, served = 0;
  g_duringIdle = [&] {
    auto k = KeyOf("r100001");
    uint8_t buf[256];
    if (!LocalGet(id, k.data(), buf, nullptr) && LocalLastError() == kEngBusy) ++refused;
    if (PutText(id, "guest", "x") == kEngBusy) ++refused;
    if (LocalFreeId(id) == kEngBusy) ++refused;
    EXPECT_EQ(0, LocalFlushBuffers());  // flushes the others, never the store half moved
    if (PutText(otherId, "n" + std::to_string(served), "y") == 0) ++served;
  };
  EXPECT_EQ(0, LocalCompress(id));
  EXPECT_EQ(refused, 3 * g_idleCalls);
  EXPECT_EQ(served, g_idleCalls);
  g_duringIdle = nullptr;
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_FALSE(GetText(id, "guest", nullptr));
  ExpectRecordsIntact();
  EXPECT_EQ(0, LocalVerify(otherId));
  EXPECT_EQ(0, LocalFreeId(otherId));
  OSDelete(other.c_str());
}

TEST_F(EngineProgress, TheRebuildReportsItsStepsAndHandsItsProgressOn) {
  ASSERT_EQ(0, LocalFreeId(id));
  id = 0;
  std::string rebuilt = TempPath("progress_rebuilt");
  int32_t size = 0;
  OSGetFileSize(path.c_str(), &size);
  std::string pages = std::to_string(size / 4096);
  ProgressRecord* record = nullptr;
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(&record, path.c_str(), rebuilt.c_str(), result));
  const std::vector<std::string> expected = {
      "begin 1 540 0.." + pages, "text 1 517/1", "range 0.." + pages, "idle",
      "text 1 517/2",           "range 0.." + pages, "text 1 517/3", "range 0..1", "idle"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(record, &g_record);  // still begun: the caller goes on with it and ends it
  EXPECT_EQ(result[1], 2000);
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, rebuilt.c_str(), 0, false));
  ExpectRecordsIntact();
  ASSERT_EQ(0, LocalFreeId(id));
  id = 0;
  OSDelete(rebuilt.c_str());
}

TEST_F(EngineProgress, ARebuildStoppedByTheUserEndsItsProgressAndLeavesNoNewFile) {
  ASSERT_EQ(0, LocalFreeId(id));
  id = 0;
  for (int stopAfter : {0, 3, 40}) {
    SCOPED_TRACE(stopAfter);
    g_log.clear();
    g_recordIdles = 0;
    g_stopAfter = stopAfter;
    std::string rebuilt = TempPath("progress_stopped");
    ProgressRecord* record = nullptr;
    int32_t result[4] = {};
    EXPECT_EQ(kEngCancelled, HBRebuildFile(&record, path.c_str(), rebuilt.c_str(), result));
    EXPECT_EQ(g_recordIdles, stopAfter + 1);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back(), "end");
    EXPECT_EQ(record, nullptr);
    EXPECT_FALSE(OSExists(rebuilt.c_str()));
    EXPECT_FALSE(OSExists((rebuilt + ".salvage").c_str()));
  }
}

TEST_F(EngineProgress, NoTableOrNoRecordVariableMeansNoProgressCalls) {
  std::string rebuilt = TempPath("progress_silent");
  ASSERT_EQ(0, LocalFreeId(id));
  id = 0;
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, path.c_str(), rebuilt.c_str(), result));
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(g_recordIdles, 0);
  OSDelete(rebuilt.c_str());
  InitAssistsCallbacks(nullptr);
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, false));
  EXPECT_EQ(0, LocalCompress(id));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_EQ(g_idleCalls, 0);
}

}  // namespace
