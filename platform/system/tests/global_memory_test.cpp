/*
 * Checks what callers may rely on in global blocks: the size asked for, zeroed bytes, contents
 * kept from one lock to the next, and nil taken as no block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sys_global_memory.h"

TEST(GlobalMemory, BlockKeepsItsBytesAndSize) {
  void* block = NewGlobalBlock(5);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalBlockSize(block), 5u);
  unsigned char* bytes = static_cast<unsigned char*>(LockGlobalBlock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0", 5), 0);  // zero-filled
  std::memcpy(bytes, "abcde", 5);
  UnlockGlobalBlock(block);
  // Locked again because the earlier pointer need not hold after an unlock.
  bytes = static_cast<unsigned char*>(LockGlobalBlock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "abcde", 5), 0);
  UnlockGlobalBlock(block);
  DisposeGlobalBlock(block);
}

TEST(GlobalMemory, NilIsNoBlock) {
  EXPECT_EQ(LockGlobalBlock(nullptr), nullptr);
  EXPECT_EQ(GlobalBlockSize(nullptr), 0u);
  UnlockGlobalBlock(nullptr);
  DisposeGlobalBlock(nullptr);
}

// 16 bytes short of 4 GiB.
TEST(GlobalMemory, HugeRequestFailsAsAResult) { EXPECT_EQ(NewGlobalBlock(0xFFFFFFF0u), nullptr); }
