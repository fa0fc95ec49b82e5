// Hand-made damaged files whose pages all pass their checksums: every read ends, with the
// data or with error 2, within a bounded number of steps; a file cut short does not open at
// an older commit; a torn newer header falls back and says so.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "eng_internal.h"
#include "engine_test_util.h"

using namespace enginetest;

namespace {

// Tree key of a record of level 1.
std::string TK(const std::string& k) { return std::string("\0\0\0\1", 4) + k; }

// A store file built page by page.
struct Craft {
  std::vector<std::vector<uint8_t>> pages{2, std::vector<uint8_t>(4096, 0)};
  uint32_t gen = 4;
  uint32_t Add(eng::Node& n) {
    n.pgno = uint32_t(pages.size());
    if (!n.gen) n.gen = gen;
    pages.emplace_back(4096, 0);
    EXPECT_TRUE(eng::EncodePage(&n, pages.back().data()));
    return n.pgno;
  }
  static eng::Node Leaf(std::initializer_list<const char*> keys) {
    eng::Node n;
    n.leaf = true;
    for (const char* k : keys) n.Insert(n.Count(), TK(k), eng::kData, "value", 0);
    return n;
  }
  // A root over two leaves, the right one holding the keys from `separator` on.
  uint32_t TwoLeaves(eng::Node& left, const char* separator, eng::Node& right) {
    uint32_t l = Add(left), r = Add(right);
    eng::Node root;
    root.leaf = false;
    root.left = l;
    root.Insert(0, TK(separator), eng::kData, "", r);
    return Add(root);
  }
  // The header of generation `gen` naming `root`, into its slot.
  std::vector<uint8_t> File(uint32_t root) {
    std::vector<uint8_t> out;
    for (auto& p : pages) out.insert(out.end(), p.begin(), p.end());
    uint8_t* h = out.data() + ((gen & 1) ? 4096 : 2048);
    memcpy(h, "TSSTORE", 8);
    eng::Put32(h + 8, 1);
    eng::Put32(h + 12, 4096);
    eng::Put32(h + 16, gen);
    eng::Put32(h + 20, root);
    eng::Put32(h + 24, uint32_t(pages.size()));
    eng::Put32(h + 36, 2);  // next level id
    h[44] = 7;
    memcpy(h + 45, "Dex 3.0", 7);
    eng::Put32(h + 252, eng::Crc32(h, 252));
    memcpy(out.data() + 525, "HBAM", 4);
    return out;
  }
};

constexpr int kStepCap = 100000;

// Reads everything every way; each read must end with data or 2, the walk within the cap.
void EveryReadEnds(const std::string& path, bool expectDamage) {
  for (Boolean readOnly : {Boolean(1), Boolean(0)}) {
    int16_t id = 0;
    ASSERT_EQ(0, LocalGetNewId(&id));
    OSErr open = LocalOpen(id, path.c_str(), 0, readOnly);
    ASSERT_TRUE(open == 0 || open == kEngDamaged) << open;
    if (open != 0) {
      LocalFreeId(id);
      continue;
    }
    bool damage = false;
    uint8_t key[256], data[kEngMaxData + 2];
    int16_t len = 0;
    uint8_t start[] = {0};
    LocalGet(id, start, nullptr, nullptr);
    int steps = 0;
    while (steps < kStepCap && LocalNext(id, key, data, &len)) steps++;
    EXPECT_LT(steps, kStepCap) << "forward walk did not end";
    OSErr e = LocalLastError();
    EXPECT_TRUE(e == 0 || e == kEngDamaged) << e;
    damage |= e == kEngDamaged;
    uint8_t end[] = {1, 0xFF};
    LocalGet(id, end, nullptr, nullptr);
    for (steps = 0; steps < kStepCap && LocalPrev(id, key, data, &len);) steps++;
    EXPECT_LT(steps, kStepCap) << "backward walk did not end";
    e = LocalLastError();
    EXPECT_TRUE(e == 0 || e == kEngDamaged) << e;
    damage |= e == kEngDamaged;
    for (const char* k : {"a", "b", "c", "m", "z"}) {
      LocalGet(id, KeyOf(k).data(), data, &len);
      e = LocalLastError();
      EXPECT_TRUE(e == 0 || e == kEngDamaged) << e;
      damage |= e == kEngDamaged;
    }
    std::vector<uint8_t> chunk(kEngPackChunk);
    int16_t used = 0, cont = 0;
    LocalGet(id, start, nullptr, nullptr);
    for (steps = 0;
         steps < kStepCap && LocalPack(chunk.data(), &used, int16_t(chunk.size()), &cont, id);)
      steps++;
    EXPECT_LT(steps, kStepCap) << "pack did not end";
    e = LocalLastError();
    EXPECT_TRUE(e == 0 || e == kEngDamaged) << e;
    damage |= e == kEngDamaged;
    OSErr v = LocalVerify(id);
    EXPECT_TRUE(v == 0 || v == kEngDamaged) << v;
    if (expectDamage) {
      EXPECT_TRUE(damage) << "no read reported the damage";
      EXPECT_EQ(kEngDamaged, v);
    }
    if (!readOnly) {
      OSErr c = LocalCompress(id);
      EXPECT_TRUE(c == 0 || c == kEngDamaged) << c;
    }
    LocalFreeId(id);
  }
}

TEST(EngineCrafted, BranchesSharingTheirChildrenEndQuickly) {
  // Twenty branches in a chain, each with 200 separators all naming the next one, over an
  // empty leaf: an unbounded search would try 201^20 paths.
  Craft c;
  eng::Node leaf = Craft::Leaf({});
  std::vector<eng::Node> chain(20);
  uint32_t below = 2 + 20;  // the leaf's number once added after the branches
  for (int i = 0; i < 20; i++) {
    eng::Node& n = chain[size_t(i)];
    n.leaf = false;
    uint32_t child = i + 1 < 20 ? uint32_t(2 + i + 1) : below;
    n.left = child;
    for (int k = 0; k < 200; k++) {
      char b[8];
      snprintf(b, sizeof b, "k%03d", k);
      n.Insert(n.Count(), TK(b), eng::kData, "", child);
    }
    c.Add(n);
  }
  c.Add(leaf);
  std::string p = TempPath("shared");
  WriteFileBytes(p, c.File(2));
  EveryReadEnds(p, true);
  OSDelete(p.c_str());
}

TEST(EngineCrafted, SeparatorsThatDisagreeWithTheirChildrenEnd) {
  // The root sends keys >= "c" to a leaf holding "a2": a walk from "b" would come back to it.
  Craft c;
  eng::Node left = Craft::Leaf({"a", "b"});
  eng::Node right = Craft::Leaf({"a2"});
  uint32_t rt = c.TwoLeaves(left, "c", right);
  std::string p = TempPath("disagree");
  WriteFileBytes(p, c.File(rt));
  EveryReadEnds(p, true);
  OSDelete(p.c_str());
}

TEST(EngineCrafted, APageNewerThanItsHeaderIsDamage) {
  Craft c;
  eng::Node a = Craft::Leaf({"a", "b"});
  eng::Node z = Craft::Leaf({"y", "z"});
  z.gen = c.gen + 1;  // written by a transaction that never committed
  uint32_t rt = c.TwoLeaves(a, "m", z);
  std::string p = TempPath("newer");
  WriteFileBytes(p, c.File(rt));
  EveryReadEnds(p, true);
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, true));
  EXPECT_TRUE(GetText(id, "a", nullptr));
  EXPECT_FALSE(GetText(id, "z", nullptr));
  EXPECT_EQ(kEngDamaged, LocalLastError());
  LocalFreeId(id);
  // Recover takes what the tree can give and nothing newer than the header.
  std::string q = TempPath("newer_rebuilt");
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, p.c_str(), q.c_str(), result));
  EXPECT_EQ(2, result[1]);
  OSDelete(p.c_str());
  OSDelete(q.c_str());
}

int g_reports = 0, g_reportCode = 0;
Boolean Note(int32_t code, const char*) {
  g_reports++;
  g_reportCode = code;
  return false;
}

// A store whose last transaction was killed after it had reused freed pages: the file as it
// was at that moment, with the records of the last flush.
std::vector<uint8_t> KilledAfterReuse(std::vector<std::string>* lastFlush) {
  std::string p = TempPath("killed");
  int16_t id = 0;
  LocalGetNewId(&id);
  LocalCreate(id, p.c_str(), 0);
  for (int i = 0; i < 1500; i++) PutText(id, "r" + std::to_string(i), std::string(80, 'a'));
  LocalFlushBuffers();
  for (int i = 0; i < 1500; i += 2) LocalDelete(id, KeyOf("r" + std::to_string(i)).data());
  LocalFlushBuffers();
  for (int i = 0; i < 1500; i += 3) PutText(id, "r" + std::to_string(i), std::string(80, 'b'));
  LocalFlushBuffers();  // pages freed by the deletions are free for reuse now
  *lastFlush = Keys(id);
  LocalSetCacheLimit(16);  // the next changes reach the file before any commit
  for (int i = 0; i < 1500; i++) PutText(id, "r" + std::to_string(i), std::string(90, 'c'));
  std::vector<uint8_t> bytes = ReadFileBytes(p);  // the kill
  LocalSetCacheLimit(kEngDefaultCachePages);
  eng::Store* s = eng::OpenStores().back();
  s->broken = kEngWriteError;  // nothing more of this session reaches the file
  LocalFreeId(id);
  OSDelete(p.c_str());
  return bytes;
}

TEST(EngineCrafted, AKilledTransactionThenAFileCutShort) {
  std::vector<std::string> lastFlush;
  std::vector<uint8_t> bytes = KilledAfterReuse(&lastFlush);
  ASSERT_EQ(1000u, lastFlush.size());
  std::string p = TempPath("killedcopy");
  // As killed: the last flush, whole.
  WriteFileBytes(p, bytes);
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  EXPECT_EQ(lastFlush, Keys(id));
  EXPECT_EQ(0, LocalVerify(id));
  LocalFreeId(id);
  // Cut by one byte: the newest header's pages are not all there; no older commit instead.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  WriteFileBytes(p, cut);
  OSInitSupport(Note, nullptr);
  g_reports = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  EXPECT_EQ(kEngDamaged, LocalOpen(id, p.c_str(), 0, false));
  EXPECT_EQ(kEngDamaged, LocalOpen(id, p.c_str(), 0, true));
  LocalFreeId(id);
  EveryReadEnds(p, false);
  // Still a store, and Recover salvages it into a sound one.
  unsigned char version[256];
  EXPECT_EQ(0, LocalHBCheck(p.c_str(), version));
  std::string q = TempPath("killed_rebuilt");
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, p.c_str(), q.c_str(), result));
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, q.c_str(), 0, false));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_GE(Keys(id).size(), lastFlush.size() - 100);
  LocalFreeId(id);
  OSDelete(q.c_str());
  // The newest header torn: the older one is taken (its pages may have been reused by the
  // killed transaction, which reads as damage), and the error callback hears of it.
  uint32_t gA = eng::Get32(bytes.data() + 2048 + 16), gB = eng::Get32(bytes.data() + 4096 + 16);
  std::vector<uint8_t> torn = bytes;
  torn[(gA > gB ? 2048 : 4096) + 30] ^= 0x40;
  WriteFileBytes(p, torn);
  g_reports = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  OSErr r = LocalOpen(id, p.c_str(), 0, true);
  EXPECT_TRUE(r == 0 || r == kEngDamaged) << r;
  if (r == 0) {
    EXPECT_EQ(1, g_reports);
    EXPECT_EQ(kEngDamaged, g_reportCode);
  }
  LocalFreeId(id);
  EveryReadEnds(p, false);
  OSStopSupport();
  OSDelete(p.c_str());
}

TEST(EngineCrafted, ASingleCommitIsNoFallback) {
  OSInitSupport(Note, nullptr);
  g_reports = 0;
  std::string p = TempPath("single");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, p.c_str(), 0));
  ASSERT_EQ(0, LocalFreeId(id));  // nothing changed: header A was never written
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  EXPECT_EQ(0, g_reports);
  LocalFreeId(id);
  OSStopSupport();
  OSDelete(p.c_str());
}

}  // namespace
