/*
 * Checks the text form of byte strings: a leading byte 1, then two letters from A to P for each
 * byte, high half first. For example, 0x41 becomes E and B, for 4 and 1.
 */
#include <gtest/gtest.h>

#include "letter_hex.h"
#include "test_strings.h"

TEST(LetterHex, Encode) {
  Str255 s;
  EncodeLetterHex(s, P(Bytes({0x00, 0xFF})));
  EXPECT_EQ(Str(s), Bytes({1, 'A', 'A', 'P', 'P'}));
  EncodeLetterHex(s, P(""));
  EXPECT_EQ(Str(s), Bytes({1}));
  EncodeLetterHex(s, P(std::string(200, 'x')));  // only 127 bytes fit
  // 1 + 2 * 127 = 255 fills the string exactly.
  EXPECT_EQ(s[0], 255);
}

// The maximum counts decoded bytes, not letters. A refused text leaves the destination empty.
TEST(LetterHex, Decode) {
  struct Case {
    std::string text;
    int maximum;
    bool ok;
    std::string bytes;
  } cases[] = {
      {Bytes({1, 'A', 'A', 'P', 'P'}), 10, true, Bytes({0, 0xFF})},
      {Bytes({1, 'E', 'B', 'G', 'O'}), 2, true, "An"},
      {Bytes({1}), 0, true, ""},
      {Bytes({1, 'A', 'A', 'P'}), 10, false, ""},       // even length
      {Bytes({2, 'A', 'A', 'P', 'P'}), 10, false, ""},  // first byte not 1
      {Bytes({1, 'A', 'A', 'P', 'P'}), 1, false, ""},   // more than maximum
      {Bytes({1, 'A', 'Q'}), 10, false, ""},            // not a letter A..P
      {Bytes({1, 'a', 'b'}), 10, false, ""},
      {"", 10, false, ""},
  };
  for (const Case& c : cases) {
    Str255 dest;
    EXPECT_EQ(bool(DecodeLetterHex(dest, P(c.text), c.maximum)), c.ok);
    EXPECT_EQ(Str(dest), c.bytes);
  }
  // The longest string that fits must survive both ways, including bytes above 127.
  Str255 encoded, decoded;
  std::string all;
  for (int i = 0; i < 127; ++i) all.push_back(char(i * 2));
  EncodeLetterHex(encoded, P(all));
  ASSERT_TRUE(DecodeLetterHex(decoded, encoded, 127));
  EXPECT_EQ(Str(decoded), all);
}
