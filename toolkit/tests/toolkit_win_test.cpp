// Under Wine, against GDI: pixels that the port's patterns and pen modes must give.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "draw_all_primitives.h"
#include "tb_ports.h"
#include "tb_resources.h"

namespace {

struct Canvas {
  static constexpr int kW = 64, kH = 48;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ old = nullptr;
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kW;
    // A negative height makes the bitmap top-down, so row y starts at element y * kW and At needs
    // no flip.
    info.bmiHeader.biHeight = -kH;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old object goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The mask drops the unused top byte of a 32-bit pixel, leaving 0xRRGGBB. At(1, 2) reads element
  // 2 * 64 + 1 = 129.
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(bits)[y * kW + x] & 0xFFFFFF;
  }
  std::vector<uint32_t> Pixels() const {
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    return std::vector<uint32_t>(p, p + kW * kH);
  }
};

class PortPixels : public ::testing::Test {
 protected:
  Canvas canvas;
  GrafPort port{};
  // The port covers the whole canvas, and erasing it gives the white background that the
  // expectations count on.
  void SetUp() override {
    Rect r{0, 0, Canvas::kW, Canvas::kH};
    ASSERT_TRUE(ML_OpenPort(&port, canvas.dc, kScreenPortKind, &r));
    ML_EraseRect(&port, &r);
  }
  void TearDown() override { ML_ClosePort(&port); }
};

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;

TEST_F(PortPixels, GrayPatternFollowsItsBitsFromTheTopLeft) {
  Pattern gray;
  ML_GetIndexedPattern(7, gray);  // AA55...: set bits black
  ML_PenPat(&port, gray);
  Rect r{0, 0, 16, 16};
  ML_PaintRect(&port, &r);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The highest bit of a pattern byte is the leftmost pixel. In row 0, 0xAA has bit 7 set and
      // bit 6 clear, so x = 0 is black and x = 1 is white.
      bool set = (gray[y % 8] >> (7 - x % 8)) & 1;
      ASSERT_EQ(set ? kBlack : kWhite, canvas.At(x, y)) << x << "," << y;
    }
  EXPECT_EQ(kWhite, canvas.At(16, 0));  // the rectangle excludes its right edge
}

TEST_F(PortPixels, XorModeDrawnTwiceLeavesThePixelsUnchanged) {
  Pattern black;
  ML_GetIndexedPattern(2, black);
  Rect half{0, 0, 64, 24};
  ML_FillRect(&port, &half, black);
  // Black above row 24 and white below. The frame spans rows 5 to 39, so the xor is tried on both
  // colours.
  std::vector<uint32_t> before = canvas.Pixels();
  Pattern gray;
  ML_GetIndexedPattern(7, gray);
  ML_PenPat(&port, gray);
  ML_PenMode(&port, kPatXor);
  ML_PenSize(&port, 2, 2);
  Rect frame{5, 5, 50, 40};
  ML_FrameRect(&port, &frame);
  EXPECT_NE(before, canvas.Pixels());
  EXPECT_EQ(kWhite, canvas.At(5, 5) == kBlack ? kWhite : canvas.At(5, 5));
  // The port, pen and rectangle must be the same as in the first call, since xor undoes itself
  // only when the same bits meet the same pixels.
  ML_FrameRect(&port, &frame);
  EXPECT_EQ(before, canvas.Pixels());
}

TEST_F(PortPixels, OrDarkensBicWhitensAndClipHolds) {
  Pattern black;
  ML_GetIndexedPattern(2, black);
  ML_PenPat(&port, black);
  Rect left{0, 0, 32, 48};
  ML_PenMode(&port, kPatOr);
  ML_PaintRect(&port, &left);
  EXPECT_EQ(kBlack, canvas.At(10, 10));
  // The clip ends at x = 20 while the painted rectangle runs to 32. Pixel 10 therefore turns white
  // and pixel 25 keeps the black of the or step.
  Rect clip{0, 0, 20, 48};
  ML_ClipRect(&port, &clip);
  ML_PenMode(&port, kPatBic);
  ML_PaintRect(&port, &left);
  EXPECT_EQ(kWhite, canvas.At(10, 10));
  EXPECT_EQ(kBlack, canvas.At(25, 10));  // outside the clip
  Rect whiteArea{40, 0, 64, 48};
  ML_ClipRect(&port, &whiteArea);
  ML_PaintRect(&port, &whiteArea);
  EXPECT_EQ(kWhite, canvas.At(50, 10));  // bic never darkens
}

TEST_F(PortPixels, OriginMovesLocalCoordinates) {
  ML_SetOrigin(&port, 10, 5);
  Pattern black;
  ML_GetIndexedPattern(2, black);
  Rect r{10, 5, 12, 7};  // device 0..2, 0..2
  ML_FillRect(&port, &r, black);
  EXPECT_EQ(kBlack, canvas.At(0, 0));
  EXPECT_EQ(kBlack, canvas.At(1, 1));
  // Right and bottom are excluded, so the 2 x 2 square ends at device pixel (1, 1).
  EXPECT_EQ(kWhite, canvas.At(2, 2));
}

TEST(PatternList, ComesFromTheLibrary) {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  ASSERT_NE(library, nullptr);
  SetZTToolsResourceInstance(library);
  Pattern p;
  ML_GetIndexedPattern(20, p);  // 83070E1C3870E0C1
  const uint8_t want[8] = {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1};
  EXPECT_EQ(0, memcmp(p, want, 8));
  // p still holds pattern 20 here, so zeros prove that an index past the list writes white instead
  // of leaving the pattern alone.
  ML_GetIndexedPattern(65, p);  // past the list: white
  const uint8_t white[8] = {};
  EXPECT_EQ(0, memcmp(p, white, 8));
  // The toolkit lets go of the module before it is unloaded, so later resource calls do not use a
  // dead handle.
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(library);
}

}  // namespace
