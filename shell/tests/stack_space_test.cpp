#include <gtest/gtest.h>

#include <cstdint>

#include "stack_space.h"

namespace {

constexpr int kLevels = 48;  // a kilobyte each: well past 32 KB
uint16_t gSeen[kLevels];
int gDescended = 0;

// Goes down a kilobyte of real stack per level (alloca stays on the thread's stack where
// sanitizers move arrays elsewhere) until the measure shows less than 60 KB left, then
// records the measure over kLevels more levels.
void Descend(int recorded) {
  volatile char* frame = static_cast<volatile char*>(__builtin_alloca(1024));
  frame[0] = char(recorded);
  ++gDescended;
  uint16_t left = StackSpace();
  if (recorded == 0 && left >= 0xF000 && gDescended < 100000) {
    Descend(0);
  } else if (recorded < kLevels) {
    gSeen[recorded] = left;
    Descend(recorded + 1);
  }
  frame[1] = frame[0];
}

TEST(StackSpace, FallsSteadilyToTheThreadsRealLimit) {
  EXPECT_EQ(StackSpace(), 0xFFFF);  // a fresh thread has far more than 64 KB: saturated
  Descend(0);
  ASSERT_LT(gSeen[0], 0xF000u);
  for (int i = 1; i < kLevels; ++i) EXPECT_LT(gSeen[i], gSeen[i - 1]) << i;
  EXPECT_GE(gSeen[0] - gSeen[kLevels - 1], (kLevels - 1) * 1024);
  EXPECT_GT(gSeen[kLevels - 1], 0);
}

}  // namespace
