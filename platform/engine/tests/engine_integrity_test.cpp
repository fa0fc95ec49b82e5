// Whole-store properties through the public interface: the checker agrees with the tree, a
// rebuild keeps deletions, copies refuse to read what they write, the last-error query, the
// file signature and one writer per file whatever the path's spelling.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <random>

#include "engine_test_util.h"

using namespace enginetest;

namespace {

// The six zero-padded digits make byte order agree with number order, and the fill only sets the
// length: Key6(7, 'r', 3) gives "000007rrr". With n at most 240 a key has at most 246 bytes, so
// its length still fits in one byte.
std::string Key6(int i, char fill, size_t n) {
  char b[16];
  snprintf(b, sizeof b, "%06d", i);
  return b + std::string(n, fill);
}

// Owns one new store file for the length of a test: the constructor creates it and the destructor
// closes and deletes it, also when an ASSERT leaves the test early.
struct Store {
  std::string path;
  int16_t id = 0;
  explicit Store(const char* name) : path(TempPath(name)) {
    EXPECT_EQ(0, LocalGetNewId(&id));
    EXPECT_EQ(0, LocalCreate(id, path.c_str(), 0));
  }
  ~Store() {
    // Zero means the test has closed the store itself. A test that frees the id must set it to 0,
    // or it would be freed a second time here.
    if (id) LocalFreeId(id);
    OSDelete(path.c_str());
  }
  // Closes the store and opens the same file for writing under a new id, so that what follows is
  // read from what the close left in the file.
  void Reopen() {
    ASSERT_EQ(0, LocalFreeId(id));
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, false));
  }
};

TEST(EngineIntegrity, VerifyAcceptsTheTreeDeletionsLeave) {
  // Large keys and full values: deleting from the front leaves a branch whose neighbour is
  // too full to merge with.
  Store st("verify");
  for (int i = 0; i < 100; i++)
    ASSERT_EQ(0, PutText(st.id, Key6(i, 'p', 240), std::string(988, char('a' + i % 26))));
  ASSERT_EQ(0, LocalFlushBuffers());
  // Removes numbers 0 to 44 and leaves 45 to 99, which are the 55 keys expected both before and
  // after the reopen.
  for (int i = 0; i < 45; i++) ASSERT_TRUE(LocalDelete(st.id, KeyOf(Key6(i, 'p', 240)).data()));
  EXPECT_EQ(0, LocalVerify(st.id));
  EXPECT_EQ(55u, Keys(st.id).size());
  st.Reopen();
  EXPECT_EQ(0, LocalVerify(st.id));
  EXPECT_EQ(55u, Keys(st.id).size());
}

TEST(EngineIntegrity, VerifyStaysCleanUnderRandomPutsAndDeletes) {
  // A model of what the store holds; keys and values of every size, deletions in runs.
  for (uint32_t seed = 1; seed <= 6; seed++) {
    // The later seeds with a cache so small that changed pages leave it before each flush.
    LocalSetCacheLimit(seed > 3 ? 16 : kEngDefaultCachePages);
    Store st("verifyrand");
    std::mt19937 rng(seed);
    std::map<std::string, std::string> model;
    for (int round = 0; round < 8; round++) {
      for (int i = 0; i < 300; i++) {
        int k = int(rng() % 2000);
        // The random fill is part of the key, so the same number drawn twice usually makes two
        // different records, with keys of 6 to 245 bytes.
        std::string key = Key6(k, 'k', rng() % 240);
        if (rng() % 3 == 0) {
          // Looks for the first key the model holds at or after number k, so a deletion nearly
          // always hits an existing record. With k = 500 and the keys 000498k and 000503kk
          // present, the second one goes. Nothing is deleted when no key lies that high.
          auto it = model.lower_bound(Key6(k, 0, 0).substr(0, 6));
          if (it != model.end()) {
            EXPECT_TRUE(LocalDelete(st.id, KeyOf(it->first).data()));
            model.erase(it);
          }
        } else {
          std::string v(rng() % 989, char('a' + rng() % 26));
          ASSERT_EQ(0, PutText(st.id, key, v));
          model[key] = v;
        }
      }
      // Flushes come after rounds 1, 3, 5 and 7 only, so the check below meets the tree both with
      // changes not yet flushed and just after a flush.
      if (round % 2) {
        ASSERT_EQ(0, LocalFlushBuffers());
      }
      ASSERT_EQ(0, LocalVerify(st.id)) << "seed " << seed << " round " << round;
    }
    std::vector<std::string> want;
    // The map yields its keys in byte order, so comparing the lists checks the order of the
    // store's keys as well as which ones exist. The values are not compared.
    for (auto& [k, v] : model) want.push_back(k);
    EXPECT_EQ(want, Keys(st.id));
    st.Reopen();
    EXPECT_EQ(want, Keys(st.id));
  }
  // The limit outlives the store it was set for, so the default is put back for the tests that run
  // afterwards.
  LocalSetCacheLimit(kEngDefaultCachePages);
}

TEST(EngineIntegrity, RebuildKeepsDeletedRecordsDeleted) {
  Store st("rebuild");
  for (int i = 0; i < 100; i++)
    ASSERT_EQ(0, PutText(st.id, Key6(i, 'r', 20), std::string(60, 'v')));
  // Puts all 100 records in the file first, so that the deletions change a store already written
  // and not just records in memory.
  ASSERT_EQ(0, LocalFlushBuffers());
  for (int i = 0; i < 100; i += 2) ASSERT_TRUE(LocalDelete(st.id, KeyOf(Key6(i, 'r', 20)).data()));
  // No flush follows the deletions, so the count of 50 below also depends on this close bringing
  // them to the file.
  ASSERT_EQ(0, LocalFreeId(st.id));
  st.id = 0;
  std::string q = TempPath("rebuilt");
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, st.path.c_str(), q.c_str(), result));
  EXPECT_EQ(50, result[1]);
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, q.c_str(), 0, false));
  EXPECT_EQ(0, LocalVerify(id));
  auto keys = Keys(id);
  ASSERT_EQ(50u, keys.size());
  // Only odd numbers survive, so number i stands at place i / 2: 1 at 0, 3 at 1 and 99 at 49.
  for (int i = 1; i < 100; i += 2) EXPECT_EQ(Key6(i, 'r', 20), keys[size_t(i / 2)]);
  LocalFreeId(id);
  OSDelete(q.c_str());
}

TEST(EngineIntegrity, RebuildKeepsLevelsAndRefusesAnOccupiedTarget) {
  Store st("rebuildlv");
  int16_t child = 0;
  ASSERT_EQ(0, LocalGetNewId(&child));
  ASSERT_EQ(0, LocalPutPtr(st.id, KeyOf("lv").data(), child));
  for (int i = 0; i < 300; i++) ASSERT_EQ(0, PutText(child, Key6(i, 'c', 5), "x"));
  ASSERT_EQ(0, PutText(st.id, "plain", "y"));
  LocalFreeId(child);
  ASSERT_EQ(0, LocalFreeId(st.id));
  st.id = 0;
  std::string q = TempPath("rebuiltlv");
  int32_t result[4] = {};
  ASSERT_EQ(0, HBRebuildFile(nullptr, st.path.c_str(), q.c_str(), result));
  // The count takes in every level: 300 records in the child, "plain", and the entry "lv" that
  // leads to the child.
  EXPECT_EQ(302, result[1]);
  EXPECT_EQ(kEngDuplicate, HBRebuildFile(nullptr, st.path.c_str(), q.c_str(), result));
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, q.c_str(), 0, false));  // the refused rebuild left it alone
  EXPECT_EQ(0, LocalVerify(id));
  ASSERT_EQ(0, LocalGetNewId(&child));
  ASSERT_TRUE(LocalGetPtr(id, KeyOf("lv").data(), child));
  EXPECT_EQ(300u, Keys(child).size());
  LocalFreeId(child);
  LocalFreeId(id);
  OSDelete(q.c_str());
}

TEST(EngineIntegrity, CopiesIntoTheirOwnSubtreeAreRefusedBeforeAnythingIsWritten) {
  Store st("copyself");
  int16_t a = 0, b = 0;
  ASSERT_EQ(0, LocalGetNewId(&a));
  ASSERT_EQ(0, LocalGetNewId(&b));
  ASSERT_EQ(0, LocalPutPtr(st.id, KeyOf("top").data(), a));  // top -> a -> b
  ASSERT_EQ(0, PutText(a, "x", "1"));
  ASSERT_EQ(0, LocalPutPtr(a, KeyOf("mid").data(), b));
  ASSERT_EQ(0, PutText(b, "y", "2"));
  ASSERT_EQ(0, LocalFlushBuffers());
  auto top = KeyOf("top"), mid = KeyOf("mid"), other = KeyOf("copy");
  // into its own level below, a level further down, onto itself, over its own parent
  EXPECT_EQ(kEngCopyIntoSelf, LocalMakeCopy(st.id, top.data(), a, other.data(), 0));
  EXPECT_EQ(kEngCopyIntoSelf, LocalMakeCopy(st.id, top.data(), b, other.data(), 0));
  EXPECT_EQ(kEngCopyIntoSelf, LocalMakeCopy(st.id, top.data(), st.id, top.data(), 0));
  // Here the destination is the one that holds the source: "mid" lies below "top", the very entry
  // the copy would replace.
  EXPECT_EQ(kEngCopyIntoSelf, LocalMakeCopy(a, mid.data(), st.id, top.data(), 0));
  EXPECT_EQ(kEngCopyIntoSelf, LocalLastError());
  // the same through LocalCopyNode: source and destination positions
  ASSERT_TRUE(LocalGet(st.id, top.data(), nullptr, nullptr));
  // The key is absent, but the failed lookup still sets the position in b that LocalCopyNode takes
  // as its destination.
  ASSERT_FALSE(LocalGet(b, other.data(), nullptr, nullptr));
  EXPECT_EQ(kEngCopyIntoSelf, LocalCopyNode(st.id, b, 0, 0));
  EXPECT_EQ(0, LocalVerify(st.id));
  // Allowed: beside itself in its own level, and a child copied up.
  EXPECT_EQ(0, LocalMakeCopy(st.id, top.data(), st.id, other.data(), 0));
  // "mid2" lies outside the subtree of "mid", so the copy never meets its own output, although
  // both are in one store.
  EXPECT_EQ(0, LocalMakeCopy(a, mid.data(), st.id, KeyOf("mid2").data(), 0));
  EXPECT_EQ(0, LocalVerify(st.id));
  EXPECT_EQ((std::vector<std::string>{"copy", "mid2", "top"}), Keys(st.id));
  LocalFreeId(a);
  LocalFreeId(b);
}

TEST(EngineIntegrity, TheLastErrorTellsNotFoundFromFailure) {
  Store st("lasterr");
  ASSERT_EQ(0, PutText(st.id, "a", "1"));
  EXPECT_FALSE(GetText(st.id, "zz", nullptr));
  // LocalGet returns false both for a missing key and for a failure, and only this code tells them
  // apart.
  EXPECT_EQ(0, LocalLastError());  // simply absent
  EXPECT_FALSE(LocalGet(999, KeyOf("a").data(), nullptr, nullptr));
  EXPECT_EQ(kEngBadId, LocalLastError());
  EXPECT_TRUE(GetText(st.id, "a", nullptr));
  // A successful call resets the code, so the kEngBadId from the lookup before it does not linger.
  EXPECT_EQ(0, LocalLastError());
  EXPECT_EQ(kEngBadArg, PutText(st.id, "big", std::string(kEngMaxData + 1, 'x')));
  EXPECT_EQ(kEngBadArg, LocalLastError());
}

TEST(EngineIntegrity, ANewStoreCarriesTheSignature) {
  Store st("sig");
  ASSERT_EQ(0, LocalFreeId(st.id));
  st.id = 0;
  auto bytes = ReadFileBytes(st.path);
  // Stops the test on a short file, before the fixed offsets below are read.
  ASSERT_GE(bytes.size(), 8192u);
  EXPECT_EQ(0, bytes[0]);
  EXPECT_EQ("HBAM", std::string(bytes.begin() + 525, bytes.begin() + 529));
  unsigned char version[256];
  EXPECT_EQ(0, LocalHBCheck(st.path.c_str(), version));
  // The version is a string with its length in the first byte, here 7, and the text starts at
  // version + 1.
  EXPECT_EQ("Dex 3.0", std::string(reinterpret_cast<char*>(version + 1), version[0]));
}

// Uses a plain relative name so that other spellings can be built from it. The "../bin/" one names
// the same file only when the test runs in a directory called bin.
TEST(EngineIntegrity, OneWriterPerFileUnderAnySpelling) {
  OSDelete("engtest_spell.db");
  int16_t id = 0, other = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalGetNewId(&other));
  ASSERT_EQ(0, LocalCreate(id, "engtest_spell.db", 0));
  ASSERT_EQ(0, PutText(id, "k", "v"));
  for (const char* spelling :
       {"./engtest_spell.db", ".//engtest_spell.db", "../bin/engtest_spell.db"}) {
    EXPECT_EQ(kEngBusy, LocalOpen(other, spelling, 0, false)) << spelling;
    EXPECT_EQ(kEngBusy, LocalOpen(other, spelling, 0, true)) << spelling;
    unsigned char version[256];
    EXPECT_EQ(kEngBusy, LocalHBCheck(spelling, version)) << spelling;
  }
  // Closing another handle on the file keeps the writer's lock.
  int32_t size = 0;
  // The size query goes to the file by its path while the writer has it open. Classic POSIX record
  // locks are dropped when the process closes any descriptor of the file, so the open below must
  // still be refused.
  EXPECT_EQ(0, OSGetFileSize("./engtest_spell.db", &size));
  EXPECT_EQ(kEngBusy, LocalOpen(other, "./engtest_spell.db", 0, false));
  ASSERT_EQ(0, LocalFreeId(id));
  // Readers share, under two spellings.
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, "engtest_spell.db", 0, true));
  // The id refused several times above is used again here, so a failed open must leave it fit for
  // another try.
  EXPECT_EQ(0, LocalOpen(other, "./engtest_spell.db", 0, true));
  std::string v;
  EXPECT_TRUE(GetText(other, "k", &v));
  LocalFreeId(other);
  LocalFreeId(id);
  OSDelete("engtest_spell.db");
}

}  // namespace
