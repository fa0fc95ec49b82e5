// Allocation failures and a small size limit, one step at a time: after each failure the
// store holds the call's full effect or none of it, verifies clean and reopens to it. And a
// failed sync: the retry writes again every page the sync may have lost.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <new>

#include "eng_internal.h"
#include "eng_io.h"
#include "engine_batches.h"
#include "engine_workload.h"

using namespace enginetest;

namespace {
int g_allocs = 0;       // allocations since arming
int g_allocFailAt = 0;  // 0: disarmed
int g_armAt = 0;        // what Arm sets: the calls arm it right before the engine's entry
bool g_allocOnce = true;
void Arm() {
  g_allocs = 0;
  g_allocFailAt = g_armAt;
}
void Disarm() { g_allocFailAt = 0; }
}  // namespace

namespace {
size_t g_liveBytes = 0, g_peakBytes = 0;  // of everything allocated with new
constexpr size_t kSizeRoom = 16;          // the size, kept in front of each block
}  // namespace

// Every allocation of the test program comes here, so that one can be made to fail and the
// memory in use measured.
void* operator new(size_t n) {
  if (g_allocFailAt && ++g_allocs >= g_allocFailAt && (!g_allocOnce || g_allocs == g_allocFailAt))
    throw std::bad_alloc();
  char* p = static_cast<char*>(malloc(n + kSizeRoom));
  if (!p) throw std::bad_alloc();
  memcpy(p, &n, sizeof n);
  g_liveBytes += n;
  if (g_liveBytes > g_peakBytes) g_peakBytes = g_liveBytes;
  return p + kSizeRoom;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* b = static_cast<char*>(p) - kSizeRoom;
  size_t n;
  memcpy(&n, b, sizeof n);
  g_liveBytes -= n;
  free(b);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

struct Prepared {
  std::string path;
  int16_t id = 0;
  Contents mid;  // unflushed changes on top of the last flush
};

void Prepare(Prepared& p) {
  p.path = TempPath("allocfault");
  LocalGetNewId(&p.id);
  LocalCreate(p.id, p.path.c_str(), 0);
  for (uint32_t s = 1; s <= 10; s++) ApplyBatch(11, s, p.id, p.mid);
  LocalFlushBuffers();
  for (uint32_t s = 11; s <= 14; s++) ApplyBatch(11, s, p.id, p.mid);
}

struct Call {
  const char* name;
  std::function<OSErr(int16_t)> run;
};

OSErr Put(int16_t id) {
  auto k = KeyOf("r150");
  std::string v(900, 'z');
  int16_t len = int16_t(v.size());
  Arm();
  OSErr r = LocalPut(id, k.data(), reinterpret_cast<const uint8_t*>(v.data()), &len);
  Disarm();
  return r;
}
OSErr DeleteLevel(int16_t id) {
  auto k = KeyOf("L2");
  Arm();
  bool gone = LocalDelete(id, k.data());
  Disarm();
  return OSErr(gone ? 0 : LocalLastError());
}
OSErr BigPut(int16_t id) {
  std::string v(9000, 'q');
  for (size_t i = 0; i < v.size(); i++) v[i] = char('a' + i % 23);
  auto k = KeyOf("B9");
  EngineBigBlock b{int32_t(v.size()), k.data(), reinterpret_cast<uint8_t*>(v.data()), 1, id, 0, 0};
  Arm();
  OSErr r = LocalBigPut(&b);
  Disarm();
  return r;
}
OSErr PutPtr(int16_t id) {
  int16_t child = 0;
  LocalGetNewId(&child);
  auto k = KeyOf("L1");
  Arm();
  OSErr r = LocalPutPtr(id, k.data(), child);  // replaces a level and all below it
  Disarm();
  LocalFreeId(child);
  return r;
}
OSErr Copy(int16_t id) {
  auto from = KeyOf("L3"), to = KeyOf("Lcopy");
  Arm();
  OSErr r = LocalMakeCopy(id, from.data(), id, to.data(), 0);
  Disarm();
  return r;
}

// Many keys in one call, over several leaves: new keys, records with data and levels.
OSErr PutKeys(int16_t id) {
  std::string keys;
  for (int i = 0; i < 1500; i++) {
    std::string k = i % 10 == 0 ? "r" + std::to_string(i % 300) : "k" + std::to_string(100000 + i * 7);
    keys += char(k.size()) + k;
  }
  for (const char* level : {"L1", "L3", "L5"}) keys += std::string("\x02") + level;
  Arm();
  OSErr r = LocalPutKeys(id, reinterpret_cast<const uint8_t*>(keys.data()), int32_t(keys.size()));
  Disarm();
  return r;
}

// Pairs over several leaves: levels found, data made levels, new levels, keys below them.
OSErr PutKeysBelow(int16_t id) {
  std::string pairs;
  for (int i = 0; i < 1200; i++) {
    std::string upper = i % 7 == 0 ? "L" + std::to_string(i % 6) : i % 5 == 0 ? "r" + std::to_string(i % 300)
                                                                            : "g" + std::to_string(1000 + i / 3);
    std::string lower = "x" + std::to_string(i % 50) + std::string(i % 9, 'y');
    pairs += char(upper.size()) + upper + char(lower.size()) + lower;
  }
  Arm();
  OSErr r = LocalPutKeysBelow(id, reinterpret_cast<const uint8_t*>(pairs.data()), int32_t(pairs.size()));
  Disarm();
  return r;
}

const Call kCalls[] = {
    {"put", Put},          {"delete level", DeleteLevel}, {"big put", BigPut},
    {"put level", PutPtr}, {"copy level", Copy},          {"put keys", PutKeys},
    {"put keys below", PutKeysBelow},
};

// Verifies, closes, reopens: the store must hold `want` and verify clean.
void CheckSoundAndReopen(Prepared& p, const Contents& want, const std::string& what) {
  EXPECT_EQ(0, LocalVerify(p.id)) << what;
  LocalFreeId(p.id);
  p.id = 0;
  int16_t id = 0;
  LocalGetNewId(&id);
  ASSERT_EQ(0, LocalOpen(id, p.path.c_str(), 0, false)) << what;
  EXPECT_EQ(0, LocalVerify(id)) << what;
  EXPECT_TRUE(Dump(id) == want) << what;
  LocalFreeId(id);
  OSDelete(p.path.c_str());
}

TEST(EngineAllocFault, EveryFailingAllocationLeavesAllOrNothing) {
  for (const Call& call : kCalls) {
    Contents full;
    {
      Prepared p;
      Prepare(p);
      ASSERT_EQ(0, call.run(p.id)) << call.name;
      full = Dump(p.id);
      ASSERT_FALSE(full == p.mid) << call.name;
      LocalFreeId(p.id);
      OSDelete(p.path.c_str());
    }
    for (bool once : {true, false}) {
      bool done = false;
      for (int n = 1; !done && n < 20000; n++) {
        Prepared p;
        Prepare(p);
        g_allocOnce = once;
        g_armAt = n;
        OSErr r = call.run(p.id);
        g_armAt = 0;
        done = g_allocs < n;  // the call ran out before the failing step
        std::string what = std::string(call.name) + (once ? " once" : " from") + " at " +
                           std::to_string(n) + " result " + std::to_string(r);
        ASSERT_TRUE(r == 0 || r == kEngNoMemory) << what;
        Contents got = Dump(p.id);
        if (r == 0) {
          EXPECT_TRUE(got == full) << what;
        } else {
          EXPECT_TRUE(got == p.mid) << what;
        }
        CheckSoundAndReopen(p, got, what);
        if (HasFailure()) return;
      }
      EXPECT_TRUE(done) << call.name;
    }
  }
}

TEST(EngineAllocFault, ASmallSizeLimitLeavesAllOrNothing) {
  for (const Call& call : kCalls) {
    for (uint32_t extra = 0; extra < 24; extra++) {
      Prepared p;
      Prepare(p);
      eng::Store* s = eng::OpenStores().back();
      eng::g_pageLimit =
          s->pageCount + extra - std::min<uint32_t>(extra, uint32_t(s->reusable.size()));
      OSErr r = call.run(p.id);
      Contents got = Dump(p.id);
      eng::g_pageLimit = eng::kMaxPages;
      std::string what = std::string(call.name) + " extra " + std::to_string(extra) + " result " +
                         std::to_string(r);
      ASSERT_TRUE(r == 0 || r == kEngDiskFull) << what;
      if (r != 0) {
        EXPECT_TRUE(got == p.mid) << what;
      }
      CheckSoundAndReopen(p, got, what);
      if (HasFailure()) return;
    }
  }
}

// Salvage holds no record in memory: its peak stays the same for four times the records.
size_t RebuildPeak(int records) {
  std::string p = TempPath("rbmem"), q = TempPath("rbmem_out");
  int16_t id = 0;
  LocalGetNewId(&id);
  LocalCreate(id, p.c_str(), 0);
  for (int i = 0; i < records; i++) PutText(id, "k" + std::to_string(i), std::string(40, 'v'));
  LocalFlushBuffers();
  for (int i = 0; i < records; i += 2) LocalDelete(id, KeyOf("k" + std::to_string(i)).data());
  LocalFreeId(id);
  size_t before = g_liveBytes;
  g_peakBytes = g_liveBytes;
  int32_t result[4] = {};
  EXPECT_EQ(0, HBRebuildFile(nullptr, p.c_str(), q.c_str(), result));
  EXPECT_EQ(records / 2, result[1]);
  size_t peak = g_peakBytes - before;
  OSDelete(p.c_str());
  OSDelete(q.c_str());
  return peak;
}

TEST(EngineRebuildMemory, PeakStaysFlat) {
  LocalSetCacheLimit(64);
  size_t small = RebuildPeak(20000), large = RebuildPeak(80000);
  LocalSetCacheLimit(kEngDefaultCachePages);
  // The cache bound and a few bits per page of the file; nothing per record.
  EXPECT_LT(large, small + small / 4 + 64 * 1024) << small << " " << large;
  EXPECT_LT(large, size_t(4) << 20);
}

// ---- a failed sync ----

std::string g_path;
std::vector<std::pair<int64_t, int32_t>> g_unsynced;  // writes since the last good sync
int g_failSyncs = 0;

// The system may drop what a failed sync was to write: the test does so, zeroing it.
int LoseOnFailedSync(eng::IoOp op, int64_t offset, int32_t count) {
  if (op == eng::IoOp::Write) g_unsynced.push_back({offset, count});
  if (op != eng::IoOp::Sync) return 0;
  if (g_failSyncs == 0) {
    g_unsynced.clear();
    return 0;
  }
  g_failSyncs--;
  if (FILE* f = fopen(g_path.c_str(), "r+b")) {
    for (auto [at, n] : g_unsynced) {
      std::vector<char> zero(size_t(n), 0);
      fseek(f, long(at), SEEK_SET);
      fwrite(zero.data(), 1, zero.size(), f);
    }
    fclose(f);
  }
  g_unsynced.clear();
  return kEngWriteError;
}

TEST(EngineSyncFault, TheRetryAfterAFailedSyncWritesEverythingAgain) {
  for (int cache : {int(kEngDefaultCachePages), 16}) {
    Contents before, after;
    std::string path = TempPath("syncfault");
    int16_t id = 0;
    LocalGetNewId(&id);
    LocalCreate(id, path.c_str(), 0);
    for (uint32_t s = 1; s <= 20; s++) ApplyBatch(5, s, id, before);
    ASSERT_EQ(0, LocalFlushBuffers());
    after = before;
    LocalSetCacheLimit(cache);  // small: changed pages leave the cache before the flush
    for (uint32_t s = 21; s <= 60; s++) ApplyBatch(5, s, id, after);
    g_path = path;
    g_unsynced.clear();
    g_failSyncs = 1;
    eng::SetIoFaultHook(LoseOnFailedSync);
    EXPECT_EQ(kEngWriteError, LocalFlushBuffers());
    OSErr retry = LocalFlushBuffers();
    eng::SetIoFaultHook(nullptr);
    LocalSetCacheLimit(kEngDefaultCachePages);
    LocalFreeId(id);
    // With everything still in memory the retry commits it whole; pages that had left the
    // cache cannot be written again, so the store refuses to commit without them.
    if (cache == kEngDefaultCachePages) {
      EXPECT_EQ(0, retry);
    }
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, false));
    EXPECT_EQ(0, LocalVerify(id)) << cache;
    Contents got = Dump(id);
    EXPECT_TRUE(retry == 0 ? got == after : got == before) << cache << " retry " << retry;
    LocalFreeId(id);
    OSDelete(path.c_str());
  }
}

}  // namespace
