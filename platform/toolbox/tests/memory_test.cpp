/*
 * Tests of the memory layer: handles that grow, shrink and lock, allocations that fail,
 * overlapping moves, and the routines that search, join and copy handle contents. Failures come
 * back as a nil result or memFullErr, with MemLastError giving the code of the latest call. The
 * allocation limit is state shared by all tests, so a test that sets it has to lift it again.
 * Blocks are disposed by the test that made them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox.h"

namespace {

// Lifts the limit (0 means none) in the destructor, so a failed ASSERT, which returns early, does
// not leave it in force for later tests.
struct LimitGuard {
  explicit LimitGuard(Size limit) { MemSetAllocationLimit(limit); }
  ~LimitGuard() { MemSetAllocationLimit(0); }
};

TEST(Memory, NewHandleZeroFillsAndResizes) {
  Handle h = MemNewHandle(100, kMemZeroFill);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemGetHandleSize(h), 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ((*h)[i], 0);
  std::memset(*h, 'x', 100);
  ASSERT_EQ(MemSetHandleSize(h, 100000), noErr);  // grows: contents kept
  EXPECT_EQ(MemGetHandleSize(h), 100000);
  EXPECT_EQ((*h)[99], 'x');
  ASSERT_EQ(MemSetHandleSize(h, 10), noErr);  // shrinks in place
  EXPECT_EQ(MemGetHandleSize(h), 10);
  EXPECT_EQ((*h)[9], 'x');
  MemDisposeHandle(h);
}

TEST(Memory, LockedHandleDoesNotMove) {
  Handle h = MemNewHandle(16, 0);
  ASSERT_NE(h, nullptr);
  MemSetHandleLock(h, 1);
  EXPECT_TRUE(MemGetHandleState(h) & kHandleLocked);
  Ptr before = *h;
  // Shrinking a locked handle keeps its block, so growing back to 16 needs no move and succeeds.
  // Growing to 1 MiB would need one and is refused, with address and size unchanged.
  EXPECT_EQ(MemSetHandleSize(h, 8), noErr);
  EXPECT_EQ(MemSetHandleSize(h, 16), noErr);  // within its block again
  EXPECT_EQ(MemSetHandleSize(h, 1 << 20), memFullErr);
  EXPECT_EQ(MemLastError(), memFullErr);
  EXPECT_EQ(*h, before);
  EXPECT_EQ(MemGetHandleSize(h), 16);
  // Taken while locked, so setting it back further down locks the handle again.
  SignedByte state = MemGetHandleState(h);
  MemSetHandleLock(h, 0);
  EXPECT_FALSE(MemGetHandleState(h) & kHandleLocked);
  EXPECT_EQ(MemSetHandleSize(h, 1 << 20), noErr);
  MemSetHandleState(h, state);
  EXPECT_TRUE(MemGetHandleState(h) & kHandleLocked);
  MemMoveHandleHigh(h);
  MemDisposeHandle(h);
}

TEST(Memory, AllocationFailureIsAResult) {
  // Leaves 1000 bytes: 2000 fails, 500 fits, a failed resize keeps the 500, and doubling the
  // handle uses up the rest, so the next append fails.
  LimitGuard limit(MemBytesInUse() + 1000);
  EXPECT_EQ(MemNewHandle(2000, 0), nullptr);
  EXPECT_EQ(MemLastError(), memFullErr);
  EXPECT_EQ(MemNewPtr(2000, 0), nullptr);
  Handle h = MemNewHandle(500, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemLastError(), noErr);
  EXPECT_EQ(MemSetHandleSize(h, 5000), memFullErr);
  EXPECT_EQ(MemGetHandleSize(h), 500);
  // The same handle under a second name, not a second block.
  Handle copy = h;
  EXPECT_EQ(HandAndHand(h, h), noErr);  // 1000 bytes: just fits
  EXPECT_EQ(HandAndHand(copy, h), memFullErr);
  MemDisposeHandle(h);
  // Without a limit, negative and huge sizes must still fail as results.
  MemSetAllocationLimit(0);
  for (Size absurd : {Size(-1), Size(0x7FFFFFFF), Size(0x40000000)}) {
    EXPECT_EQ(MemNewHandle(absurd, 0), nullptr);
    EXPECT_EQ(MemLastError(), memFullErr);
    EXPECT_EQ(MemNewPtr(absurd, kMemZeroFill), nullptr);
  }
  Handle small = MemNewHandle(4, 0);
  EXPECT_EQ(MemSetHandleSize(small, 0x7FFFFFFF), memFullErr);
  EXPECT_EQ(MemSetHandleSize(small, -5), memFullErr);
  MemDisposeHandle(small);
}

TEST(Memory, BlockMoveOverlaps) {
  char buf[16] = "abcdefghij";
  // Source and target share bytes 2 to 7; a plain forward copy would overwrite "cd" before reading
  // it and repeat "ab".
  MemBlockMove(buf, buf + 2, 8);
  EXPECT_STREQ(buf, "ababcdefgh");
  MemBlockMove(buf + 2, buf, 8);
  EXPECT_EQ(std::string(buf, 8), "abcdefgh");
}

// Goes by the handle's size, as the contents carry no terminating zero.
std::string Text(Handle h) { return std::string(*h, size_t(MemGetHandleSize(h))); }

TEST(Memory, MungerCases) {
  // The result is the offset just past the inserted text, the place of the match when only
  // searching, or -1 when nothing is found or the offset lies past the end. In the second case the
  // search from 2 finds the pair at 4, and one byte put there gives 5. With a nil find, len1 bytes
  // at the offset are replaced, and -1 means up to the end.
  struct Case {
    const char* start;
    int32_t offset;
    const char* find;  // nil: no search
    int32_t len1;
    const char* put;  // nil: search only
    int32_t result;
    const char* after;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc", 0, "\r\n", 2, "\r", 2, "a\rb\r\nc"},
      {"a\r\nb\r\nc", 2, "\r\n", 2, "\r", 5, "a\r\nb\rc"},
      {"abc", 0, "x", 1, "y", -1, "abc"},
      {"abc", 0, "c", 1, nullptr, 2, "abc"},
      {"abcdef", 1, nullptr, 2, "XYZ", 4, "aXYZdef"},
      {"abcdef", 2, nullptr, -1, "!", 3, "ab!"},
      {"abc", 1, "", 0, "--", 3, "a--bc"},
      {"abc", 0, "b", 1, "", 1, "ac"},
      {"abc", 4, "a", 1, "z", -1, "abc"},
      {"", 0, nullptr, 0, "new", 3, "new"},
  };
  for (const Case& c : cases) {
    Handle h = nullptr;
    ASSERT_EQ(PtrToHand(c.start, &h, Size(std::strlen(c.start))), noErr);
    // Nil and "" both give length 0; only the pointer tells a search from a deletion.
    int32_t len2 = c.put ? int32_t(std::strlen(c.put)) : 0;
    EXPECT_EQ(MemMunger(h, c.offset, c.find, c.len1, c.put, len2), c.result) << c.start;
    EXPECT_EQ(Text(h), c.after) << c.start;
    MemDisposeHandle(h);
  }
}

TEST(Memory, PtrToHandAndHandAndHand) {
  Handle a = nullptr, b = nullptr;
  ASSERT_EQ(PtrToHand("head", &a, 4), noErr);
  ASSERT_EQ(PtrToHand("tail", &b, 4), noErr);
  // The first handle's bytes are appended to the second; the first stays as it was.
  ASSERT_EQ(HandAndHand(b, a), noErr);
  EXPECT_EQ(Text(a), "headtail");
  ASSERT_EQ(PtrAndHand("!", a, 1), noErr);
  Handle c = a;
  // Replaces the handle in c by a new one with the same contents, so a and c are disposed
  // separately.
  ASSERT_EQ(HandToHand(&c), noErr);
  EXPECT_NE(c, a);
  EXPECT_EQ(Text(c), "headtail!");
  MemDisposeHandle(a);
  MemDisposeHandle(b);
  MemDisposeHandle(c);
  Ptr p = MemNewPtr(10, kMemZeroFill);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemGetPtrSize(p), 10);
  MemDisposePtr(p);
}

}  // namespace
