// Small helpers of the record-layer tests.
#pragma once

#include <cstring>
#include <string>

#include "tb_types.h"

// A Str255 made from text.
struct P {
  Str255 s;
  // The text may have at most 255 bytes, the most the length byte can count. No ending null is
  // added.
  explicit P(const std::string& text) {
    s[0] = uint8_t(text.size());
    std::memcpy(s + 1, text.data(), text.size());
  }
  operator unsigned char*() { return s; }
  std::string str() const { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
};

inline std::string Str(const unsigned char* s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Keeps zero bytes, which a string made from a plain literal would end at.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(char(b));
  return out;
}
