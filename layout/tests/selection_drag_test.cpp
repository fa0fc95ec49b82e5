// Moving the selection's outline on the scripted mouse: own outlines for up to 10 objects,
// the bounds' outline for 11, the moved bounds, the axis key, and "nothing moved".
#include <gtest/gtest.h>

#include <vector>

#include "content_view.h"
#include "geometry.h"
#include "geometry_test_scene.h"
#include "selection_drag.h"
#include "tb_mouse.h"
#include "tb_ports.h"

namespace {

class SelectionDragTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    SetLayoutHeight(500);
  }
  void TearDown() override {
    TrackingScene::TearDown();
  }
  // n selected rectangles in a row, 10 wide with 10 between.
  Rect LayRow(int n) {
    Lay({});
    for (int i = 0; i < n; ++i) {
      LayoutObject o = ShapeObject(kRectangleObject, {int16_t(20 * i), 0, int16_t(20 * i + 10), 10});
      o.stateFlags = kObjectSelected;
      EXPECT_TRUE(AddCachedLayoutObject(slot_, &o));
    }
    LayoutStateOf(file)->selectedCount = int16_t(n);
    return Rect{0, 0, int16_t(20 * n - 10), 10};
  }
};

TEST_F(SelectionDragTest, TenObjectsShowTheirOwnOutlinesElevenTheBounds) {
  for (int n : {10, 11}) {
    SCOPED_TRACE(n);
    const Rect bounds = LayRow(n);
    RgnHandle got = ML_NewRgn(), want = ML_NewRgn(), one = ML_NewRgn();
    SelectionOutlineRegion(file, &bounds, nullptr, 0, 1, got);
    if (n <= kMostOwnOutlines) {
      for (int16_t i = 0; i < n; ++i) {
        ML_SetEmptyRgn(one);
        ObjectOutlineRegion(one, &At(i), 1);
        ML_UnionRgn(want, one, want);
      }
    } else {
      Rect inner = bounds;
      RectInset(&inner, 1, 1);
      ML_RectRgn(want, &bounds);
      ML_RectRgn(one, &inner);
      ML_DiffRgn(want, one, want);
    }
    EXPECT_TRUE(ML_EqualRgn(got, want));
    // The gap between the first two objects is outlined only by the bounds' ring.
    EXPECT_EQ(ML_PtInRgn(Point{15, 0}, got) != 0, n > kMostOwnOutlines);
    ML_DisposeRgn(got);
    ML_DisposeRgn(want);
    ML_DisposeRgn(one);
  }
}

TEST_F(SelectionDragTest, TheBoundsMoveWithTheMouse) {
  const Rect start = LayRow(3);
  std::vector<tb::MouseSample> samples = {
      {{100, 100}, 1, {0, 0, 0, 0}}, {{130, 104}, 1, {0, 0, 0, 0}}, {{130, 104}, 0, {0, 0, 0, 0}}};
  tb::ScriptMouse(samples.data(), int32_t(samples.size()));
  Rect r = start;
  DragSelection({100, 100}, &r, kRectangleObject, nullptr, nullptr, 0, 1);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, start.right + 30);
  EXPECT_FALSE(DragState.outlineVisible);  // erased at the end

  // With the axis key the move stays horizontal or vertical.
  samples = {{{100, 100}, 1, {0, 1, 0, 0}}, {{130, 110}, 1, {0, 1, 0, 0}}, {{130, 110}, 0, {0, 1, 0, 0}}};
  tb::ScriptMouse(samples.data(), int32_t(samples.size()));
  r = start;
  DragSelection({100, 100}, &r, kRectangleObject, nullptr, nullptr, 0, 1);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 0);

  // Not moved: the bounds stay, or say so with left -1 when no objects are outlined.
  samples = {{{100, 100}, 1, {0, 0, 0, 0}}, {{100, 100}, 0, {0, 0, 0, 0}}};
  tb::ScriptMouse(samples.data(), int32_t(samples.size()));
  r = start;
  DragSelection({100, 100}, &r, kRectangleObject, nullptr, nullptr, 0, 1);
  EXPECT_EQ(r.left, start.left);
  tb::ScriptMouse(samples.data(), int32_t(samples.size()));
  DragSelection({100, 100}, &r, kRectangleObject, nullptr, nullptr, 0, 0);
  EXPECT_EQ(r.left, -1);
}

}  // namespace
