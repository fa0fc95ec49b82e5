#include <gtest/gtest.h>

#include "run_time_random.h"

TEST(RunTimeRandom, MinimalStandardGenerator) {
  RtSeedRandom(1);
  EXPECT_EQ(RtRandom(2147483647), 16807);  // the minimal standard generator
  EXPECT_EQ(RtRandom(2147483647), 282475249);
  RtSeedRandom(0);
  EXPECT_NE(RtRandom(2147483647), 0);  // a zero seed would stay zero for ever
  for (int i = 0; i < 100; ++i) {
    int32_t r = RtRandom(256);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 256);
  }
}
