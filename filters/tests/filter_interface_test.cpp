// The blocks that cross to a filter, byte by byte, and the progress bar's arithmetic.
#include <gtest/gtest.h>

#include <cstring>

#include "filter_interface.h"
#include "progress_bar_state.h"

namespace filters {
namespace {

TEST(FilterBlocks, FileSpecLayout) {
  ImportFileSpec s;
  s.noDialog = 1;
  // The handle takes 16 bits, so -2 is stored as FE FF at offset 8, directly before the path at
  // 10.
  s.fileHandle = -2;
  s.path = "C:\\PICS\\A.GIF";
  s.position = 0x01020304;
  uint8_t b[kImportFileSpecSize];
  ASSERT_TRUE(WriteImportFileSpec(s, b));
  EXPECT_EQ(GetLE32(b), 0u);
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[8], 0xFE);
  EXPECT_EQ(b[9], 0xFF);
  EXPECT_EQ(std::memcmp(b + 10, "C:\\PICS\\A.GIF", 14), 0);  // with its terminator
  // The path field holds 126 bytes from offset 10, so the position starts at 136, low byte first.
  EXPECT_EQ(b[136], 4);
  EXPECT_EQ(b[139], 1);
  ImportFileSpec back;
  ReadImportFileSpec(b, back);
  EXPECT_EQ(back.path, s.path);
  EXPECT_EQ(back.noDialog, 1u);
  EXPECT_EQ(back.fileHandle, -2);
  EXPECT_EQ(back.position, s.position);
}

TEST(FilterBlocks, PathsLongerThan125AreRefused) {
  ImportFileSpec s;
  uint8_t b[kImportFileSpecSize];
  s.path.assign(125, 'x');
  EXPECT_TRUE(WriteImportFileSpec(s, b));
  // With 126 characters there is no room for the terminator. The block still holds the previous
  // path at this point, so the zeros checked below show that a refusal clears it.
  s.path.assign(126, 'x');
  EXPECT_FALSE(WriteImportFileSpec(s, b));
  for (uint8_t c : b) EXPECT_EQ(c, 0);
  // A block whose path has no terminator is read as 125 characters.
  std::memset(b, 'y', sizeof b);
  ImportFileSpec back;
  ReadImportFileSpec(b, back);
  EXPECT_EQ(back.path, std::string(125, 'y'));
}

TEST(FilterBlocks, PictureInfoLayout) {
  ImportPictureInfo i{0x11223344, -1, 2, 300, 40000, 72};
  uint8_t b[kImportPictureInfoSize];
  WriteImportPictureInfo(i, b);
  // Five 32-bit fields are followed by a 16-bit one, 22 bytes in all. 300 is 0x012C, stored as 2C
  // 01; 40000 is 0x9C40 and would turn negative in a signed 16-bit field.
  const uint8_t expect[] = {0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0,
                            0x2C, 1, 0, 0, 0x40, 0x9C, 0, 0, 72, 0};
  EXPECT_EQ(std::memcmp(b, expect, sizeof expect), 0);
  ImportPictureInfo back;
  ReadImportPictureInfo(b, back);
  EXPECT_EQ(back.bits, i.bits);
  EXPECT_EQ(back.left, -1);
  EXPECT_EQ(back.bottom, 40000);
  EXPECT_EQ(back.unitsPerInch, 72);
}

TEST(ProgressBar, MessagesClampAndRefuse) {
  ProgressBarState s;
  // The setters return the value that was there before, so a clamped value shows up in the answer
  // to the next call.
  EXPECT_EQ(BarSetPosition(s, 150), 0u);
  EXPECT_EQ(s.position, 100);
  EXPECT_EQ(BarSetPosition(s, 40), 100u);
  EXPECT_EQ(BarSetRange(s, 50, 10), 0u);  // maximum below minimum: nothing changes
  EXPECT_EQ(s.minimum, 0);
  EXPECT_EQ(s.maximum, 100);
  // The old maximum is in the high word and the old minimum in the low one. The position, 40, is
  // pulled up to the new minimum.
  EXPECT_EQ(BarSetRange(s, 50, 60), 100u << 16);
  EXPECT_EQ(s.position, 50);
  // A count with the top bit set is refused and the old count stays.
  EXPECT_EQ(BarSetTicks(s, 0x8003), 0u);
  EXPECT_EQ(s.ticks, 0);
  EXPECT_EQ(BarSetTicks(s, 3), 0u);
  EXPECT_EQ(BarSetTicks(s, 4), 3u);
  EXPECT_EQ(BarStepPosition(s, 8), 50u);
  EXPECT_EQ(s.position, 58);
  EXPECT_EQ(BarStepPosition(s, 8), 58u);
  EXPECT_EQ(s.position, 60);
  // The step is read as signed 16-bit: 60 - 100 is clamped to the minimum, 50.
  EXPECT_EQ(BarStepPosition(s, uint16_t(-100)), 60u);
  EXPECT_EQ(s.position, 50);
}

TEST(ProgressBar, Layout) {
  ProgressBarState s;
  s.ticks = 3;
  BarLayout l = LayoutBar(s, 100, 30);
  // Three ticks cut the width into four parts: 100 * k / 4.
  EXPECT_EQ(l.tickX, (std::vector<int32_t>{25, 50, 75}));
  EXPECT_EQ(l.inset, 3);
  EXPECT_EQ(l.barTop, 3);
  EXPECT_EQ(l.barBottom, 27);
  EXPECT_EQ(LayoutBar(s, 100, 9).inset, 1);
  EXPECT_EQ(LayoutBar(s, 100, 2).barTop, 0);  // twice the inset is not below the height
  s.position = 50;
  l = LayoutBar(s, 102, 20);
  EXPECT_EQ(l.innerLeft, 1);
  EXPECT_EQ(l.innerRight, 101);
  // The frame takes one pixel on either side, leaving 100: split = 1 + 50 * 100 / 100.
  EXPECT_EQ(l.split, 51);
  s.minimum = s.maximum = 50;
  // An empty range has no proportion to work out, so the bar counts as full.
  EXPECT_EQ(LayoutBar(s, 102, 20).split, 101);
}

}  // namespace
}  // namespace filters
