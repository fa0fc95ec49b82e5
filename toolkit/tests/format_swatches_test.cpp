// How a choice from a format swatch's palette changes the format being edited.
#include <gtest/gtest.h>

#include "format_swatches.h"
#include "toolkit_fakes.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

class SwatchChoices : public ::testing::Test {
 protected:
  ObjectFillFormat fill{};
  ObjectLineFormat pen{}, secondPen{};
  FormatSwatchSet set{};
  void SetUp() override {
    fakes::PaletteColors() = {kWhite, 0x000000, kRed, kBlue};  // positions 1 to 4
    set.firstFormat = &fill;
    set.secondFormat = &secondPen;
  }
  void TearDown() override { fakes::PaletteColors().clear(); }
};

TEST_F(SwatchChoices, FillFormatsFollowTheRules) {
  struct Case {
    ObjectFillFormat before;
    int16_t entry, item;
    ObjectFillFormat after;
  } cases[] = {
      {{1, kWhite}, kColorSwatch, 3, {2, kRed}},    // no pattern becomes solid
      {{7, kWhite}, kColorSwatch, 4, {7, kBlue}},   // another pattern stays
      {{2, kWhite}, kPatternSwatch, 9, {9, 0}},     // white becomes black
      {{2, kRed}, kPatternSwatch, 1, {1, kRed}},    // other colours stay
      {{2, kRed}, kLineWidthSwatch, 5, {2, kRed}},  // a fill has no width
      {{2, kRed}, kColorSwatch, 0, {2, kRed}},      // nothing chosen
  };
  set.formatKind = kSwatchFill;
  for (const Case& c : cases) {
    fill = c.before;
    ApplySwatchChoice(&set, c.entry, c.item);
    EXPECT_EQ(fill.pattern, c.after.pattern) << c.entry << " " << c.item;
    EXPECT_EQ(fill.color, c.after.color) << c.entry << " " << c.item;
  }
}

TEST_F(SwatchChoices, LineKindsEditTheirOwnFormatAndWidth) {
  struct Case {
    int16_t item;
    int8_t width;
  } widths[] = {{1, 0}, {2, -1}, {3, 1}, {10, 8}, {11, 12}};
  set.firstFormat = &pen;
  set.formatKind = kSwatchSecondLine;
  for (const Case& c : widths) {
    secondPen.width = 99;
    ApplySwatchChoice(&set, kLineWidthSwatch, c.item);
    EXPECT_EQ(secondPen.width, c.width) << c.item;
  }
  EXPECT_EQ(pen.width, 0);  // the first line format was not touched
  set.formatKind = kSwatchFirstLine;
  pen = {1, 1, kWhite};
  ApplySwatchChoice(&set, kColorSwatch, 3);
  EXPECT_EQ(pen.pattern, 2);
  EXPECT_EQ(pen.color, kRed);
  ApplySwatchChoice(nullptr, kColorSwatch, 3);
  set.firstFormat = nullptr;
  ApplySwatchChoice(&set, kColorSwatch, 3);
}

}  // namespace
