/*
 * Converts between C++ strings and length-prefixed Str255 texts for the tests.
 */
#pragma once

#include <cstring>
#include <string>

#include "toolbox.h"

inline std::string Pas(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

struct P {  // a Str255 made from a C++ text
  Str255 s;
  explicit P(const std::string& t) {
    // The length byte holds at most 255, so longer texts are cut.
    s[0] = uint8_t(t.size() > 255 ? 255 : t.size());
    std::memcpy(s + 1, t.data(), s[0]);
  }
  operator unsigned char*() { return s; }
};
