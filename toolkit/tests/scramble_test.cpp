// The byte scramble of stored and sent passwords: fixed vectors (worked out with an
// independent Python reading of the format) that the privileges and hosting code rely
// on, and the round trip over many texts and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "scramble.h"

namespace {

std::string Hex(const unsigned char* s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 1; i <= s[0]; ++i) {
    out.push_back(digits[s[i] >> 4]);
    out.push_back(digits[s[i] & 15]);
  }
  return out;
}

void Put(const std::string& t, Str255 s) {
  s[0] = uint8_t(t.size());
  std::memcpy(s + 1, t.data(), t.size());
}

TEST(Scramble, FixedVectors) {
  // python3: r = 0x5A; for i, c in enumerate(text, 1): r ^= c ^ ((key >> (i % 32)) & 0xFF)
  struct Case {
    const char* text;
    uint32_t key;
    const char* hex;
  } cases[] = {
      {"secret", 0x12345678, "15ee425781ac"},
      {"Tessory Dex 3.0 password", 0xC0FFEE11, "06e756c4db11b47ac957d20cc011de010e503c40305caf0b"}};
  for (const Case& c : cases) {
    Str255 in, out, back;
    Put(c.text, in);
    ScrambleString(in, out, c.key);
    EXPECT_EQ(c.hex, Hex(out));
    UnscrambleString(out, back, c.key);
    EXPECT_EQ(0, std::memcmp(in, back, size_t(in[0]) + 1));
  }
}

TEST(Scramble, EmptyStaysEmpty) {
  Str255 in{0}, out, back;
  out[0] = 9;
  ScrambleString(in, out, 77);
  EXPECT_EQ(0, out[0]);
  UnscrambleString(out, back, 77);
  EXPECT_EQ(0, back[0]);
}

TEST(Scramble, RoundTripOverRandomTextsAndKeysAlsoInPlace) {
  std::mt19937 rng(20261221);
  for (int n = 0; n < 2000; ++n) {
    Str255 in, out, back;
    in[0] = uint8_t(rng() % 256);
    for (int i = 1; i <= in[0]; ++i) in[i] = uint8_t(rng());
    uint32_t key = rng();
    ScrambleString(in, out, key);
    UnscrambleString(out, back, key);
    ASSERT_EQ(0, std::memcmp(in, back, size_t(in[0]) + 1)) << n;
    Str255 same;
    std::memcpy(same, in, sizeof same);
    ScrambleString(same, same, key);
    ASSERT_EQ(0, std::memcmp(same, out, size_t(in[0]) + 1));
    UnscrambleString(same, same, key);
    ASSERT_EQ(0, std::memcmp(same, in, size_t(in[0]) + 1));
  }
}

}  // namespace
