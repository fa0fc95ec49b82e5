// Small helpers shared by the engine tests.
#pragma once
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine.h"

namespace enginetest {

// EngineKey from bytes.
inline std::vector<uint8_t> Key(std::initializer_list<uint8_t> bytes) {
  // The count goes in the first byte, so Key({1, 0}) becomes 02 01 00, and a key can hold at most
  // 255 bytes.
  std::vector<uint8_t> k{uint8_t(bytes.size())};
  k.insert(k.end(), bytes.begin(), bytes.end());
  return k;
}
inline std::vector<uint8_t> KeyOf(const std::string& s) {
  std::vector<uint8_t> k{uint8_t(s.size())};
  k.insert(k.end(), s.begin(), s.end());
  return k;
}
inline std::string KeyText(const uint8_t* k) {
  return std::string(reinterpret_cast<const char*>(k + 1), k[0]);
}

inline std::string TempPath(const char* name) {
  // The counter runs for the whole process, so two calls with the same name get different files:
  // engtest_a_1.db, then engtest_a_2.db. The delete clears what an earlier run left under that
  // name.
  static int n = 0;
  char buf[128];
  snprintf(buf, sizeof buf, "engtest_%s_%d.db", name, ++n);
  OSDelete(buf);
  return buf;
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}
inline void WriteFileBytes(const std::string& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline OSErr PutText(int16_t id, const std::string& key, const std::string& value) {
  auto k = KeyOf(key);
  int16_t len = int16_t(value.size());
  return LocalPut(id, k.data(), reinterpret_cast<const uint8_t*>(value.data()), &len);
}

inline bool GetText(int16_t id, const std::string& key, std::string* value) {
  auto k = KeyOf(key);
  uint8_t buf[kEngMaxData + 2];
  int16_t len = 0;
  // When the key isn't found, `*value` keeps what it held. The value's length comes from `len`, so
  // it may contain zero bytes.
  if (!LocalGet(id, k.data(), buf, &len)) return false;
  if (value) value->assign(reinterpret_cast<char*>(buf), size_t(len));
  return true;
}

// Every key of the level `id` walks, from the start.
inline std::vector<std::string> Keys(int16_t id) {
  std::vector<std::string> out;
  uint8_t kind0[] = {2, 1, 0};
  LocalGet(id, kind0, nullptr, nullptr);
  uint8_t empty[] = {0};
  // The lookup sets the position LocalNext continues from. LocalNext delivers only what follows
  // that position, so an empty key that does exist has to be added by hand below.
  LocalGet(id, empty, nullptr, nullptr);
  // Room for the length byte and the longest key, 255 bytes.
  uint8_t k[256];
  // rewind to before everything: an empty key is the smallest
  if (LocalGet(id, empty, nullptr, nullptr)) out.push_back("");
  while (LocalNext(id, k, nullptr, nullptr)) out.push_back(KeyText(k));
  return out;
}

}  // namespace enginetest
