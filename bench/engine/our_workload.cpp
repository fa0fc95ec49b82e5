/*
 * Drives the engine through five timed phases on one file and gathers the times, a checksum and
 * the final file size. The key, value and read order helpers depend only on their arguments, so
 * the peers' runs can use the same data. A failed step ends the process through Die, so figures
 * that come back belong to a complete run.
 */
#include "our_workload.h"

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine.h"

namespace enginebench {

double Seconds(const std::function<void()>& f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

long long FileBytes(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  // A file that is missing or cannot be examined counts as 0 bytes.
  return ec ? 0 : (long long)n;
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void Die(const char* what, long code) {
  fprintf(stderr, "%s failed (%ld)\n", what, code);
  exit(1);
}

void KeyBytes(uint64_t n, uint8_t* out) {
  // Most significant byte first, so that byte order equals numeric order: 258 ends in the bytes 1,
  // 2.
  for (int i = 7; i >= 0; i--, n >>= 8) out[i] = uint8_t(n);
}
void Value(uint64_t n, uint8_t* v) {
  for (int i = 0; i < kValue; i++) v[i] = uint8_t('a' + (n + i) % 26);
}
std::vector<uint32_t> ReadOrder(int records) {
  std::vector<uint32_t> order(static_cast<size_t>(records));
  // The fixed seed and the standard's exact definition of mt19937 give the same sequence on every
  // platform. Keys may repeat.
  std::mt19937 rng(12345);
  for (auto& o : order) o = rng() % uint32_t(records);
  return order;
}

Figures RunOurs(const std::string& path, int records, int cachePages) {
  Figures f;
  RemoveFile(path);
  if (cachePages) LocalSetCacheLimit(cachePages);
  int16_t id = 0;
  LocalGetNewId(&id);
  if (OSErr e = LocalCreate(id, path.c_str(), 0)) Die("LocalCreate", e);
  // Keys carry their length in front: key[0] stays 8 and the eight bytes start at key + 1.
  uint8_t key[9] = {8}, val[kValue], out[kEngMaxData];
  f.insert = Seconds([&] {
    for (int i = 0; i < records; i++) {
      KeyBytes(uint64_t(i), key + 1);
      Value(uint64_t(i), val);
      int16_t len = kValue;
      if (OSErr e = LocalPut(id, key, val, &len)) Die("LocalPut", e);
    }
    if (OSErr e = LocalFlushBuffers()) Die("flush", e);
  });
  auto order = ReadOrder(records);
  f.read = Seconds([&] {
    for (uint32_t n : order) {
      KeyBytes(n, key + 1);
      int16_t len = 0;
      if (!LocalGet(id, key, out, &len) || len != kValue) Die("LocalGet", n);
      f.checksum += out[0];
    }
  });
  f.scan = Seconds([&] {
    uint8_t k[256], start[] = {0};
    int16_t len = 0;
    // Looks up an empty key to place the walk before the first LocalNext; the result is not
    // needed.
    LocalGet(id, start, nullptr, nullptr);
    int count = 0;
    while (LocalNext(id, k, out, &len)) {
      count++;
      f.checksum += out[1];
    }
    if (count != records) Die("scan count", count);
  });
  f.del = Seconds([&] {
    for (int i = 0; i < records; i += 2) {
      KeyBytes(uint64_t(i), key + 1);
      if (!LocalDelete(id, key)) Die("LocalDelete", i);
    }
    if (OSErr e = LocalFlushBuffers()) Die("flush", e);
  });
  LocalFreeId(id);
  f.reopen = Seconds([&] {
    LocalGetNewId(&id);
    if (OSErr e = LocalOpen(id, path.c_str(), 0, false)) Die("LocalOpen", e);
    KeyBytes(1, key + 1);
    int16_t len = 0;
    if (!LocalGet(id, key, out, &len)) Die("reopen get", 1);
  });
  LocalFreeId(id);
  f.fileBytes = FileBytes(path);
  return f;
}

}  // namespace enginebench
