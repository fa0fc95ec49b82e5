// A deterministic workload of puts, deletes, big records and levels, applied either to a
// store or to a model of what the store must hold, batch by batch.
#pragma once
#include <map>
#include <random>
#include <string>

#include "engine_test_util.h"

namespace enginetest {

// Flattened contents: "r12" -> value, "L3" -> "<level>", "L3/x7" -> value, "B2" -> "big:" + data.
using Contents = std::map<std::string, std::string>;

// Cycles through seven characters from a random letter: nine bytes starting at 'c' give
// "cdefghicd". The letter is drawn even when `n` is 0, so the number of draws doesn't depend on
// the length.
inline std::string Filler(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  char c = char('a' + rng() % 26);
  for (size_t i = 0; i < n; i++) s[i] = char(c + (i % 7));
  return s;
}

// Applies batch `seq` to the store walked by `root` (0: the model only).
inline void ApplyBatch(uint32_t seed, uint32_t seq, int16_t root, Contents& m) {
  // The generator is seeded from `seed` and `seq` alone, and no draw below depends on `root`. A
  // batch can therefore be replayed for the model only and give the same contents as the run that
  // wrote the store. A new draw must stay outside the `if (root)` blocks.
  std::mt19937 rng(seed * 7919u + seq);
  int ops = 5 + int(rng() % 40);
  for (int i = 0; i < ops; i++) {
    // Of ten values, 0-3 put a record, 4-5 delete one, 6 writes a big record, 7-8 fill a level and
    // 9 deletes a level or big record.
    uint32_t what = rng() % 10;
    if (what < 4) {
      std::string k = "r" + std::to_string(rng() % 300);
      std::string v = Filler(rng, rng() % 400);
      if (root) PutText(root, k, v);
      m[k] = v;
    } else if (what < 6) {
      std::string k = "r" + std::to_string(rng() % 300);
      if (root) LocalDelete(root, KeyOf(k).data());
      m.erase(k);
    } else if (what < 7) {
      std::string k = "B" + std::to_string(rng() % 8);
      std::string v = Filler(rng, rng() % 9000);
      if (root) {
        auto kk = KeyOf(k);
        EngineBigBlock b{
            int32_t(v.size()), kk.data(), reinterpret_cast<uint8_t*>(v.data()), 1, root, 0, 0};
        LocalBigPut(&b);
      }
      m[k] = "big:" + v;
    } else if (what < 9) {
      std::string k = "L" + std::to_string(rng() % 6);
      bool fresh = rng() % 4 == 0;
      int n = int(rng() % 20);
      std::vector<std::pair<std::string, std::string>> recs;
      for (int j = 0; j < n; j++)
        recs.push_back({"x" + std::to_string(rng() % 50), Filler(rng, rng() % 200)});
      if (root) {
        int16_t child = 0;
        LocalGetNewId(&child);
        auto kk = KeyOf(k);
        // A fresh level replaces the one under the key. Otherwise the existing level is opened,
        // and a new one is put only if there is none.
        if (fresh || !LocalGetPtr(root, kk.data(), child)) LocalPutPtr(root, kk.data(), child);
        for (auto& [rk, rv] : recs) PutText(child, rk, rv);
        LocalFreeId(child);
      }
      // A replaced level starts empty, so the model drops its old children too.
      if (fresh || !m.count(k)) {
        for (auto it = m.lower_bound(k + "/");
             it != m.end() && it->first.compare(0, k.size() + 1, k + "/") == 0;)
          it = m.erase(it);
      }
      m[k] = "<level>";
      // `recs` may repeat a key. The last value wins here, as it does in the store, because both
      // go through the list in the same order.
      for (auto& [rk, rv] : recs) m[k + "/" + rk] = rv;
    } else {
      std::string k = rng() % 2 ? "L" + std::to_string(rng() % 6) : "B" + std::to_string(rng() % 8);
      if (root) LocalDelete(root, KeyOf(k).data());
      // Children sort together from "L3/" on, so the loop stops at the first key without that
      // prefix. Big records have no children, and only the erase below affects them.
      for (auto it = m.lower_bound(k + "/");
           it != m.end() && it->first.compare(0, k.size() + 1, k + "/") == 0;)
        it = m.erase(it);
      m.erase(k);
    }
  }
}

// Reads a store back into the flattened form.
inline Contents Dump(int16_t root) {
  Contents out;
  uint8_t rewind[] = {0};
  LocalGet(root, rewind, nullptr, nullptr);
  uint8_t key[256], data[kEngMaxData + 2];
  int16_t len = 0;
  while (LocalNext(root, key, data, &len)) {
    std::string k = KeyText(key);
    // Big records and levels both show up as length 0 with a 2 in the first data byte. Only the
    // workload's own naming, 'B' or 'L', tells them apart.
    if (len == 0 && data[0] == 2 && k[0] == 'B') {
      auto kk = KeyOf(k);
      EngineBigBlock b{0, kk.data(), nullptr, 1, root, 0, 0};
      // With no buffer, this call is made for the size. The second call fills a string of that
      // size.
      LocalBigGet(&b);
      std::string v(size_t(b.size), '\0');
      b.data = reinterpret_cast<uint8_t*>(v.data());
      LocalBigGet(&b);
      out[k] = "big:" + v;
    } else if (len == 0 && data[0] == 2) {
      out[k] = "<level>";
      int16_t child = 0;
      LocalGetNewId(&child);
      LocalGetPtr(root, key, child);
      uint8_t ck[256], cd[kEngMaxData + 2];
      int16_t cl = 0;
      while (LocalNext(child, ck, cd, &cl))
        out[k + "/" + KeyText(ck)] = std::string(reinterpret_cast<char*>(cd), size_t(cl));
      LocalFreeId(child);
      // Looks the level's key up again so that the root walk goes on from there after the child's
      // walk.
      LocalGet(root, key, nullptr, nullptr);
    } else {
      out[k] = std::string(reinterpret_cast<char*>(data), size_t(len));
    }
  }
  return out;
}

}  // namespace enginetest
