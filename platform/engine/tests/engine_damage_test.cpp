// Damaged, truncated and foreign files: clear errors, verification finds damage, and a
// rebuild salvages what can be read.
#include <gtest/gtest.h>
#include <string.h>

#include <fstream>
#include <iterator>

#include "engine_test_util.h"

using namespace enginetest;

namespace {

// A store with 2000 records in two flushes: "r0".."r999" first, then "s0".."s999".
std::string MakeStore() {
  std::string p = TempPath("dmg");
  int16_t id = 0;
  LocalGetNewId(&id);
  LocalCreate(id, p.c_str(), 0);
  for (int i = 0; i < 1000; i++) PutText(id, "r" + std::to_string(i), std::string(60, 'v'));
  LocalFlushBuffers();
  for (int i = 0; i < 1000; i++) PutText(id, "s" + std::to_string(i), std::string(60, 'w'));
  LocalFreeId(id);
  return p;
}

OSErr OpenResult(const std::string& p, size_t* records = nullptr, OSErr* verify = nullptr) {
  int16_t id = 0;
  LocalGetNewId(&id);
  OSErr r = LocalOpen(id, p.c_str(), 0, false);
  if (r == 0) {
    if (records) *records = Keys(id).size();
    if (verify) *verify = LocalVerify(id);
  }
  LocalFreeId(id);
  return r;
}

TEST(EngineDamage, HeadersAndTruncation) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    OSErr open;
    size_t records;  // when it opens
  };
  const Case cases[] = {
      {"intact", [](std::vector<uint8_t>&) {}, 0, 2000},
      // the newer header (generation 3 sits in slot B at 4096) is torn: the older state
      {"newer header torn", [](std::vector<uint8_t>& b) { b[4096 + 20] ^= 0xFF; }, 0, 1000},
      {"both headers torn",
       [](std::vector<uint8_t>& b) {
         b[2048 + 20] ^= 1;
         b[4096 + 20] ^= 1;
       },
       kEngDamaged, 0},
      {"cut to 3 pages", [](std::vector<uint8_t>& b) { b.resize(3 * 4096); }, kEngDamaged, 0},
      {"cut inside header A", [](std::vector<uint8_t>& b) { b.resize(2048 + 100); }, kEngDamaged,
       0},
      {"not ours", [](std::vector<uint8_t>& b) { memset(b.data(), 'x', b.size()); }, kEngNotOurs,
       0},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, kEngNotOurs, 0},
  };
  for (const Case& c : cases) {
    std::string p = MakeStore();
    auto bytes = ReadFileBytes(p);
    c.damage(bytes);
    WriteFileBytes(p, bytes);
    size_t records = 0;
    OSErr verify = -1;
    EXPECT_EQ(c.open, OpenResult(p, &records, &verify)) << c.name;
    if (c.open == 0) {
      EXPECT_EQ(c.records, records) << c.name;
      EXPECT_EQ(0, verify) << c.name;
    }
    OSDelete(p.c_str());
  }
}

TEST(EngineDamage, VerifyFindsADamagedPageAndRebuildSalvagesTheRest) {
  std::string p = MakeStore();
  auto bytes = ReadFileBytes(p);
  // Damage one leaf that holds "s" records: find a page containing "s500".
  size_t hit = 0;
  for (size_t pg = 2; pg * 4096 < bytes.size() && !hit; pg++) {
    auto b = bytes.begin() + long(pg * 4096);
    const char needle[] = "s500";
    if (std::search(b, b + 4096, needle, needle + 4) != b + 4096 && bytes[pg * 4096 + 4] == 1)
      hit = pg;
  }
  ASSERT_NE(0u, hit);
  bytes[hit * 4096 + 200] ^= 0x55;
  WriteFileBytes(p, bytes);
  int16_t id = 0;
  LocalGetNewId(&id);
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, true));
  EXPECT_EQ(kEngDamaged, LocalVerify(id));
  std::string v;
  EXPECT_FALSE(GetText(id, "s500", &v));  // the damaged page reads as missing, no crash
  EXPECT_TRUE(GetText(id, "r5", &v));
  LocalFreeId(id);

  std::string q = TempPath("rebuilt");
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, p.c_str(), q.c_str(), result));
  EXPECT_GT(result[0], 0);
  size_t records = 0;
  OSErr verify = -1;
  ASSERT_EQ(0, OpenResult(q, &records, &verify));
  EXPECT_EQ(0, verify);
  EXPECT_EQ(size_t(result[1]), records);
  EXPECT_GT(records, 1900u);  // one leaf lost at most
  EXPECT_LT(records, 2000u);
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, q.c_str(), 0, false));
  for (int i = 0; i < 1000; i += 37) EXPECT_TRUE(GetText(id, "r" + std::to_string(i), &v)) << i;
  LocalFreeId(id);
  OSDelete(p.c_str());
  OSDelete(q.c_str());
}

TEST(EngineDamage, VerifySumsAgainPagesThatPassedEarlier) {
  std::string p = MakeStore();
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, true));
  LocalSetCacheLimit(16);
  ASSERT_EQ(2000u, Keys(id).size());  // every leaf passes once and most leave the cache
  // Then the file changes under the open store: one value byte of every leaf, so the
  // pages stay well formed and only their checksums can tell.
  {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    std::vector<char> page(4096);
    for (long pg = 2; f.seekg(pg * 4096) && f.read(page.data(), 4096); pg++) {
      if (page[4] != 1) continue;
      uint32_t end = uint32_t(uint8_t(page[20])) << 24 | uint32_t(uint8_t(page[21])) << 16 |
                     uint32_t(uint8_t(page[22])) << 8 | uint8_t(page[23]);
      if (end <= 24 || end > 4096) continue;
      f.seekp(pg * 4096 + long(end) - 1);
      f.put(char(page[end - 1] ^ 1));
    }
  }
  EXPECT_EQ(kEngDamaged, LocalVerify(id));
  LocalSetCacheLimit(kEngDefaultCachePages);
  LocalFreeId(id);
  OSDelete(p.c_str());
}

TEST(EngineDamage, ACompactionStoppedByDamageLeavesTheStoreUsable) {
  std::string p = MakeStore();
  {
    int16_t id = 0;  // free pages to move into: every "r" record goes
    LocalGetNewId(&id);
    LocalOpen(id, p.c_str(), 0, false);
    for (int i = 0; i < 1000; i++) LocalDelete(id, KeyOf("r" + std::to_string(i)).data());
    LocalFreeId(id);
  }
  auto bytes = ReadFileBytes(p);
  size_t hit = 0;  // the last leaf in the file, so the moves before it have happened
  for (size_t pg = 2; pg * 4096 < bytes.size(); pg++)
    if (bytes[pg * 4096 + 4] == 1 &&
        std::search(bytes.begin() + long(pg * 4096), bytes.begin() + long(pg * 4096 + 4096), "s9",
                    "s9" + 2) != bytes.begin() + long(pg * 4096 + 4096))
      hit = pg;
  ASSERT_NE(0u, hit);
  bytes[hit * 4096 + 200] ^= 0x55;
  WriteFileBytes(p, bytes);
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  EXPECT_EQ(kEngDamaged, LocalCompress(id));
  // Writes all over the tree still commit, and the file opens with a sound free list.
  int written = 0;
  for (int i = 0; i < 1000; i += 3) {
    OSErr r = PutText(id, "s" + std::to_string(i), "x");  // the damaged leaf refuses its own
    ASSERT_TRUE(r == 0 || r == kEngDamaged) << r;
    written += r == 0;
  }
  EXPECT_GT(written, 250);
  EXPECT_EQ(0, LocalFlushBuffers());
  ASSERT_EQ(0, LocalFreeId(id));
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  std::string v;
  EXPECT_TRUE(GetText(id, "s3", &v));
  EXPECT_EQ("x", v);
  EXPECT_EQ(kEngDamaged, LocalVerify(id));  // the damaged leaf, nothing more to say
  LocalFreeId(id);
  OSDelete(p.c_str());
}

TEST(EngineDamage, CompressIdleFlushAndCopyOfAFile) {
  std::string p = MakeStore();
  int16_t id = 0;
  LocalGetNewId(&id);
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  ASSERT_EQ(0, PutText(id, "t", "1"));
  EXPECT_EQ(0, LocalIdleFlush());
  EXPECT_EQ(0, LocalCompress(id));
  int16_t ref = 0;
  ASSERT_EQ(0, LocalGetFilePtr(id, nullptr, nullptr, &ref));
  std::string q = TempPath("conv");
  ASSERT_EQ(0, HBConvertSmallBlkFile(ref, q.c_str()));
  LocalFreeId(id);
  size_t records = 0;
  OSErr verify = -1;
  ASSERT_EQ(0, OpenResult(q, &records, &verify));
  EXPECT_EQ(2001u, records);
  EXPECT_EQ(0, verify);
  OSDelete(p.c_str());
  OSDelete(q.c_str());
}

}  // namespace

TEST(EngineDamage, ARebuildOfAFileThatIsNoStoreMakesNoFile) {
  for (size_t size : {size_t(0), size_t(100), size_t(9000), size_t(40000)}) {
    std::string p = TempPath("foreign");
    WriteFileBytes(p, std::vector<uint8_t>(size, 'x'));
    std::string q = TempPath("foreign_rebuilt");
    int32_t result[4] = {};
    EXPECT_EQ(kEngNotOurs, HBRebuildFile(nullptr, p.c_str(), q.c_str(), result)) << size;
    EXPECT_FALSE(OSExists(q.c_str())) << size;
    EXPECT_FALSE(OSExists((q + ".salvage").c_str())) << size;
    OSDelete(p.c_str());
  }
}
