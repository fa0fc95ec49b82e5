/*
 * Checks that the build has 4-byte pointers and a long double of at least 10 bytes.
 */
#include <gtest/gtest.h>
TEST(Smoke, Sizes) { EXPECT_EQ(sizeof(void*), 4u); EXPECT_EQ(sizeof(long double) >= 10, true); }
