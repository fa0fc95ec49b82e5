/*
 * Exercises the record store through its calls on temporary files and checks the answers against a
 * std::map, a second level filled by single calls, or fixed values. A test takes an id with
 * LocalGetNewId, puts it on a store with LocalCreate or LocalOpen, or on a level below a key with
 * LocalPutPtr or LocalGetPtr, and gives it back with LocalFreeId. An id also carries a current
 * position: LocalGet sets it even when the key is missing, and LocalNext and LocalPrev go on from
 * there. LocalVerify follows the larger changes, and several tests reopen the file to see that the
 * records came back.
 */
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine_batches.h"
#include "engine_test_util.h"

using namespace enginetest;

namespace {

// Gives a test a fresh store file, with id on its top level. A zero id means none is held, so
// TearDown looks before freeing it.
struct StoreFixture : ::testing::Test {
  std::string path;
  int16_t id = 0;
  // If an ASSERT fails in here, gtest skips the test body but still runs TearDown, so the file is
  // deleted in that case too.
  void SetUp() override {
    path = TempPath("rec");
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  }
  void TearDown() override {
    if (id) LocalFreeId(id);
    OSDelete(path.c_str());
  }
  // Lets go of the store and opens the same file through a newly taken id, whose number may differ
  // from the old one. Tests holding ids on levels below free those first and look the levels up
  // again afterwards. A failed ASSERT leaves only this helper; the calling test runs on.
  void Reopen(bool readOnly = false) {
    ASSERT_EQ(0, LocalFreeId(id));
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, readOnly));
  }
};

// Thousands of keys over many leaves, put in one call among records already there (some with
// levels below), give what one-by-one puts give; a batch read gives what LocalNext gives key by
// key and leaves the id where LocalNext would; deleting the list leaves a sound store.
TEST_F(StoreFixture, ListsOfManyKeysPutReadAndDeleteAsOneByOne) {
  int16_t list = 0, below = 0;
  ASSERT_EQ(0, LocalGetNewId(&list));
  ASSERT_EQ(0, LocalGetNewId(&below));
  auto lk = KeyOf("list");
  ASSERT_EQ(0, LocalPutPtr(id, lk.data(), list));
  // The fixed seed gives the same sequence of keys on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::map<std::string, std::string> want;
  for (int i = 0; i < 400; i++) {
    std::string k = "k" + std::to_string(random() % 20000);
    want[k] = std::string(random() % 60, 'v');
    ASSERT_EQ(0, PutText(list, k, want[k]));
  }
  // Twenty rounds put a level under a random key, replacing data if the key already had some. The
  // record "deep" makes sure there is something below to delete when the list is put over it.
  for (int i = 0; i < 20; i++) {
    std::string k = "k" + std::to_string(random() % 20000);
    auto kk = KeyOf(k);
    ASSERT_EQ(0, LocalPutPtr(list, kk.data(), below));
    ASSERT_EQ(0, PutText(below, "deep", "x"));
    // This text only marks the key in the map. It can't be mistaken for data, since the values put
    // here are runs of 'v' or empty.
    want[k] = "(level)";
  }
  // "next" sorts after "list", so it is the neighbour that must survive when the whole list is
  // deleted at the end.
  ASSERT_EQ(0, PutText(id, "next", "after the list"));
  std::string keys;
  for (int i = 0; i < 6000; i++) {
    // The padding makes keys of up to 35 bytes: 'k', five digits and 29 times 'p'. Every third key
    // is replaced by one without padding, so that some fall on keys already in the level.
    std::string k = "k" + std::to_string(random() % 20000) + std::string(random() % 30, 'p');
    if (i % 3 == 0) k = "k" + std::to_string(random() % 20000);
    // The list is a row of counted strings: "k12pp" goes in as the byte 5 followed by its five
    // characters. The lengths stay far below what one byte can hold.
    keys += char(k.size()) + k;
    want[k] = "";
  }
  // Keys with a level that the random list missed are added here. They keep their mark in the map,
  // and the check of the values below expects empty data for them.
  for (const auto& [k, v] : want)
    if (v == "(level)") keys += char(k.size()) + k;  // every level below a key goes
  ASSERT_EQ(0, LocalPutKeys(list, reinterpret_cast<const uint8_t*>(keys.data()), int32_t(keys.size())));
  EXPECT_EQ(0, LocalVerify(id));
  // std::map orders std::string keys by unsigned bytes, the same order in which the store hands
  // them out, so the two lists can be compared directly.
  std::vector<std::string> one;
  for (const auto& [k, v] : want) one.push_back(k);
  ASSERT_EQ(Keys(list), one);
  for (const auto& [k, v] : want) {
    std::string got;
    ASSERT_TRUE(GetText(list, k, &got)) << k;
    EXPECT_EQ(v == "(level)" ? "" : v, got) << k;
  }
  // 256 is the least capacity that has room for any key, a length byte and up to 255 bytes; one
  // byte less is refused further down.
  for (int32_t capacity : {256, 700, 4096}) {
    // A key of length zero sorts before all others. LocalGet is called for its position alone, so
    // that each capacity starts reading at the first key; its result doesn't matter.
    uint8_t rewind[] = {0};
    LocalGet(list, rewind, nullptr, nullptr);
    std::vector<std::string> read;
    uint8_t buffer[4096];
    int32_t used = 0;
    size_t calls = 0;
    while (LocalNextKeys(list, buffer, capacity, &used)) {
      calls++;
      ASSERT_GT(used, 0);
      ASSERT_LE(used, capacity);
      // Each step skips the length byte and the key: after a key of 5 bytes at offset 0 the next
      // one starts at offset 6.
      for (int32_t at = 0; at < used; at += 1 + buffer[at]) read.push_back(KeyText(buffer + at));
      if (read.size() == 100) {
        // LocalNext goes on from the last key read.
        uint8_t k[256];
        ASSERT_TRUE(LocalNext(list, k, nullptr, nullptr));
        read.push_back(KeyText(k));
      }
    }
    EXPECT_EQ(0, used);
    EXPECT_EQ(read, one) << capacity;
    // The longest key takes 36 bytes with its length, so even 256 bytes have room for seven.
    // Needing fewer than a third as many calls as keys shows that the keys really come in batches.
    EXPECT_LT(calls, one.size() / 3) << capacity;
    uint8_t k[256];
    EXPECT_FALSE(LocalNext(list, k, nullptr, nullptr));
  }
  uint8_t small[255];
  int32_t used = 0;
  // LocalNextKeys returns false both at the end of a level and on a bad argument; LocalLastError
  // tells which it was.
  EXPECT_FALSE(LocalNextKeys(list, small, int32_t(sizeof small), &used));
  EXPECT_EQ(kEngBadArg, LocalLastError());
  EXPECT_FALSE(LocalNextKeys(999, small, 4096, &used));
  EXPECT_EQ(kEngBadId, LocalLastError());
  // The whole list goes with its key; what follows it stays.
  LocalFreeId(below);
  LocalFreeId(list);
  ASSERT_TRUE(LocalDelete(id, lk.data()));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_EQ(Keys(id), (std::vector<std::string>{"next"}));
  ASSERT_EQ(0, LocalFlushBuffers());
  Reopen();
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_EQ(Keys(id), (std::vector<std::string>{"next"}));
}

// Each key and the keys below it, level by level, for comparing two levels' trees.
std::map<std::string, std::vector<std::string>> TwoLevels(int16_t level) {
  std::map<std::string, std::vector<std::string>> out;
  int16_t below = 0;
  // One spare id is moved from level to level and freed at the end, so the helper leaves no id
  // taken.
  LocalGetNewId(&below);
  for (const std::string& k : Keys(level)) {
    auto kk = KeyOf(k);
    // A key with data gives "(data)" while an empty level gives an empty list, so the comparison
    // can tell the two apart.
    out[k] = LocalGetPtr(level, kk.data(), below) ? Keys(below) : std::vector<std::string>{"(data)"};
  }
  LocalFreeId(below);
  return out;
}

// Pairs of keys put in one call give what LocalGetPtr (LocalPutPtr when there is no level),
// then LocalPut with nil data, give one by one: a level already below a key is kept with
// its keys, data in its place becomes a level, a level below a second key goes; pairs in any
// order; a zero length byte ends the list and a pair running past it is not read.
TEST_F(StoreFixture, PutKeysBelowPutsPairsAsOneByOne) {
  int16_t batched = 0, single = 0, below = 0, deep = 0;
  for (int16_t* n : {&batched, &single, &below, &deep}) ASSERT_EQ(0, LocalGetNewId(n));
  auto bk = KeyOf("batched"), sk = KeyOf("single");
  ASSERT_EQ(0, LocalPutPtr(id, bk.data(), batched));
  ASSERT_EQ(0, LocalPutPtr(id, sk.data(), single));
  // Both levels start out alike, with one key for each case: g0005 has a level in which r1 holds
  // data and r2 a level of its own, and g0007 holds plain data.
  for (int16_t level : {batched, single}) {
    auto g = KeyOf("g0005");
    ASSERT_EQ(0, LocalPutPtr(level, g.data(), below));
    ASSERT_EQ(0, PutText(below, "r1", "kept"));
    auto r2 = KeyOf("r2");
    ASSERT_EQ(0, LocalPutPtr(below, r2.data(), deep));
    ASSERT_EQ(0, PutText(deep, "x", "y"));
    ASSERT_EQ(0, PutText(level, "g0007", "data"));
  }
  std::mt19937 random(3);
  std::string pairs;
  std::vector<std::pair<std::string, std::string>> list;
  for (int i = 0; i < 3000; i++) {
    // Adding 1000 and cutting the first digit pads the number to three digits: 42 becomes 1042,
    // then "g042". These keys never equal g0005 or g0007, which have four digits, so only the
    // lines below reach those two.
    std::string g = "g" + std::to_string(1000 + random() % 900).substr(1);
    std::string r = "r" + std::to_string(random() % 5000);
    // Pair 0 hits r2 and so must remove the level below it, pairs 1 to 4 put further keys beside
    // r1, and pair 5 turns the data at g0007 into a level.
    if (i < 5) g = "g0005", r = i == 0 ? "r2" : r;
    if (i == 5) g = "g0007";
    list.push_back({g, r});
  }
  std::sort(list.begin() + 1000, list.end());  // part in order, part not
  // A pair is two counted strings in a row: g042 and r7 take 1 + 4 + 1 + 2 = 8 bytes.
  for (auto& [g, r] : list) pairs += char(g.size()) + g + char(r.size()) + r;
  ASSERT_EQ(0, LocalPutKeysBelow(batched, reinterpret_cast<const uint8_t*>(pairs.data()), int32_t(pairs.size())));
  for (auto& [g, r] : list) {
    auto gk = KeyOf(g), rk = KeyOf(r);
    // LocalPutPtr makes a level anew and empty, so it may be called only when LocalGetPtr finds
    // none. Calling it each time would wipe the keys put by earlier pairs, and r1 with them.
    if (!LocalGetPtr(single, gk.data(), below)) ASSERT_EQ(0, LocalPutPtr(single, gk.data(), below));
    ASSERT_EQ(0, LocalPut(below, rk.data(), nullptr, nullptr));
  }
  EXPECT_EQ(0, LocalVerify(id));
  auto want = TwoLevels(single);
  EXPECT_EQ(TwoLevels(batched), want);
  // TwoLevels compares keys only. The checks from here on cover what it can't see: that r1 kept
  // its data and that the level below r2 is gone.
  EXPECT_EQ(want["g0005"].front(), "r1");
  std::string v;
  ASSERT_TRUE(LocalGetPtr(batched, KeyOf("g0005").data(), below));
  ASSERT_TRUE(GetText(below, "r1", &v));
  EXPECT_EQ("kept", v);
  EXPECT_FALSE(LocalGetPtr(below, KeyOf("r2").data(), deep));
  // A zero length ends the list; a pair cut short is not read.
  std::string cut = std::string("\x02" "zz" "\x01" "a") + '\0' + "\x02" "zy" "\x01" "b";
  ASSERT_EQ(0, LocalPutKeysBelow(batched, reinterpret_cast<const uint8_t*>(cut.data()), int32_t(cut.size())));
  // The string has 7 bytes but the call is given 6, so the second key, "abc", runs one byte past
  // the end. The call still succeeds, and "zx" must not appear as a level either.
  std::string half("\x02" "zx" "\x03" "abc", 7);
  ASSERT_EQ(0, LocalPutKeysBelow(batched, reinterpret_cast<const uint8_t*>(half.data()), 6));
  want["zz"] = {"a"};
  EXPECT_EQ(TwoLevels(batched), want);
  EXPECT_EQ(kEngBadArg, LocalPutKeysBelow(batched, nullptr, 1));
  EXPECT_EQ(kEngBadId, LocalPutKeysBelow(999, reinterpret_cast<const uint8_t*>(cut.data()), 4));
  for (int16_t n : {batched, single, below, deep}) LocalFreeId(n);
}

// Puts, deletes and reads that go back and forth between a few regions of the tree (each
// lookup may go straight to a leaf reached before) agree with a map through splits, merges,
// flushes and a reopen.
TEST_F(StoreFixture, LookupsNearEarlierOnesAgreeWithAMap) {
  std::mt19937 random(11);
  std::map<std::string, std::string> want;
  for (int i = 0; i < 30000; i++) {
    char region = "abcd"[random() % 4];
    // The numbers come from a window of 50 that moves up by one every 7 rounds and wraps at 3000.
    // At round 700 they run from 100100 to 100149, under one of four letters, so lookups keep
    // returning to four nearby places in the key order.
    std::string k = std::string(1, region) + std::to_string(100000 + (i / 7 + random() % 50) % 3000);
    uint32_t what = random() % 10;
    // Half of the rounds put, three in ten delete and two in ten read. One round in ten puts a
    // value of up to 899 bytes, the other puts stay below 40, so records of very different sizes
    // share the tree.
    if (what < 5) {
      std::string v(random() % (what == 0 ? 900 : 40), char('a' + random() % 26));
      ASSERT_EQ(0, PutText(id, k, v));
      want[k] = v;
    } else if (what < 8) {
      // erase returns 1 when the map had the key, so the delete must succeed exactly when there
      // was something to delete.
      EXPECT_EQ(want.erase(k) == 1, LocalDelete(id, KeyOf(k).data())) << k;
    } else {
      std::string v;
      bool found = GetText(id, k, &v);
      ASSERT_EQ(want.count(k) == 1, found) << k;
      if (found) EXPECT_EQ(want[k], v) << k;
    }
    // The last flush falls on round 29999, the final one.
    if (i % 5000 == 4999) ASSERT_EQ(0, LocalFlushBuffers());
  }
  EXPECT_EQ(0, LocalVerify(id));
  std::vector<std::string> keys;
  for (const auto& [k, v] : want) keys.push_back(k);
  EXPECT_EQ(Keys(id), keys);
  ASSERT_EQ(0, LocalFlushBuffers());
  Reopen();
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_EQ(Keys(id), keys);
  for (const auto& [k, v] : want) {
    std::string got;
    ASSERT_TRUE(GetText(id, k, &got)) << k;
    ASSERT_EQ(v, got) << k;
  }
}

TEST_F(StoreFixture, PutGetReplaceDelete) {
  EXPECT_EQ(0, PutText(id, "a", "one"));
  std::string v;
  ASSERT_TRUE(GetText(id, "a", &v));
  EXPECT_EQ("one", v);
  EXPECT_EQ(0, PutText(id, "a", "two"));
  ASSERT_TRUE(GetText(id, "a", &v));
  EXPECT_EQ("two", v);
  auto k = KeyOf("a");
  EXPECT_TRUE(LocalDelete(id, k.data()));
  // Deleting a key that is no longer there answers false.
  EXPECT_FALSE(LocalDelete(id, k.data()));
  EXPECT_FALSE(GetText(id, "a", nullptr));
}

TEST_F(StoreFixture, Str255FormAndEmptyMarker) {
  uint8_t value[] = {3, 'x', 'y', 'z'};
  auto k = KeyOf("k");
  // With no length given, the first byte of the value is its length. LocalGet without a length
  // pointer answers in the same form, so the four bytes compared are the length 3 and the three
  // characters.
  ASSERT_EQ(0, LocalPut(id, k.data(), value, nullptr));
  uint8_t out[256];
  ASSERT_TRUE(LocalGet(id, k.data(), out, nullptr));
  EXPECT_EQ(0, memcmp(out, value, 4));
  auto m = KeyOf("m");
  ASSERT_EQ(0, LocalPut(id, m.data(), nullptr, nullptr));  // empty marker
  // Starting from 99 shows that LocalGet really sets the length to 0 and doesn't just leave the
  // variable as it was.
  int16_t len = 99;
  ASSERT_TRUE(LocalGet(id, m.data(), out, &len));
  EXPECT_EQ(0, len);
  ASSERT_TRUE(LocalGet(id, m.data(), nullptr, nullptr));  // exists, no data wanted
}

// Data of exactly kEngMaxData bytes is kept whole; one byte more is refused and leaves no record
// behind.
TEST_F(StoreFixture, DataLimit) {
  std::string big(kEngMaxData, 'q');
  EXPECT_EQ(0, PutText(id, "max", big));
  std::string v;
  ASSERT_TRUE(GetText(id, "max", &v));
  EXPECT_EQ(big, v);
  EXPECT_EQ(kEngBadArg, PutText(id, "over", big + "q"));
  EXPECT_FALSE(GetText(id, "over", nullptr));
}

TEST_F(StoreFixture, ByteOrderOfKeysMatchesSortedByteStrings) {
  std::mt19937 rng(7);
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; i++) {
    std::string k(1 + rng() % 12, '\0');
    // At least a quarter of the bytes are expected to be 0xFF, and zero bytes occur as well, so
    // keys that share long runs of the highest byte and keys with embedded zeros are both ordered.
    for (char& ch : k) ch = char(rng() % 4 == 0 ? 0xFF : rng() % 256);
    keys.push_back(k);
    ASSERT_EQ(0, PutText(id, k, "v"));
  }
  // char may be signed, and 0xFF would then count as -1 and sort first; the comparison is made on
  // unsigned bytes to match the store.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
  });
  // Short random keys repeat, and the store holds a repeated key once, so the repeats are dropped
  // from the expected list.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  EXPECT_EQ(keys, Keys(id));
  // and backwards from the end key {1, 255, 255, ...}
  uint8_t end[] = {13, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  // Thirteen bytes of 0xFF sort after every key here, as the longest has twelve. The key isn't
  // found, but the id now stands behind the last record and LocalPrev can walk down from there.
  LocalGet(id, end, nullptr, nullptr);
  std::vector<std::string> back;
  uint8_t k[256];
  while (LocalPrev(id, k, nullptr, nullptr)) back.push_back(KeyText(k));
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(keys, back);
}

TEST_F(StoreFixture, MissingGetPositionsAtTheKey) {
  for (const char* k : {"b", "d", "f"}) ASSERT_EQ(0, PutText(id, k, k));
  auto c = KeyOf("c");
  EXPECT_FALSE(LocalGet(id, c.data(), nullptr, nullptr));
  uint8_t k[256];
  ASSERT_TRUE(LocalNext(id, k, nullptr, nullptr));
  EXPECT_EQ("d", KeyText(k));
  // The LocalNext above moved the id on to "d", so the missing key is looked up again to stand
  // between "b" and "d" once more.
  EXPECT_FALSE(LocalGet(id, c.data(), nullptr, nullptr));
  ASSERT_TRUE(LocalPrev(id, k, nullptr, nullptr));
  EXPECT_EQ("b", KeyText(k));
  EXPECT_FALSE(LocalPrev(id, k, nullptr, nullptr));  // past the start
  // The failed LocalPrev left the id in front of the first key, so going forward gives "b" again
  // and doesn't skip to "d".
  ASSERT_TRUE(LocalNext(id, k, nullptr, nullptr));
  EXPECT_EQ("b", KeyText(k));
  // The two bytes 1 and 0 sort before the letters, so the id lands ahead of "b".
  uint8_t kind0[] = {2, 1, 0};
  EXPECT_FALSE(LocalGet(id, kind0, nullptr, nullptr));
  ASSERT_TRUE(LocalNext(id, k, nullptr, nullptr));
  EXPECT_EQ("b", KeyText(k));
  uint8_t end[] = {1, 255};
  LocalGet(id, end, nullptr, nullptr);
  ASSERT_TRUE(LocalPrev(id, k, nullptr, nullptr));
  EXPECT_EQ("f", KeyText(k));
  ASSERT_TRUE(LocalNext(id, k, nullptr, nullptr) == false);
}

// A list of keys put in one call gives what putting them one by one gives: keys with no data,
// a level below a key deleted, a key already there kept once; a zero byte ends the list and
// a key running past its length is not read.
TEST_F(StoreFixture, PutKeysPutsAListAsPutOneByOneWould) {
  int16_t list = 0, below = 0;
  ASSERT_EQ(0, LocalGetNewId(&list));
  ASSERT_EQ(0, LocalGetNewId(&below));
  auto lk = KeyOf("list");
  ASSERT_EQ(0, LocalPutPtr(id, lk.data(), list));
  ASSERT_EQ(0, PutText(list, "b", "data"));
  auto ck = KeyOf("c");
  ASSERT_EQ(0, LocalPutPtr(list, ck.data(), below));
  ASSERT_EQ(0, PutText(below, "deep", "x"));
  // The keys are out of order and "d" comes twice; "b" has data and "c" a level. The literals are
  // split because a hex escape takes in every hex digit after it: "\x01d" would be a single
  // character.
  std::string keys = std::string("\x01" "d") + "\x01" "b" + "\x01" "c" + "\x02" "aa" + "\x01" "d";
  keys += std::string(1, '\0') + "\x01" "z";
  ASSERT_EQ(0, LocalPutKeys(list, reinterpret_cast<const uint8_t*>(keys.data()), int32_t(keys.size())));
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"aa", "b", "c", "d"}));
  uint8_t out[256];
  ASSERT_TRUE(LocalGet(list, ck.data(), out, nullptr));
  EXPECT_EQ(0, out[0]);  // the level below "c" is gone: an empty value, no marker
  EXPECT_NE(2, out[1]);
  std::string v;
  ASSERT_TRUE(GetText(list, "b", &v));
  EXPECT_EQ("", v);
  std::string cut("\x03" "xyz", 4);
  // The key says 3 bytes, which with its length byte needs 4, but the call is given 3. It succeeds
  // and adds nothing.
  ASSERT_EQ(0, LocalPutKeys(list, reinterpret_cast<const uint8_t*>(cut.data()), 3));
  EXPECT_EQ(Keys(list).size(), 4u);
  EXPECT_EQ(kEngBadArg, LocalPutKeys(list, nullptr, 1));
  EXPECT_EQ(kEngBadId, LocalPutKeys(999, reinterpret_cast<const uint8_t*>(cut.data()), 4));
  // Survives a reopen like any put.
  LocalFreeId(below);
  LocalFreeId(list);
  Reopen();
  ASSERT_EQ(0, LocalGetNewId(&list));
  ASSERT_TRUE(LocalGetPtr(id, lk.data(), list));
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"aa", "b", "c", "d"}));
  LocalFreeId(list);
}

TEST_F(StoreFixture, LevelsBelowRecords) {
  int16_t child = 0, other = 0;
  ASSERT_EQ(0, LocalGetNewId(&child));
  ASSERT_EQ(0, LocalGetNewId(&other));
  auto lk = KeyOf("L");
  EXPECT_FALSE(LocalGetPtr(id, lk.data(), child));
  // LocalPutPtr creates the record and its level and also puts child on that level, so the records
  // below can be written at once.
  ASSERT_EQ(0, LocalPutPtr(id, lk.data(), child));
  EXPECT_TRUE(Keys(child).empty());
  ASSERT_EQ(0, PutText(child, "x", "1"));
  ASSERT_EQ(0, PutText(child, "y", "2"));
  // the parent sees the level as an empty value followed by 2
  uint8_t out[256];
  ASSERT_TRUE(LocalGet(id, lk.data(), out, nullptr));
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(2, out[1]);
  // GetPtr and SetPtr reach the same level
  ASSERT_TRUE(LocalGetPtr(id, lk.data(), other));
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), Keys(other));
  // LocalSetPtr takes no key: it goes to the level below the id's current position, which this
  // LocalGet places on "L".
  ASSERT_TRUE(LocalGet(id, lk.data(), nullptr, nullptr));
  ASSERT_TRUE(LocalSetPtr(id, other));
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), Keys(other));
  // records of the level do not show in the parent
  EXPECT_EQ((std::vector<std::string>{"L"}), Keys(id));
  // PutPtr again makes it anew and empty
  ASSERT_EQ(0, LocalPutPtr(id, lk.data(), child));
  EXPECT_TRUE(Keys(child).empty());
  // CopyPtr and EqPtr
  ASSERT_EQ(0, PutText(child, "z", "3"));
  ASSERT_EQ(0, LocalCopyPtr(child, other));
  EXPECT_TRUE(LocalEqPtr(child, other));
  uint8_t k[256];
  // Only other moves, so the two ids are still on one level but at different places, and
  // LocalEqPtr has to say no.
  LocalPrev(other, k, nullptr, nullptr);
  EXPECT_FALSE(LocalEqPtr(child, other));
  // deleting the record deletes its level
  ASSERT_TRUE(LocalDelete(id, lk.data()));
  EXPECT_FALSE(LocalGetPtr(id, lk.data(), other));
  EXPECT_EQ(0, LocalVerify(id));
  LocalFreeId(child);
  LocalFreeId(other);
}

TEST_F(StoreFixture, SurvivesReopenWithLevelsAndDefinitions) {
  int16_t child = 0;
  ASSERT_EQ(0, LocalGetNewId(&child));
  auto lk = KeyOf("lvl");
  ASSERT_EQ(0, LocalPutPtr(id, lk.data(), child));
  // The level holds 3000 records of 50 bytes each, so what must come back after the reopen is far
  // more than a handful of keys.
  for (int i = 0; i < 3000; i++)
    ASSERT_EQ(0, PutText(child, "k" + std::to_string(i), std::string(50, char('a' + i % 26))));
  uint8_t def[kFieldDefinitionSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  auto fk = Key({2, 1, 9});
  ASSERT_EQ(0, FD_PutFieldDefinition(id, fk.data(), def));
  LocalFreeId(child);
  ASSERT_EQ(0, LocalFlushBuffers());
  Reopen();
  ASSERT_EQ(0, LocalGetNewId(&child));
  ASSERT_TRUE(LocalGetPtr(id, lk.data(), child));
  EXPECT_EQ(3000u, Keys(child).size());
  std::string v;
  ASSERT_TRUE(GetText(child, "k123", &v));
  // Record 123 was filled with the letter at 123 % 26 = 19, so fifty times 't' is expected.
  EXPECT_EQ(std::string(50, char('a' + 123 % 26)), v);
  uint8_t got[kFieldDefinitionSize] = {};
  ASSERT_TRUE(FD_GetFieldDefinition(id, fk.data(), got));
  EXPECT_EQ(0, memcmp(def, got, sizeof def));
  EXPECT_EQ(0, LocalVerify(id));
  LocalFreeId(child);
}

TEST_F(StoreFixture, RandomOperationsAgreeWithAMap) {
  std::mt19937 rng(42);
  std::map<std::string, std::string> model;
  for (int i = 0; i < 20000; i++) {
    // 20000 rounds over 3000 possible keys mean that most puts and deletes meet a key used before.
    std::string k = "r" + std::to_string(rng() % 3000);
    if (rng() % 3 == 0) {
      auto kk = KeyOf(k);
      EXPECT_EQ(model.erase(k) == 1, LocalDelete(id, kk.data()) != 0);
    } else {
      std::string v(rng() % 300, char('A' + rng() % 26));
      ASSERT_EQ(0, PutText(id, k, v));
      model[k] = v;
    }
    // The flushes fall on rounds 0, 5000, 10000 and 15000. What comes after the last one is not
    // flushed by the test, so it has to reach the file when Reopen frees the id.
    if (i % 5000 == 0) {
      ASSERT_EQ(0, LocalFlushBuffers());
    }
  }
  std::vector<std::string> keys;
  for (auto& [k, v] : model) keys.push_back(k);
  EXPECT_EQ(keys, Keys(id));
  EXPECT_EQ(0, LocalVerify(id));
  Reopen();
  EXPECT_EQ(keys, Keys(id));
  for (auto& [k, v] : model) {
    std::string got;
    ASSERT_TRUE(GetText(id, k, &got));
    ASSERT_EQ(v, got);
  }
  EXPECT_EQ(0, LocalVerify(id));
}

TEST_F(StoreFixture, BigRecords) {
  for (int32_t size : {0, 1, 988, 989, 5000, 300000}) {
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // The pattern wraps at 256 and starts at a value that depends on the size: 988 starts with 220
    // and 989 with 221. Data mixed up between two records would show.
    for (int32_t i = 0; i < size; i++) data[size_t(i)] = uint8_t(i * 7 + size);
    auto k = KeyOf("big" + std::to_string(size));
    EngineBigBlock b{size, k.data(), data.data(), 1, id, 0, 0};
    ASSERT_EQ(0, LocalBigPut(&b));
    // Without a data pointer the call only reports the size. The same block is then used again
    // with a buffer to fetch the bytes.
    EngineBigBlock q{0, k.data(), nullptr, 1, id, 0, 0};
    ASSERT_EQ(0, LocalBigGet(&q));
    ASSERT_EQ(size, q.size);
    // One byte more than needed keeps the vector from being empty at size 0, where data() might be
    // null and the second call would again ask for the size alone.
    std::vector<uint8_t> back(size_t(size) + 1);
    q.data = back.data();
    ASSERT_EQ(0, LocalBigGet(&q));
    back.resize(size_t(size));
    EXPECT_EQ(data, back);
    uint8_t out[256];
    ASSERT_TRUE(LocalGet(id, k.data(), out, nullptr));  // reads as the level marker
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(2, out[1]);
  }
  // a plain record reads through the big interface too
  ASSERT_EQ(0, PutText(id, "small", "abc"));
  auto k = KeyOf("small");
  uint8_t buf[8];
  // size goes in as the room in the buffer, 8, and comes back as the length of the record, 3.
  EngineBigBlock q{8, k.data(), buf, 1, id, 0, 0};
  ASSERT_EQ(0, LocalBigGet(&q));
  EXPECT_EQ(3, q.size);
  EXPECT_EQ(1, q.flags);
  EXPECT_EQ(0, memcmp(buf, "abc", 3));
  EXPECT_EQ(0, LocalVerify(id));
}

TEST_F(StoreFixture, PackUnpackMovesASubtreeInChunks) {
  int16_t lvl = 0, sub = 0, dst = 0, dlvl = 0;
  ASSERT_EQ(0, LocalGetNewId(&lvl));
  ASSERT_EQ(0, LocalGetNewId(&sub));
  auto src = KeyOf("src");
  ASSERT_EQ(0, LocalPutPtr(id, src.data(), lvl));
  for (int i = 0; i < 400; i++)
    ASSERT_EQ(0, PutText(lvl, "p" + std::to_string(i), std::string(size_t(i % 200), 'x')));
  auto inner = KeyOf("inner");
  ASSERT_EQ(0, LocalPutPtr(lvl, inner.data(), sub));
  ASSERT_EQ(0, PutText(sub, "deep", std::string(988, 'd')));
  // into a second store
  std::string p2 = TempPath("dst");
  ASSERT_EQ(0, LocalGetNewId(&dst));
  ASSERT_EQ(0, LocalCreate(dst, p2.c_str(), 0));
  ASSERT_EQ(0, LocalGetNewId(&dlvl));
  ASSERT_EQ(0, LocalPutPtr(dst, src.data(), dlvl));
  int16_t pack = 0;
  ASSERT_EQ(0, LocalGetNewId(&pack));
  // pack is a second id on the source level, so packing moves its position and leaves lvl free for
  // the comparison of keys afterwards.
  ASSERT_TRUE(LocalGetPtr(id, src.data(), pack));
  uint8_t buf[kEngPackChunk];
  // cont and ucont carry the state of packing and unpacking from one chunk to the next. They are
  // set to zero once before the loop; clearing them inside it would start over with each chunk.
  int16_t used = 0, cont = 0, ucont = 0;
  int chunks = 0;
  bool more;
  do {
    // The limit is 5 bytes less than the buffer, so the check below shows that LocalPack keeps to
    // the limit it is given.
    more = LocalPack(buf, &used, kEngPackChunk - 5, &cont, pack);
    ASSERT_LE(used, kEngPackChunk - 5);
    // The chunk is unpacked before more is looked at, because the call that returns false can
    // still have filled the buffer.
    ASSERT_EQ(0, LocalUnpack(buf, used, &ucont, dlvl));
    chunks++;
  } while (more);
  EXPECT_GT(chunks, 5);
  // A zero here means that the unpacking ended complete, with nothing waiting for another chunk.
  EXPECT_EQ(0, ucont);
  EXPECT_EQ(Keys(lvl), Keys(dlvl));
  int16_t dsub = 0;
  ASSERT_EQ(0, LocalGetNewId(&dsub));
  ASSERT_TRUE(LocalGetPtr(dlvl, inner.data(), dsub));
  std::string v;
  ASSERT_TRUE(GetText(dsub, "deep", &v));
  EXPECT_EQ(std::string(988, 'd'), v);
  EXPECT_EQ(0, LocalVerify(dst));
  // malformed chunks are refused and write nothing
  const std::vector<std::vector<uint8_t>> bad = {{9}, {1, 5, 'a'},    {1, 1, 'a', 0x03, 0xE0},
                                                 {3}, {2, 1, 'q', 4}, {4, 1, 1, 'a', 0, 0}};
  for (auto& b : bad) {
    int16_t c2 = 0;
    int16_t t = 0;
    ASSERT_EQ(0, LocalGetNewId(&t));
    // Putting the level again makes it empty, so each bad chunk starts from a clean level and any
    // key found afterwards came from that chunk.
    ASSERT_EQ(0, LocalPutPtr(dst, KeyOf("bad").data(), t));
    EXPECT_EQ(kEngBadPacked, LocalUnpack(b.data(), int16_t(b.size()), &c2, t));
    EXPECT_TRUE(Keys(t).empty());
    LocalFreeId(t);
  }
  for (int16_t x : {lvl, sub, dst, dlvl, pack, dsub}) LocalFreeId(x);
  OSDelete(p2.c_str());
}

TEST_F(StoreFixture, CopyNodeAndMakeCopy) {
  int16_t a = 0, b = 0;
  ASSERT_EQ(0, LocalGetNewId(&a));
  ASSERT_EQ(0, LocalGetNewId(&b));
  auto t = KeyOf("tree");
  ASSERT_EQ(0, LocalPutPtr(id, t.data(), a));
  ASSERT_EQ(0, PutText(a, "1", "one"));
  ASSERT_EQ(0, LocalPutPtr(a, KeyOf("sub").data(), b));
  ASSERT_EQ(0, PutText(b, "2", "two"));
  auto c = KeyOf("copy");
  ASSERT_EQ(0, LocalMakeCopy(id, t.data(), id, c.data(), 0));
  ASSERT_TRUE(LocalGetPtr(id, c.data(), a));
  EXPECT_EQ((std::vector<std::string>{"1", "sub"}), Keys(a));
  ASSERT_TRUE(LocalGetPtr(a, KeyOf("sub").data(), b));
  EXPECT_EQ((std::vector<std::string>{"2"}), Keys(b));
  // CopyNode from one current position to another
  int16_t src = 0;
  ASSERT_EQ(0, LocalGetNewId(&src));
  ASSERT_EQ(0, LocalCopyPtr(id, src));
  // LocalCopyNode takes no keys but works on the two current positions. That needs two ids: src
  // stands on "tree", and the put below leaves id on "node".
  ASSERT_TRUE(LocalGet(src, t.data(), nullptr, nullptr));
  auto d = KeyOf("node");
  ASSERT_EQ(0, LocalPut(id, d.data(), nullptr, nullptr));
  ASSERT_EQ(0, LocalCopyNode(src, id, 0, 0));
  ASSERT_TRUE(LocalGetPtr(id, d.data(), a));
  EXPECT_EQ((std::vector<std::string>{"1", "sub"}), Keys(a));
  // changing the copy leaves the original
  ASSERT_EQ(0, PutText(a, "3", "three"));
  ASSERT_TRUE(LocalGetPtr(id, t.data(), a));
  EXPECT_EQ((std::vector<std::string>{"1", "sub"}), Keys(a));
  EXPECT_EQ(0, LocalVerify(id));
  for (int16_t x : {a, b, src}) LocalFreeId(x);
}

TEST_F(StoreFixture, CopyStoreMakesAWholeStoreOfANewOneAndCopyDefinitionsOnlyTheDefinitions) {
  int16_t level = 0, other = 0, copy = 0;
  ASSERT_EQ(0, LocalGetNewId(&level));
  ASSERT_EQ(0, LocalGetNewId(&other));
  ASSERT_EQ(0, LocalGetNewId(&copy));
  ASSERT_EQ(0, PutText(id, "a", "one"));
  ASSERT_EQ(0, LocalPutPtr(id, KeyOf("tree").data(), level));
  for (int i = 0; i < 500; ++i) ASSERT_EQ(0, PutText(level, "r" + std::to_string(i), std::string(60, 'v')));
  const uint8_t definition[kFieldDefinitionSize] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(0, FD_PutFieldDefinition(id, Key({1, 7}).data(), definition));
  const std::string copyPath = TempPath("copy");
  ASSERT_EQ(0, LocalCreate(copy, copyPath.c_str(), 0));
  // The source has "a" with other data, so reading "one" afterwards shows that the copy replaced
  // this record.
  ASSERT_EQ(0, PutText(copy, "a", "replaced"));
  // id and level stand at different places but in the same store, which is enough for the copy to
  // be refused.
  EXPECT_EQ(kEngCopyIntoSelf, LocalCopyStore(id, level));  // one store
  ASSERT_EQ(0, LocalCopyStore(level, copy));                 // from any level: the whole store
  std::string v;
  ASSERT_TRUE(GetText(copy, "a", &v));
  EXPECT_EQ(v, "one");
  ASSERT_TRUE(LocalGetPtr(copy, KeyOf("tree").data(), other));
  EXPECT_EQ(Keys(other).size(), 500u);
  uint8_t back[kFieldDefinitionSize] = {};
  ASSERT_TRUE(FD_GetFieldDefinition(copy, Key({1, 7}).data(), back));
  EXPECT_EQ(0, memcmp(back, definition, sizeof back));
  EXPECT_EQ(0, LocalVerify(copy));
  // The definitions alone into a third store.
  const std::string thirdPath = TempPath("defs");
  int16_t third = 0;
  ASSERT_EQ(0, LocalGetNewId(&third));
  ASSERT_EQ(0, LocalCreate(third, thirdPath.c_str(), 0));
  ASSERT_EQ(0, FD_CopyDefinitions(id, third));
  EXPECT_TRUE(FD_GetFieldDefinition(third, Key({1, 7}).data(), back));
  EXPECT_FALSE(GetText(third, "a", &v));
  EXPECT_EQ(kEngCopyIntoSelf, FD_CopyDefinitions(third, third));
  for (int16_t x : {level, other, copy, third}) LocalFreeId(x);
  OSDelete(copyPath.c_str());
  OSDelete(thirdPath.c_str());
}

TEST_F(StoreFixture, ReadOnlyOpenRefusesWrites) {
  ASSERT_EQ(0, PutText(id, "a", "1"));
  Reopen(true);
  EXPECT_EQ(kEngWritePerm, PutText(id, "b", "2"));
  auto k = KeyOf("a");
  // LocalDelete answers false for a missing key too, so the read that follows is what proves the
  // record is still there.
  EXPECT_FALSE(LocalDelete(id, k.data()));
  EXPECT_TRUE(GetText(id, "a", nullptr));
  EXPECT_EQ(0, LocalVerify(id));
}

TEST_F(StoreFixture, SecondWriterIsBusy) {
  int16_t second = 0;
  ASSERT_EQ(0, LocalGetNewId(&second));
  // The fixture's id still has the file open for writing, so a second open for writing is turned
  // away, and so is the check of the file by its path.
  EXPECT_EQ(kEngBusy, LocalOpen(second, path.c_str(), 0, false));
  unsigned char version[256];
  EXPECT_EQ(kEngBusy, LocalHBCheck(path.c_str(), version));
  LocalFreeId(second);
}

TEST_F(StoreFixture, FileInfoAndHostArea) {
  const char* name = nullptr;
  int32_t identity = 0;
  int16_t ref = 0;
  ASSERT_EQ(0, LocalGetFilePtr(id, &name, &identity, &ref));
  EXPECT_EQ(path, name);
  EXPECT_NE(0, ref);
  // the area at 1024 belongs to the caller; writing it leaves the store intact
  uint8_t host[460];
  memset(host, 0x5A, sizeof host);
  ASSERT_EQ(0, OSSetFPos(ref, 1024));
  // The count goes in as the bytes wanted and is passed by pointer because the call sets it, which
  // is why n is filled in again before the read further down.
  int32_t n = sizeof host;
  ASSERT_EQ(0, OSWrite(ref, &n, host));
  int32_t eof = 0;
  ASSERT_EQ(0, OSGetEOF(ref, &eof));
  EXPECT_GE(eof, 8192);
  ASSERT_EQ(0, PutText(id, "a", "1"));
  Reopen();
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_TRUE(GetText(id, "a", nullptr));
  // The reference is asked for again because Reopen closed the file the old one belonged to.
  ASSERT_EQ(0, LocalGetFilePtr(id, &name, &identity, &ref));
  uint8_t back[460];
  ASSERT_EQ(0, OSSetFPos(ref, 1024));
  n = sizeof back;
  ASSERT_EQ(0, OSRead(ref, &n, back));
  EXPECT_EQ(0, memcmp(host, back, sizeof back));
}

TEST(EngineFiles, HBCheckTellsStoresFromOtherFiles) {
  std::string p = TempPath("hb");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, p.c_str(), 0));
  // The id is freed first because LocalHBCheck answers busy while a store is open for writing.
  ASSERT_EQ(0, LocalFreeId(id));
  unsigned char version[256];
  ASSERT_EQ(0, LocalHBCheck(p.c_str(), version));
  EXPECT_EQ("Dex 3.0", std::string(reinterpret_cast<char*>(version + 1), version[0]));
  std::string other = TempPath("plain");
  ASSERT_EQ(0, OSCreate(other.c_str()));
  EXPECT_EQ(-1, LocalHBCheck(other.c_str(), version));
  EXPECT_EQ(kEngNotFound, LocalHBCheck("engtest_missing.db", version));
  // The first id was freed above, so another is taken. The same one serves all three refused calls
  // below, since none of them puts it on a store.
  ASSERT_EQ(0, LocalGetNewId(&id));
  EXPECT_EQ(kEngNotOurs, LocalOpen(id, other.c_str(), 0, false));
  EXPECT_EQ(kEngNotFound, LocalOpen(id, "engtest_missing.db", 0, false));
  EXPECT_EQ(kEngDuplicate, LocalCreate(id, p.c_str(), 0));
  LocalFreeId(id);
  OSDelete(p.c_str());
  OSDelete(other.c_str());
}

TEST(EngineFiles, OsCalls) {
  std::string p = TempPath("os");
  EXPECT_FALSE(OSExists(p.c_str()));
  ASSERT_EQ(0, OSCreate(p.c_str()));
  EXPECT_TRUE(OSExists(p.c_str()));
  int16_t ref = 0;
  ASSERT_EQ(0, OSOpen(p.c_str(), 3, &ref));
  int32_t n = 5;
  ASSERT_EQ(0, OSWrite(ref, &n, "hello"));
  ASSERT_EQ(0, OSSetFPos(ref, 1));
  char buf[10] = {};
  // Ten bytes are wanted, but only four are left after position 1 of "hello". The call reports the
  // end of the file, yet still delivers those four and sets n to 4.
  n = 10;
  EXPECT_EQ(kEngEndOfFile, OSRead(ref, &n, buf));
  EXPECT_EQ(4, n);
  EXPECT_STREQ("ello", buf);
  int32_t size = 0;
  EXPECT_EQ(0, OSGetEOF(ref, &size));
  EXPECT_EQ(5, size);
  ASSERT_EQ(0, OSClose(ref));
  EXPECT_EQ(0, OSGetFileSize(p.c_str(), &size));
  std::string q = TempPath("os2");
  ASSERT_EQ(0, OSRename(p.c_str(), q.c_str()));
  EXPECT_EQ(kEngNotFound, OSOpen(p.c_str(), 1, &ref));
  EXPECT_EQ(0, OSDelete(q.c_str()));
  // Each text starts with its length byte: 11 for "-2147483648", the lowest value that fits, and
  // 10 for "2147483648", which is one too high and refused. The literals are split so that the
  // escape doesn't take in the digits after it.
  struct {
    const char* text;
    OSErr err;
    int32_t value;
  } cases[] = {{"\x03"
                "123",
                0, 123},
               {"\x02"
                "-7",
                0, -7},
               {"\x01"
                "x",
                -50, 0},
               {"\x00", -50, 0},
               {"\x0B"
                "-2147483648",
                0, INT32_MIN},
               {"\x0A"
                "2147483648",
                -50, 0}};
  for (auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(c.err, OSStringToNum(reinterpret_cast<const unsigned char*>(c.text), &v))
        << c.text + 1;
    // On an error only the code counts; what the call leaves in v is not checked.
    if (c.err == 0) {
      EXPECT_EQ(c.value, v);
    }
  }
}

TEST(EngineIds, AllocationAndStartStop) {
  EXPECT_TRUE(InitAssistsCallbacks(nullptr));
  EXPECT_TRUE(OSInitSupport(nullptr, nullptr));
  EXPECT_TRUE(InitCachePart1());
  EXPECT_TRUE(InitHBAM(320));
  EXPECT_TRUE(InitCachePart2());
  int16_t a = 0, b = 0;
  ASSERT_EQ(0, LocalGetNewId(&a));
  ASSERT_EQ(0, LocalGetNewId(&b));
  EXPECT_NE(a, b);
  EXPECT_EQ(0, LocalFreeId(a));
  // An id can be given back once; a second time its number is no longer known.
  EXPECT_EQ(kEngBadId, LocalFreeId(a));
  auto k = KeyOf("x");
  // b is taken but was never put on a store, so reading finds nothing and writing is refused as a
  // bad id.
  EXPECT_FALSE(LocalGet(b, k.data(), nullptr, nullptr));  // not on a store
  EXPECT_EQ(kEngBadId, PutText(b, "x", "y"));
  EXPECT_EQ(0, LocalFreeId(b));
  DisposeHBAM();
  DisposeCache();
  OSStopSupport();
}

}  // namespace

#include "engine_workload.h"

TEST(EngineWorkload, StoreAgreesWithModelBatchByBatch) {
  std::string p = TempPath("work");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, p.c_str(), 0));
  Contents model, unused;
  for (uint32_t seq = 1; seq <= 300; seq++) {
    // The same batch goes to the store and, with id 0, to the model alone. The two can agree only
    // if a batch follows from 99 and seq and not from earlier calls.
    ApplyBatch(99, seq, id, unused);
    ApplyBatch(99, seq, 0, model);
    // Comparing and verifying after every tenth batch, 30 times in all, narrows a failure down to
    // ten batches.
    if (seq % 10 == 0) {
      ASSERT_EQ(0, LocalFlushBuffers());
      ASSERT_TRUE(Dump(id) == model) << "after batch " << seq;
      ASSERT_EQ(0, LocalVerify(id));
    }
  }
  LocalFreeId(id);
  OSDelete(p.c_str());
}

namespace {

// Opens the file a second time by its path and so sees only what has already been written to it; a
// caller has to flush the store first. Returns -1 if the file can't be opened.
long FileBytes(const std::string& p) {
  FILE* f = fopen(p.c_str(), "rb");
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fclose(f);
  return n;
}

TEST(EngineCompaction, CompressCutsTheFreePagesAndKeepsEveryRecord) {
  std::string p = TempPath("compact");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, p.c_str(), 0));
  LocalSetCacheLimit(16);  // the moves run through evictions too
  Contents model;
  for (uint32_t seq = 1; seq <= 40; seq++) ApplyBatch(17, seq, id, model);
  char key[16];
  for (int i = 0; i < 3000; i++) {
    // Five digits with leading zeros keep the keys in the order of i: 42 becomes "k00042".
    snprintf(key, sizeof key, "k%05d", i);
    ASSERT_EQ(0, PutText(id, key, std::string(300, char('a' + i % 26))));
  }
  ASSERT_EQ(0, LocalFlushBuffers());
  for (int i = 0; i < 3000; i++) {
    snprintf(key, sizeof key, "k%05d", i);
    // One key in ten stays, so 300 of the 3000 are left, spread evenly, and the deleted ones leave
    // room all through the file.
    if (i % 10 != 0) {
      ASSERT_TRUE(LocalDelete(id, KeyOf(key).data()));
    }
  }
  ASSERT_EQ(0, LocalFlushBuffers());
  Contents before = Dump(id);
  long grown = FileBytes(p);

  ASSERT_EQ(0, LocalCompress(id));
  long cut = FileBytes(p);
  // The deleted records held 2700 times 300 bytes, about 810000, against about 90000 in those that
  // stay, so a good compaction ends well below a third.
  EXPECT_LT(cut, grown / 3) << grown;
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_TRUE(Dump(id) == before);
  ASSERT_EQ(0, LocalCompress(id));  // already tight: nothing to give back
  EXPECT_EQ(cut, FileBytes(p));

  // The compacted store takes new writes and reopens whole.
  for (uint32_t seq = 41; seq <= 60; seq++) ApplyBatch(17, seq, id, before);
  ASSERT_EQ(0, LocalFreeId(id));
  // The limit is set without an id and so isn't tied to this store; it is put back for the tests
  // that run later in the same process.
  LocalSetCacheLimit(kEngDefaultCachePages);
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, p.c_str(), 0, false));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_TRUE(Dump(id) == before);
  ASSERT_EQ(0, LocalFreeId(id));
  OSDelete(p.c_str());
}

}  // namespace
