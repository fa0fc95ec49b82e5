// The substitution of ^0..^3: each placeholder once, replacements never searched again,
// the result cut to 255 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs.h"
#include "tb_memory.h"

namespace {

// Runs SubstituteParamStrings on length-prefixed copies, byte 0 holding the count and the text
// following, and turns the buffer it edits in place back into a std::string. Text and parameters
// must be at most 255 bytes each, since the copies are not bounded here.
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
  // The 200-character string makes the cut visible: in "ab^3^3" the 2 letters and the first 200
  // x's leave room for only 53 of the second 200.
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
  // Built by hand because Substitute always passes real strings, while this case needs null
  // pointers; the 2 is the length of "^1".
  unsigned char text[256] = {2, '^', '1'};
  const unsigned char* none[4] = {nullptr, nullptr, nullptr, nullptr};
  SubstituteParamStrings(none, text);
  EXPECT_EQ(text[0], 0);
}

// On a handle: no length limit, each placeholder once, the caller's handle left as it was
// and answered itself when nothing is replaced.
TEST(ParamTextInHandle, ReplacesInACopyOfAnyLength) {
  const std::string p[4] = {"zero", "^1", "", std::string(300, 'x')};
  unsigned char params[4][256];
  const unsigned char* ptrs[4];
  for (int i = 0; i < 4; ++i) {
    // One length byte counts to 255 at most, so the 300 x's are cut here and the 400-dash case
    // expects 400 + 255 = 655 characters.
    const std::string v = p[i].substr(0, 255);
    params[i][0] = uint8_t(v.size());
    std::memcpy(params[i] + 1, v.data(), v.size());
    ptrs[i] = params[i];
  }
  struct Case {
    std::string text, expected;
    bool replaced;
  } cases[] = {
      {"a ^0 b", "a zero b", true},
      {"^1^0", "^1zero", true},  // the inserted "^1" is not searched again
      {"[^2]", "[]", true},
      {"^4 ^^ ^", "^4 ^^ ^", false},
      {"", "", false},
      {std::string(400, '-') + "^3", std::string(400, '-') + std::string(255, 'x'), true},
      {"^0^0^0^", "zerozerozero^", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The handle holds the bare text with no length byte or terminator, so its size alone gives
    // the length.
    Handle h = NewHandle(Size(c.text.size()));
    ASSERT_NE(h, nullptr);
    if (!c.text.empty()) std::memcpy(*h, c.text.data(), c.text.size());
    Handle out = SubstituteParamStringsInHandle(ptrs, h);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out != h, c.replaced);
    EXPECT_EQ(std::string(*out, size_t(GetHandleSize(out))), c.expected);
    EXPECT_EQ(std::string(*h, size_t(GetHandleSize(h))), c.text);
    // With nothing replaced, out is h itself, and disposing both would free the same handle twice.
    if (out != h) DisposeHandle(out);
    DisposeHandle(h);
  }
  EXPECT_EQ(SubstituteParamStringsInHandle(ptrs, nullptr), nullptr);
}

}  // namespace
