/*
 * Checks the calls that keep a 32-bit maximum and value for a control while the control itself
 * holds both divided by a scale. A control is first attached, then given its maximum and only then
 * its value, because the maximum sets the scale and caps the value. The plain control calls read
 * the scaled side of the same address, and detaching at the end drops what was kept for it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "big_ctl.h"
#include "tb_controls.h"

namespace {

// Any distinct address names a control in the native build.
int gBars[8];
void* Bar(int i) { return &gBars[i]; }

class BigCtl : public ::testing::Test {
 protected:
  void SetUp() override { InitBigCtlAtom(); }
};

struct MaxCase {
  int32_t maximum;
  int16_t controlMax;   // what the control holds
  int32_t readBack;     // GetBigCtlMax
  int32_t atControlMax; // BigCtlValueFromPos at the control's maximum
};

// The expected numbers fit a scale of maximum / 30000 + 1: 30000 is divided by 2 and 60000 by 3.
// For 60001 the control holds 20000, and 20000 * 3 would lose the last unit, so the end position
// must give the stored maximum.
TEST_F(BigCtl, MaximumScalesTheControlBelowThirtyThousand) {
  const MaxCase cases[] = {
      {0, 0, 0, 0},
      {29999, 29999, 29999, 29999},
      {30000, 15000, 30000, 30000},
      {60000, 20000, 60000, 60000},
      {60001, 20000, 60001, 60001},  // not divisible by the scale: still the full maximum
      {INT32_MAX, 29999, INT32_MAX, INT32_MAX},
      {-5, 0, 0, 0},
  };
  for (const MaxCase& c : cases) {
    void* bar = Bar(0);
    ASSERT_TRUE(AttachBigCtl(bar));
    SetBigCtlMax(bar, c.maximum);
    EXPECT_EQ(GetCtlMax(bar), c.controlMax) << c.maximum;
    EXPECT_LE(GetCtlMax(bar), kBigCtlControlRange) << c.maximum;
    EXPECT_EQ(GetBigCtlMax(bar), c.readBack) << c.maximum;
    int32_t value = -1;
    BigCtlValueFromPos(bar, GetCtlMax(bar), &value);
    EXPECT_EQ(value, c.atControlMax) << c.maximum;
    DetachBigCtl(bar);
  }
}

TEST_F(BigCtl, ValuesAreScaledAndKeptWithinTheMaximum) {
  void* bar = Bar(1);
  ASSERT_TRUE(AttachBigCtl(bar));
  SetBigCtlMax(bar, 60000);
  struct {
    int32_t given, stored;
    int16_t control;
  } cases[] = {{0, 0, 0}, {3, 3, 1}, {45000, 45000, 15000}, {60000, 60000, 20000},
               {70000, 60000, 20000}};
  // With the scale 3 the value 45000 puts the control at 15000, and 70000 is first cut to 60000.
  for (const auto& c : cases) {
    SetBigCtlValue(bar, c.given);
    EXPECT_EQ(GetBigCtlValue(bar), c.stored) << c.given;
    EXPECT_EQ(GetCtlValue(bar), c.control) << c.given;
  }
  int32_t value = -1;
  BigCtlValueFromPos(bar, 100, &value);
  EXPECT_EQ(value, 300);
  BigCtlValueFromPos(bar, 0, &value);
  EXPECT_EQ(value, 0);
  DetachBigCtl(bar);
}

TEST_F(BigCtl, WithoutThePropertyReadsZeroAndIgnoresWrites) {
  void* bar = Bar(2);
  SetCtlMax(bar, 500);
  SetCtlValue(bar, 7);
  SetBigCtlMax(bar, 60000);
  SetBigCtlValue(bar, 900);
  EXPECT_EQ(GetBigCtlMax(bar), 0);
  EXPECT_EQ(GetBigCtlValue(bar), 0);
  EXPECT_EQ(GetCtlMax(bar), 500);
  EXPECT_EQ(GetCtlValue(bar), 7);
  int32_t value = -1;
  BigCtlValueFromPos(bar, 500, &value);
  EXPECT_EQ(value, 0);
  // Detached, the same holds.
  ASSERT_TRUE(AttachBigCtl(bar));
  SetBigCtlMax(bar, 100);
  DetachBigCtl(bar);
  EXPECT_EQ(GetBigCtlMax(bar), 0);
  EXPECT_FALSE(AttachBigCtl(nullptr));
}

}  // namespace
