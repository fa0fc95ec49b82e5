/*
 * Checks the five patterns that InitStandardPatterns sets up, byte by byte, and that
 * ML_GetIndPattern answers an unknown index or list with white.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard_patterns.h"

namespace {

TEST(StandardPatterns, ComeFromTheSystemListInTheProgramsOrder) {
  InitStandardPatterns();
  const Pattern expected[5] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
      {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
      {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},
  };
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(std::memcmp(StandardPatterns[i], expected[i], sizeof(Pattern)), 0) << i;
  Pattern p;
  // The 0x5A filler matches none of the expected patterns, so a call that left p untouched would
  // fail the comparison.
  std::memset(p, 0x5A, sizeof p);
  ML_GetIndPattern(p, 0, 2);  // not one of the five: white
  EXPECT_EQ(std::memcmp(p, expected[0], sizeof p), 0);
  std::memset(p, 0x5A, sizeof p);
  ML_GetIndPattern(p, 7, 1);  // no such list: white
  EXPECT_EQ(std::memcmp(p, expected[0], sizeof p), 0);
}

}  // namespace
