// Zoom scaling over zoom × "Expand" × printing port × Preview. The expected numbers
// come from exact rational arithmetic written out below: 96 dpi makes 100 points
// 133 1/3 pixels (MulDiv rounds to 133), and the zoom step truncates.
#include <gtest/gtest.h>

#include <cstring>

#include "port_stack.h"
#include "preferences.h"
#include "test_support.h"
#include "toolkit_fakes.h"
#include "tb_numbers.h"
#include "zoom.h"

using namespace toolkit_test;

namespace {

struct Setting {
  bool expand, printing, preview;
};

class ZoomTest : public ::testing::Test {
 protected:
  Document doc{1};
  GrafPort printer{};
  void SetUp() override {
    fakes::ResetToolkitServices();
    ScreenDotsPerInch = 96;
    Rect r{0, 0, 100, 100};
    ML_OpenPort(&printer, nullptr, kPrintingPortKind, &r);
  }
  void TearDown() override {
    ML_ClosePort(&printer);
    CurrentFile = nullptr;
    SetCurrentPort(nullptr);
  }
  void Apply(const Setting& s, int16_t zoom) {
    PreferenceFlags = s.expand ? (kPrefExpand | 4) : 4;
    doc.file.zoom = zoom;
    doc.file.mode = s.preview ? kPreviewMode : kBrowseMode;
    CurrentFile = &doc.file;
    SetCurrentPort(s.printing ? &printer : &doc.window.port);
  }
};

TEST_F(ZoomTest, TableOverZoomFlagPortAndMode) {
  const int16_t zooms[] = {0, 25, 50, 100, 200};
  // ZoomValue(100) and UnzoomValue(133) by zoom, with and without the resolution step.
  const int32_t zoomScaled[] = {0, 33, 66, 133, 266};
  const int32_t zoomPlain[] = {0, 25, 50, 100, 200};
  const int32_t unzoomScaled[] = {0, 400, 200, 100, 50};  // 133 -> 100 units first
  const int32_t unzoomPlain[] = {0, 532, 266, 133, 66};
  for (int e = 0; e < 2; ++e)
    for (int p = 0; p < 2; ++p)
      for (int v = 0; v < 2; ++v) {
        Setting s{e == 1, p == 1, v == 1};
        bool scaled = s.expand && !s.printing && !s.preview;
        for (int z = 0; z < 5; ++z) {
          Apply(s, zooms[z]);
          SCOPED_TRACE(::testing::Message() << "expand " << e << " printing " << p << " preview "
                                            << v << " zoom " << zooms[z]);
          EXPECT_EQ(scaled ? zoomScaled[z] : zoomPlain[z], ZoomValue(100));
          EXPECT_EQ(scaled ? unzoomScaled[z] : unzoomPlain[z], UnzoomValue(133));
          // Fixed values: 100.0 scaled by 96/72 and the zoom (FixMul rounds).
          Fixed f = ZoomFixed(Long2Fix(100), &doc.file);
          double want = 100.0 * (scaled ? 96.0 / 72.0 : 1.0) * zooms[z] / 100.0;
          EXPECT_NEAR(want, f / 65536.0, 0.01);
          Fixed back = UnzoomFixed(Long2Fix(100), &doc.file);
          double wantBack =
              zooms[z] == 0 ? 0.0 : 100.0 * (scaled ? 72.0 / 96.0 : 1.0) * 100.0 / zooms[z];
          EXPECT_NEAR(wantBack, back / 65536.0, 0.01);
        }
      }
}

TEST_F(ZoomTest, ActualSizeWithoutExpandReturnsInputs) {
  Apply(Setting{false, false, false}, 100);
  for (int32_t v : {-70000, -1, 0, 1, 12345, 70000}) {
    EXPECT_EQ(v, ZoomValue(v));
    EXPECT_EQ(v, UnzoomValue(v));
  }
  Rect r{-5, 3, 17, 40}, copy = r;
  ZoomRect(&r);
  UnzoomRect(&r);
  EXPECT_EQ(0, memcmp(&r, &copy, sizeof r));
}

TEST_F(ZoomTest, ThinObjectsStayVisibleAtHalfSize) {
  Apply(Setting{false, false, false}, 50);
  Rect line{10, 11, 31, 12};  // 1 unit high: 11 * 50 / 100 = 5, 12 -> 6
  ZoomRect(&line);
  EXPECT_EQ(1, line.bottom - line.top);
  Rect hair{10, 11, 30, 12};  // 11 and 12 both... 5 and 6: still 1
  ZoomRect(&hair);
  Rect flat{10, 10, 30, 11};  // 10 -> 5, 11 -> 5: came out 0 high, grows to 1
  ZoomRect(&flat);
  EXPECT_EQ(1, flat.bottom - flat.top);
  Rect pixel{4, 6, 20, 7};  // a 1-pixel line unzooms to 1 unit
  UnzoomRect(&pixel);
  EXPECT_EQ(12, pixel.top);
  EXPECT_EQ(1, pixel.bottom - pixel.top);
  EXPECT_EQ(8, pixel.left);
  EXPECT_EQ(40, pixel.right);
}

TEST_F(ZoomTest, ZoomOfZeroGivesZeroEverywhere) {
  Apply(Setting{true, false, false}, 0);
  EXPECT_EQ(0, UnzoomValue(500));
  EXPECT_EQ(0, UnzoomFixed(Long2Fix(7), &doc.file));
  EXPECT_EQ(0, ZoomValue(500));
}

}  // namespace
