// Both builds must give the program's records the sizes of a 32-bit Windows program:
// stored records and plug-in blocks hold 4-byte pointers and handles at fixed offsets.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

#include "tb_types.h"

TEST(TypeSizes, ThirtyTwoBitLayout) {
  EXPECT_EQ(sizeof(void*), 4u);
  EXPECT_EQ(sizeof(long), 4u);
  EXPECT_EQ(sizeof(int), 4u);
  EXPECT_EQ(sizeof(Handle), 4u);
  EXPECT_EQ(sizeof(Str255), 256u);
  EXPECT_EQ(sizeof(Rect), 8u);
  EXPECT_EQ(offsetof(Rect, right), 4u);
  EXPECT_EQ(sizeof(Point), 4u);
  // The classic numerics type: 80-bit extended in both builds.
  EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
}
