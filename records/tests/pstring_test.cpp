/*
 * Checks the length-prefixed string routines and the byte helpers against exact results, one
 * family of routines to a test. A string keeps its length in byte 0 and its text from byte 1,
 * which limits it to 255 characters, and positions count from 1. Many cases therefore sit at 255,
 * at position 0 or just past the end. Where a test must tell written bytes from untouched ones, it
 * fills the buffer with 0xEE first. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "pstring.h"
#include "sys_global_memory.h"
#include "test_strings.h"

TEST(PString, CopyForms) {
  Str255 dest;
  std::memset(dest, 0xEE, sizeof dest);
  P empty("");
  // A marker behind the zero length, to show that the copy moves this byte as well.
  empty.s[1] = 'q';
  PStrCopy(empty, dest);
  EXPECT_EQ(dest[0], 0);
  EXPECT_EQ(dest[1], 'q');  // two bytes for an empty string
  EXPECT_EQ(dest[2], 0xEE);

  std::memset(dest, 0xEE, sizeof dest);
  // The limit of 4 includes the length byte, so three characters are copied while the length still
  // says 6. The text is therefore read back with a fixed count of 3 and not through dest[0].
  PStrCopyMax(P("abcdef"), dest, 4);  // the length byte goes as it is
  EXPECT_EQ(dest[0], 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dest + 1), 3), "abc");
  EXPECT_EQ(dest[4], 0xEE);
}

// Unlike PStrCopyMax, the maximum here counts characters only and the length byte is cut to match.
// With "abcdef" and 3 the result is length 3 and "abc", and byte 4 keeps its 0xEE. A maximum of 0
// gives an empty string.
TEST(PString, CopyCutKeepsItsOwnLength) {
  unsigned char dest[8];
  for (auto [source, maximum, expected] : {std::tuple{"abcdef", 3, "abc"}, std::tuple{"ab", 3, "ab"},
                                           std::tuple{"", 3, ""}, std::tuple{"abc", 0, ""}}) {
    std::memset(dest, 0xEE, sizeof dest);
    PStrCopyCut(P(source), dest, maximum);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dest + 1), dest[0]), expected) << source;
    EXPECT_EQ(dest[dest[0] + 1], 0xEE) << "nothing written past the copy";
  }
}

// The field size includes the length byte: 15 characters need 16 bytes and fit, 16 need 17 and do
// not. A string that does not fit is replaced as a whole and not cut. The empty string fits a
// field of 1.
TEST(PString, CopyIfFits) {
  struct Case {
    std::string source;
    int fieldSize;
    std::string expected;
  } cases[] = {
      {std::string(20, 'n'), 16, Bytes({1, 0})},  // too long: the kind-0 key {2, 1, 0}
      {std::string(15, 'n'), 16, std::string(15, 'n')},
      {std::string(16, 'n'), 16, Bytes({1, 0})},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    Str255 dest;
    PStrCopyIfFits(P(c.source), dest, c.fieldSize);
    EXPECT_EQ(Str(dest), c.expected) << c.source.size() << " into " << c.fieldSize;
  }
}

TEST(PString, BuildingIsClampedAt255) {
  const std::string full(255, 'x');
  const std::string many(200, 'y');
  Str255 s;

  PStrCopy(P(many), s);
  PStrAppend(s, P(many));  // 400 would wrap to 144 in eight bits
  EXPECT_EQ(Str(s), many + std::string(55, 'y'));

  // On a full string each of these calls must change nothing, neither wrapping the length to 0 nor
  // writing a 257th byte.
  PStrCopy(P(full), s);
  PStrAppendChar(s, 'z');
  PStrAppendCharW(s, 0x417A);
  PStrAppendZero(s);
  PStrCopyPlusZero(s, s);
  EXPECT_EQ(Str(s), full);

  // 200 + 1 + 54 = 255: the last part gives up whatever does not fit.
  PStrConcat3(s, P(many), P("-"), P(many));
  EXPECT_EQ(s[0], 255);
  EXPECT_EQ(Str(s), many + "-" + std::string(54, 'y'));

  PStrCopy(P(many), s);
  // One old character stays in front, 200 go in and 54 of the remaining 199 still fit: 1 + 200 +
  // 54 = 255.
  PStrInsert(P(many), s, 2);  // the inserted text stays whole, the tail is cut
  EXPECT_EQ(Str(s), "y" + many + std::string(54, 'y'));

  PStrCopy(P(full), s);
  PStrInsertChar('a', s, 1);
  EXPECT_EQ(Str(s), "a" + std::string(254, 'x'));
}

TEST(PString, ConcatJoinsPartsAndMayReuseDest) {
  Str255 s;
  PStrConcat2(s, P("ab"), P("cd"));
  EXPECT_EQ(Str(s), "abcd");
  // s is the target and also the first and last part. Joined naively in place, the last part would
  // already read "abcd12", so its old text has to be kept until it is used.
  PStrConcat4(s, s, P("1"), P("2"), s);
  EXPECT_EQ(Str(s), "abcd12abcd");
  PStrConcat5(s, P("a"), P(""), P("b"), P("c"), P("d"));
  EXPECT_EQ(Str(s), "abcd");
}

// Position 1 inserts in front and 4 appends to "abc"; 99 is beyond the end and also appends. A
// deletion running past the end stops there, so position 5 with count 10 leaves "abcd". Position
// 0, a position past the text or a count of 0 deletes nothing.
TEST(PString, InsertAndDelete) {
  struct Case {
    std::string start;
    int position;
    std::string inserted;
    std::string expected;
  } inserts[] = {
      {"abc", 1, "XY", "XYabc"},  {"abc", 2, "XY", "aXYbc"}, {"abc", 4, "XY", "abcXY"},
      {"abc", 99, "XY", "abcXY"}, {"", 1, "XY", "XY"},
  };
  for (const Case& c : inserts) {
    P s(c.start);
    PStrInsert(P(c.inserted), s, c.position);
    EXPECT_EQ(s.str(), c.expected);
  }
  P w("ac");
  PStrInsertCharW(0x3162, w, 2);  // low byte 'b'
  EXPECT_EQ(w.str(), "abc");

  struct Del {
    std::string start;
    int position, count;
    std::string expected;
  } deletes[] = {
      {"abcdef", 2, 3, "aef"},    {"abcdef", 5, 10, "abcd"},  {"abcdef", 7, 1, "abcdef"},
      {"abcdef", 0, 1, "abcdef"}, {"abcdef", 1, 0, "abcdef"}, {"abcdef", 1, 6, ""},
  };
  for (const Del& d : deletes) {
    P s(d.start);
    PStrDelete(s, d.position, d.count);
    EXPECT_EQ(s.str(), d.expected) << d.position << "," << d.count;
  }
}

TEST(PString, TrimAndFold) {
  P t("name   ");
  PStrTrimTrailingSpaces(t);
  EXPECT_EQ(t.str(), "name");

  // Folding makes letters upper case, shrinks each run of spaces to one and drops trailing spaces.
  // A leading run still leaves one space, unless the string is all spaces, which folds to nothing.
  struct Case {
    std::string name, folded;
  } cases[] = {
      {"  ab   cd  ", " AB CD"},  // two leading, three inside, two trailing
      {"Last Name", "LAST NAME"}, {"x ", "X"}, {"     ", ""}, {"a  b    c", "A B C"}, {"", ""},
  };
  for (const Case& c : cases) {
    P s(c.name);
    FoldNameForCompare(s);
    EXPECT_EQ(s.str(), c.folded) << "[" << c.name << "]";
  }
}

TEST(PString, CStringCopy) {
  Str255 s;
  // The maximum counts characters. A shorter source ends the copy at its zero, and a maximum above
  // 255 is itself limited to 255.
  CStrToPStrMax("hello", 3, s);
  EXPECT_EQ(Str(s), "hel");
  CStrToPStrMax("hi", 10, s);
  EXPECT_EQ(Str(s), "hi");
  std::string longText(400, 'k');
  CStrToPStrMax(longText.c_str(), 1000, s);
  EXPECT_EQ(s[0], 255);
}

// The first match counts, numbered from 1, and 0 means not found. For a doubled character the
// result is the place of the first of the pair. BytePos looks at no more than the given count of
// bytes, so a count of 2 misses the z and a negative count finds nothing.
TEST(PString, Positions) {
  EXPECT_EQ(PStrPosChar(P("abcabc"), 'c'), 3);
  EXPECT_EQ(PStrPosChar(P("abc"), 'z'), 0);
  EXPECT_EQ(PStrPosDoubleChar(P("File::Field"), ':'), 5);
  EXPECT_EQ(PStrPosDoubleChar(P("a:b:c"), ':'), 0);
  EXPECT_EQ(BytePos("xyz", 3, 'z'), 3);
  EXPECT_EQ(BytePos("xyz", 2, 'z'), 0);
  EXPECT_EQ(BytePos("xyz", -1, 'x'), 0);
}

// The first byte of the text is an inner length and does not decide the order. {2, 1, 9} against
// {1, 1, 8} is settled by 9 over 8, the differing 2 and 1 being passed over. Bytes compare as
// unsigned, so 0x80 is above 0x7F.
TEST(PString, KeyIsGreater) {
  struct Case {
    std::string a, b;
    bool greater;
  } cases[] = {
      {Bytes({1, 5}), Bytes({1, 4}), true},
      {Bytes({1, 4}), Bytes({1, 5}), false},
      {Bytes({1, 4}), Bytes({1, 4}), false},
      {Bytes({1, 4, 0}), Bytes({1, 4}), true},  // longer after a common prefix
      {Bytes({1, 4}), Bytes({1, 4, 0}), false},
      {Bytes({2, 0x80, 0}), Bytes({1, 0x7F}), true},  // b's inner length byte counts as a's
      {Bytes({1, 0x7F}), Bytes({2, 0x80, 0}), false},
      {Bytes({2, 1, 9}), Bytes({1, 1, 8}), true},
      {Bytes({2, 1, 8}), Bytes({7, 1, 9}), false},
      {"", Bytes({1}), false},
      {Bytes({1}), "", true},
  };
  for (const Case& c : cases) {
    P a(c.a), b(c.b);
    P bBefore(c.b);
    EXPECT_EQ(bool(KeyIsGreater(a, b)), c.greater);
    EXPECT_EQ(b.str(), bBefore.str());  // b unchanged
  }
}

TEST(PString, BytesHelpers) {
  EXPECT_TRUE(EqualBytes("abc", "abd", 2));
  EXPECT_FALSE(EqualBytes("abc", "abd", 3));
  EXPECT_TRUE(EqualBytes("a", "b", 0));
  EXPECT_TRUE(EqualBytes("a", "b", -5));
  const unsigned char bytes[] = {0xFF, 0xFF, 0x01};
  // 255 + 255 + 1 = 511: bytes are added as unsigned values into a sum wider than a byte.
  EXPECT_EQ(SumBytes(bytes, 3), 511u);
  EXPECT_EQ(SumBytes(bytes, 0), 0u);
}

// 200 + 100 + 7 = 307, and the last byte makes it 308. The block holds only these four bytes, so a
// count of 9 must add nothing more.
TEST(PString, SumGlobalBytes) {
  const unsigned char bytes[] = {200, 100, 7, 1};
  void* block = NewGlobalBlock(sizeof bytes);
  ASSERT_NE(block, nullptr);
  std::memcpy(LockGlobalBlock(block), bytes, sizeof bytes);
  UnlockGlobalBlock(block);
  EXPECT_EQ(SumGlobalBytes(block, 3), 307u);
  EXPECT_EQ(SumGlobalBytes(block, 4), 308u);
  EXPECT_EQ(SumGlobalBytes(block, 9), 308u);  // stops at the block's end
  EXPECT_EQ(SumGlobalBytes(nullptr, 4), 0u);  // cannot be locked
  DisposeGlobalBlock(block);
}
