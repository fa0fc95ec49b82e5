// The line drag tracker on a scripted mouse: the threshold by zoom, movement across the axis,
// the outline pinned within 25 pixels beyond the limits and gone farther out, drops that
// cancel, collapse onto the part's top and with the alternative key, and a Browse boundary's
// own drop area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_view.h"
#include "geometry_test_scene.h"
#include "line_drag.h"
#include "tb_mouse.h"
#include "tb_port_log.h"
#include "tb_ports.h"

namespace {

struct DragResult {
  Point movedBy;
  Boolean dropped, collapsed, alternativeKey;
  Rect finalBounds;
  int frames;  // FrameRgn calls: each draw or erase of the outline
};

class LineDragTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 1200);
  }
  void TearDown() override {
    TrackingScene::TearDown();
  }
  // A part boundary band: the part runs from 100 to 200, its boundary is the band 195..200;
  // the mouse went down at v 198.
  DragResult Drag(const std::vector<tb::MouseSample>& samples, uint8_t kind = kPartBoundaryDrag,
                  int16_t minimum = 0, int16_t alternative = 0, int16_t axis = kVerticalDrag) {
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    RgnHandle region = ML_NewRgn();
    const Rect band = axis == kVerticalDrag ? Rect{0, 195, 400, 200} : Rect{195, 0, 200, 400};
    ML_RectRgn(region, &band);
    const Point start = axis == kVerticalDrag ? Point{100, 198} : Point{198, 100};
    const Rect limits = axis == kVerticalDrag ? Rect{0, 100, 400, 1000} : Rect{100, 0, 1000, 400};
    const Rect tracked{0, 100, 400, 200};
    tb::PortRecord().clear();
    DragResult r{};
    TrackLineDrag(region, start, {-1, -1}, limits, tracked, minimum, alternative, axis, 0, &r.dropped,
                  &r.collapsed, &r.alternativeKey, kind, &r.movedBy);
    ML_GetRegionBounds(region, &r.finalBounds);
    ML_DisposeRgn(region);
    const auto& log = tb::PortRecord();
    r.frames = int(std::count_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.rfind("FrameRgn", 0) == 0; }));
    return r;
  }
  static tb::MouseSample Down(int16_t h, int16_t v, uint8_t alt = 0) { return {{h, v}, 1, {0, 0, 0, alt}}; }
  static tb::MouseSample Up(int16_t h, int16_t v) { return {{h, v}, 0, {0, 0, 0, 0}}; }

};

TEST_F(LineDragTest, OnePixelIsNoDragTwoIsAtFullSizeThreeAtDouble) {
  struct Case {
    const char* what;
    int16_t zoom;
    int16_t to;  // the mouse's v before the release
    int16_t moved;
  };
  const std::vector<Case> cases = {
      {"1 px at 100 %", 100, 199, 0},
      {"2 px at 100 %", 100, 200, 2},
      {"2 px at 200 %", 200, 200, 0},
      {"3 px at 200 %", 200, 201, 3},
      {"2 px up at 100 %", 100, 196, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file->zoom = c.zoom;
    const DragResult r = Drag({Down(100, c.to), Down(100, c.to), Up(100, c.to)});
    EXPECT_EQ(r.movedBy.v, c.moved);
    EXPECT_EQ(r.movedBy.h, 0);
    EXPECT_EQ(r.finalBounds.bottom, 200 + c.moved);
    EXPECT_EQ(r.frames % 2, 0);  // whatever was drawn was erased
  }
}

TEST_F(LineDragTest, MovementAcrossTheAxisNeverStartsADrag) {
  const DragResult r = Drag({Down(130, 198), Down(300, 199), Up(300, 199)});
  EXPECT_EQ(r.movedBy.v, 0);
  EXPECT_EQ(r.finalBounds.bottom, 200);
  EXPECT_EQ(r.frames, 2);  // drawn at the start, erased at the end
}

TEST_F(LineDragTest, BeyondTheLimitsTheOutlineIsPinnedThenGone) {
  // The limits put the band's bottom between 101 (its part's top + 1) and 1000.
  DragResult r = Drag({Down(100, 150), Down(100, 80), Down(100, 80), Up(100, 80)});
  EXPECT_EQ(r.finalBounds.bottom, 101);  // pinned at the part's top, 19 px beyond the limit
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.movedBy.v, -99);
  EXPECT_TRUE(r.collapsed);  // dropped on its part's top

  // 25 px beyond still pins; 26 px beyond hides it and a release there cancels.
  r = Drag({Down(100, 150), Down(100, 74), Up(100, 74)});
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.finalBounds.bottom, 101);
  r = Drag({Down(100, 150), Down(100, 73), Up(100, 73)});
  EXPECT_FALSE(r.dropped);
  EXPECT_FALSE(r.collapsed);
  EXPECT_EQ(r.movedBy.v, 0);
  EXPECT_EQ(r.frames % 2, 0);

  // Gone and back: the outline returns exactly under the mouse.
  r = Drag({Down(100, 150), Down(100, 20), Down(100, 300), Up(100, 300)});
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.finalBounds.bottom, 302);
  EXPECT_EQ(r.movedBy.v, 102);
  EXPECT_FALSE(r.collapsed);
}

TEST_F(LineDragTest, TheAlternativeKeyOffersItsOwnRangeAndCollapse) {
  // A minimum of 30 below the part's top without the key; with it, up to 50 below the top.
  DragResult r = Drag({Down(100, 150), Down(100, 110), Up(100, 110)}, kPartBoundaryDrag, 30, 50);
  EXPECT_EQ(r.finalBounds.bottom, 131);  // held at top + minimum + 1
  EXPECT_FALSE(r.alternativeKey);
  EXPECT_FALSE(r.collapsed);
  r = Drag({Down(100, 150, 1), Down(100, 170, 1), Up(100, 170)}, kPartBoundaryDrag, 30, 50);
  EXPECT_TRUE(r.alternativeKey);
  EXPECT_EQ(r.finalBounds.bottom, 150);  // held at top + alternative
  EXPECT_TRUE(r.collapsed);
}

TEST_F(LineDragTest, ABrowseBoundaryDropsOnlyOnWhatItTracks) {
  // Kind 3: the drop area is the tracked rectangle (100..200), no 25-pixel slack.
  DragResult r = Drag({Down(100, 150), Down(100, 150), Up(100, 150)}, kBrowseBoundaryDrag);
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.movedBy.v, -48);
  r = Drag({Down(100, 150), Down(100, 210), Up(100, 210)}, kBrowseBoundaryDrag);
  EXPECT_FALSE(r.dropped);
  EXPECT_EQ(r.movedBy.v, 0);
}

TEST_F(LineDragTest, AHorizontalDragMovesTheLeftEdge) {
  DragResult r = Drag({Down(250, 100), Down(260, 130), Up(260, 130)}, kRightEdgeDrag, 0, 0, kHorizontalDrag);
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.movedBy.h, 62);
  EXPECT_EQ(r.movedBy.v, 0);
  EXPECT_EQ(r.finalBounds.left, 257);
  // Pinned at the left limit (the band's left edge at 100).
  r = Drag({Down(150, 100), Down(90, 100), Up(90, 100)}, kRightEdgeDrag, 0, 0, kHorizontalDrag);
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.finalBounds.left, 100);
  EXPECT_EQ(r.movedBy.h, -95);
}

TEST_F(LineDragTest, InclusivePointTest) {
  const Rect r{10, 10, 20, 20};
  EXPECT_TRUE(PointInRectInclusive(&r, {20, 20}));
  EXPECT_TRUE(PointInRectInclusive(&r, {10, 10}));
  EXPECT_FALSE(PointInRectInclusive(&r, {21, 15}));
  EXPECT_FALSE(PointInRectInclusive(&r, {15, 9}));
}

}  // namespace
