// A port's clip on a device context with a mapping mode: the print job draws in points on a
// page of device pixels, and the clip must cut where the points end, not where as many pixels
// end. Drawn into a bitmap at 300 pixels per 72 units and read back.
#include <gtest/gtest.h>
#include <windows.h>

#include "tb_ports.h"
#include "tb_regions.h"

namespace {

constexpr int kSide = 400;

struct BitmapPage {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;

  BitmapPage() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    old = SelectObject(dc, bitmap);
    for (int i = 0; i < kSide * kSide; ++i) bits[i] = 0x00FFFFFF;
  }
  ~BitmapPage() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  bool Black(int x, int y) const {
    GdiFlush();
    return (bits[y * kSide + x] & 0x00FFFFFF) == 0;
  }
};

// 72 units to 300 pixels, as the print job's point mapping on a 300-dpi page.
void PointMapping(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 72, 72, nullptr);
  SetViewportExtEx(dc, 300, 300, nullptr);
}

struct ClipCase {
  bool mapped;
  Rect clip;
  int inX, inY;    // device pixel inside the clip
  int outX, outY;  // device pixel past it
};

TEST(PortClip, ClipFollowsTheMappingMode) {
  const ClipCase cases[] = {
      // Points: the clip ends at 72 pt = 300 px; before the mend it ended at 72 px.
      {true, {0, 0, 72, 72}, 250, 250, 350, 350},
      {true, {24, 12, 48, 60}, 150, 200, 210, 200},
      // No mapping (the screen): pixels, as before.
      {false, {0, 0, 72, 72}, 60, 60, 100, 100},
  };
  for (const ClipCase& c : cases) {
    BitmapPage page;
    ASSERT_NE(page.bits, nullptr);
    if (c.mapped) PointMapping(page.dc);
    GrafPort port;
    Rect whole = {0, 0, int16_t(c.mapped ? 96 : kSide), int16_t(c.mapped ? 96 : kSide)};
    ASSERT_TRUE(ML_OpenPort(&port, page.dc, kPrintingPortKind, &whole));
    ML_ClipRect(&port, &c.clip);
    ML_PaintRect(&port, &whole);
    EXPECT_TRUE(page.Black(c.inX, c.inY)) << c.clip.right;
    EXPECT_FALSE(page.Black(c.outX, c.outY)) << c.clip.right;
    ML_ClosePort(&port);
  }
}

}  // namespace
