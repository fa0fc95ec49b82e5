// A merge field as layout text stores it, for the tests that expand or draw one.
#pragma once

#include <cstring>
#include <string>

#include "letter_hex.h"

// "<<" + the letter-hex of a field reference key, encoded whole with its length byte + ">>".
inline std::string MergeFieldText(const std::string& key) {
  Str255 whole, encoded;
  whole[0] = uint8_t(key.size());
  std::memcpy(whole + 1, key.data(), key.size());
  EncodeLetterHex(encoded, whole);
  return "<<" + std::string(reinterpret_cast<char*>(encoded + 1), encoded[0]) + ">>";
}
