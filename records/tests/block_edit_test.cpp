/*
 * Runs searches, range replacements, replace-all and a high-bit scan on small handles and compares
 * the outcome with worked strings. Each test puts its text into a Block, whose handle and separate
 * size are what the calls work on, and reads the result back through str(). Two tests also cap the
 * allocator to show that a failed growth leaves the text as it was; the cap outlives the call it
 * is meant for, so each lifts it again before reading the block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "block_edit.h"
#include "pstring.h"
#include "tb_memory.h"

namespace {

struct Block {
  Handle h = nullptr;
  // Kept apart from the handle's own size because the replace calls update it through a pointer;
  // str() trusts it for its length.
  int32_t size = 0;
  explicit Block(const std::string& text) {
    h = NewHandle(Size(text.size()));
    size = int32_t(text.size());
    if (size > 0) std::memcpy(*h, text.data(), text.size());
  }
  ~Block() { DisposeHandle(h); }
  std::string str() const { return std::string(*h, size_t(size)); }
};

}  // namespace

TEST(BlockEdit, FindInBlock) {
  Block b("abcabcabd");
  struct Case {
    int32_t start, length;
    std::string pattern;
    int32_t expected;
  } cases[] = {
      {0, 9, "abc", 0}, {1, 9, "abc", 3},  {4, 9, "abc", -1},
      {0, 9, "abd", 6}, {0, 8, "abd", -1},  // the block length bounds the search
      {9, 9, "a", -1},                      // start at the block length
      {12, 9, "a", -1},                     // start beyond it
      {0, 50, "bd", 7},                     // a length past the handle is cut to its size
      {0, 9, "", -1},   {-1, 9, "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindInBlock(b.h, c.start, c.length, c.pattern.data(), int32_t(c.pattern.size())),
              c.expected)
        << c.start << " " << c.pattern;
  }
}

// The numbers after the text are bytes removed, bytes inserted and offset. The result is the
// offset behind the insertion: 6 + 9 = 15.
TEST(BlockEdit, ReplaceRangeGrowsAndShrinks) {
  Block b("hello world");
  EXPECT_EQ(ReplaceRangeInHandle(&b.h, &b.size, "there big", 5, 9, 6), 15);
  EXPECT_EQ(b.str(), "hello there big");
  EXPECT_EQ(GetHandleSize(b.h), 15);
  EXPECT_EQ(ReplaceRangeInHandle(&b.h, &b.size, "!", 10, 1, 5), 6);
  EXPECT_EQ(b.str(), "hello!");
  EXPECT_EQ(GetHandleSize(b.h), 6);
  EXPECT_EQ(ReplaceRangeInHandle(&b.h, &b.size, "x", 3, 1, 5), 5);  // range past the end
  EXPECT_EQ(b.str(), "hello!");
}

TEST(BlockEdit, ReplaceRangeGrowthFailureChangesNothing) {
  Block b("0123456789");
  MemSetAllocationLimit(MemBytesInUse() + 4);
  std::string big(4096, 'b');
  int32_t result = ReplaceRangeInHandle(&b.h, &b.size, big.data(), 2, int32_t(big.size()), 3);
  MemSetAllocationLimit(0);
  EXPECT_EQ(result, 3);  // the old offset
  EXPECT_EQ(b.size, 10);
  EXPECT_EQ(GetHandleSize(b.h), 10);
  EXPECT_EQ(b.str(), "0123456789");
}

// In "aaaa" the first "aa" becomes "a" and the search resumes at offset 1, where it finds one more
// pair, so "aa" is left. Rescanning the output would end at "a".
TEST(BlockEdit, ReplaceAll) {
  struct Case {
    std::string text, pattern, replacement, expected;
  } cases[] = {
      {"a-b-c", "-", "--", "a--b--c"},  // the search goes on behind each replacement
      {"aaaa", "aa", "a", "aa"},       {"xyz", "q", "r", "xyz"},
      {"abab", "ab", "", ""},          {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    Block b(c.text);
    EXPECT_EQ(ReplaceAllInHandle(b.h, &b.size, c.pattern.data(), int32_t(c.pattern.size()),
                                 c.replacement.data(), int32_t(c.replacement.size())),
              noErr);
    EXPECT_EQ(b.str(), c.expected) << c.text;
  }
  Block b("a.a.a");
  MemSetAllocationLimit(MemBytesInUse() + 2);
  std::string big(1000, 'z');
  EXPECT_EQ(ReplaceAllInHandle(b.h, &b.size, ".", 1, big.data(), int32_t(big.size())), memFullErr);
  MemSetAllocationLimit(0);
  EXPECT_EQ(b.str(), "a.a.a");
}

TEST(BlockEdit, HighBitChars) {
  Block b(std::string("abc\x80", 4));
  EXPECT_FALSE(HasHighBitChars(b.h, 3));
  EXPECT_TRUE(HasHighBitChars(b.h, 4));
  // A length beyond the four bytes is accepted and still finds the last one.
  EXPECT_TRUE(HasHighBitChars(b.h, 100));
  EXPECT_FALSE(HasHighBitChars(nullptr, 4));
}
