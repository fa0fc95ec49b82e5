// The substitution of ^0..^3: each placeholder once, replacements never searched again,
// the result cut to 255 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs.h"

namespace {

std::string Substitute(const std::string& text, const std::string p[4]) {
  unsigned char params[4][256];
  const unsigned char* ptrs[4];
  for (int i = 0; i < 4; ++i) {
    params[i][0] = uint8_t(p[i].size());
    std::memcpy(params[i] + 1, p[i].data(), p[i].size());
    ptrs[i] = params[i];
  }
  Str255 s;
  s[0] = uint8_t(text.size());
  std::memcpy(s + 1, text.data(), text.size());
  SubstituteParamStrings(ptrs, s);
  return std::string(reinterpret_cast<char*>(s + 1), s[0]);
}

TEST(SubstituteParams, ReplacesEachPlaceholderOnce) {
  const std::string p[4] = {"zero", "one", "^1", std::string(200, 'x')};
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"^0", "zero"},
      {"a^1b^0c", "aonebzeroc"},
      {"^4 and ^^ stay", "^4 and ^^ stay"},
      {"^^0", "^zero"},
      {"^2", "^1"},  // a replacement is not substituted again
      {"end ^", "end ^"},
      {"^3^3", std::string(255, 'x')},
      {"ab^3^3", "ab" + std::string(253, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.text, p), c.expected) << c.text;
}

TEST(SubstituteParams, EmptyOrMissingStringsRemoveThePlaceholder) {
  const std::string p[4] = {"", "", "", ""};
  EXPECT_EQ(Substitute("[^0^1^2^3]", p), "[]");
  unsigned char text[256] = {2, '^', '1'};
  const unsigned char* none[4] = {nullptr, nullptr, nullptr, nullptr};
  SubstituteParamStrings(none, text);
  EXPECT_EQ(text[0], 0);
}

}  // namespace
