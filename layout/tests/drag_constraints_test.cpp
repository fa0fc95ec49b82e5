// The rules a dragged point or rectangle obeys: the constrain key, the grid, the T-squares
// and the override key, the layout's bounds and the smallest objects.
#include <gtest/gtest.h>

#include <vector>

#include "content_areas.h"
#include "drag_constraints.h"
#include "geometry_test_scene.h"
#include "tb_mouse.h"

namespace {

// The keys held from now on (GetKeys elements 0, 1 and 3).
void HoldKeys(uint8_t constrain, uint8_t axis, uint8_t override) {
  // One sample with the button down and the pointer at the origin; only the key elements differ
  // between calls.
  const tb::MouseSample held{{0, 0}, 1, {constrain, axis, 0, override}};
  tb::ScriptMouse(&held, 1);
  ML_StillDown();
}

class DragConstraintsTest : public GeometryScene {
 protected:
  void TearDown() override {
    // The script is emptied and polled once more, so keys held by one test do not reach the next.
    tb::ScriptMouse(nullptr, 0);
    ML_StillDown();
    GeometryScene::TearDown();
  }
};

// With neither flag set, the longer move is used for both directions and each keeps its sign: from
// (100, 100), (130, 60) moves 30 and -40 and becomes (140, 60). With nearest set, a shorter move
// of at most half the longer one is dropped, and a greater one goes to 45 degrees. With axisOnly
// set, the shorter move is dropped whatever its size.
struct ConstrainCase {
  const char* what;
  Point point;
  Boolean nearest, axisOnly;
  Point expected;
};

TEST_F(DragConstraintsTest, TheConstrainKeyMakesSquaresAndStraightLines) {
  const Point anchor{100, 100};
  const std::vector<ConstrainCase> cases = {
      {"rectangle wider than tall becomes a square", {150, 130}, 0, 0, {150, 150}},
      {"rectangle taller than wide becomes a square", {130, 60}, 0, 0, {140, 60}},
      {"rectangle up and left", {40, 80}, 0, 0, {40, 40}},
      {"line nearly horizontal snaps horizontal", {150, 120}, 1, 0, {150, 100}},
      {"line at half the move: still horizontal", {150, 125}, 1, 0, {150, 100}},
      {"line beyond half the move goes to 45 degrees", {150, 126}, 1, 0, {150, 150}},
      {"line nearly vertical snaps vertical", {110, 160}, 1, 0, {100, 160}},
      {"line up and right at 45 degrees", {160, 55}, 1, 0, {160, 40}},
      {"halving rounds toward zero: 51 halves to 25", {151, 125}, 1, 0, {151, 100}},
      {"axis only: always onto the axis", {150, 140}, 0, 1, {150, 100}},
      {"axis only, vertical", {105, 40}, 0, 1, {100, 40}},
  };
  HoldKeys(1, 0, 0);
  for (const ConstrainCase& c : cases) {
    SCOPED_TRACE(c.what);
    Point p = c.point;
    ConstrainPoint(&p, anchor, c.nearest, c.axisOnly, kConstrainKey);
    EXPECT_EQ(p.h, c.expected.h);
    EXPECT_EQ(p.v, c.expected.v);
  }
  // The constraint applies only while the named key is held.
  HoldKeys(0, 1, 0);
  Point p{150, 130};
  ConstrainPoint(&p, anchor, 0, 0, kConstrainKey);
  EXPECT_EQ(p.v, 130);
  // Both flags are set, and axisOnly wins: the moves are 50 and 30, and since 30 is more than half
  // of 50, nearest alone would have given v 150.
  ConstrainPoint(&p, anchor, 1, 1, kAxisKey);
  EXPECT_EQ(p.v, 100);
}

TEST_F(DragConstraintsTest, TheGridRoundsEachDistanceFromTheAnchor) {
  file->viewOptions = kViewGridSnap;
  WindowStateOf(file)->gridSpacing = 10;
  struct Case {
    Point point, expected;
  };
  // Distances are rounded, not coordinates, and halves go away from the anchor: 105 is +5 and
  // becomes 110, 95 is -5 and becomes 90. At 61 the distance -39 rounds to -40, giving 60.
  const std::vector<Case> cases = {
      {{104, 96}, {100, 100}}, {{105, 95}, {110, 90}}, {{116, 123}, {120, 120}},
      {{100, 100}, {100, 100}}, {{61, 139}, {60, 140}},
  };
  HoldKeys(0, 0, 0);
  for (const Case& c : cases) {
    Point p = c.point;
    SnapToGrid(&p, {100, 100}, file);
    EXPECT_EQ(p.h, c.expected.h) << c.point.h;
    EXPECT_EQ(p.v, c.expected.v) << c.point.v;
  }
  // This point would snap to (100, 100). The same p serves the three checks below, as each of them
  // must leave it unmoved.
  Point p{104, 96};
  HoldKeys(0, 0, 1);  // the override key
  SnapToGrid(&p, {100, 100}, file);
  EXPECT_EQ(p.h, 104);
  HoldKeys(0, 0, 0);
  WindowStateOf(file)->gridSpacing = 1;
  SnapToGrid(&p, {100, 100}, file);
  EXPECT_EQ(p.h, 104);
  file->viewOptions = 0;
  WindowStateOf(file)->gridSpacing = 10;
  SnapToGrid(&p, {100, 100}, file);
  EXPECT_EQ(p.h, 104);
}

struct TSquareCase {
  const char* what;
  Rect rect;
  uint8_t axisKey, overrideKey;
  int16_t offsetH, offsetV;
};

TEST_F(DragConstraintsTest, EdgesAndCentresTakeTheTSquares) {
  file->viewOptions = kViewTSquares;
  WindowStateOf(file)->tSquare = {300, 400};  // the vertical one at h 300, the horizontal at v 400
  // Edges are caught within 5 pixels. A left or top edge lands on the T-square, a right or bottom
  // edge one past it: 295 moves by 6 to 301. The centre reaches at least 6: 280 to 308 has its
  // centre at 294 and moves by 6. The nearest candidate wins: for 297 to 311 the left edge is 3
  // away and the centre 4, so the move is 3.
  const std::vector<TSquareCase> cases = {
      {"left edge 5 px right of it snaps", {305, 0, 405, 10}, 0, 0, -5, 0},
      {"left edge 6 px right of it does not", {306, 0, 406, 10}, 0, 0, 0, 0},
      {"left edge 5 px left of it snaps", {295, 0, 395, 10}, 0, 0, 5, 0},
      {"right edge 5 px short snaps one past it", {195, 0, 295, 10}, 0, 0, 6, 0},
      {"right edge 6 px short does not", {194, 0, 294, 10}, 0, 0, 0, 0},
      {"centre 2 px off, nearer than the edges", {280, 0, 316, 10}, 0, 0, 2, 0},
      {"centre 6 px off still snaps", {280, 0, 308, 10}, 0, 0, 6, 0},
      {"an edge nearer than the centre wins", {297, 0, 311, 10}, 0, 0, 3, 0},
      {"top edge 5 px below the horizontal one", {0, 405, 10, 505}, 0, 0, 0, -5},
      {"bottom edge 4 px above it", {0, 296, 10, 396}, 0, 0, 0, 5},
      {"both at once", {305, 405, 405, 505}, 0, 0, -5, -5},
      {"never with the snap-override key", {305, 0, 405, 10}, 0, 1, 0, 0},
      {"never with the axis key", {305, 0, 405, 10}, 1, 0, 0, 0},
  };
  for (const TSquareCase& c : cases) {
    SCOPED_TRACE(c.what);
    HoldKeys(0, c.axisKey, c.overrideKey);
    Rect r = c.rect;
    // Starting from 9 shows that the offset is written as zero when nothing snaps, not just left
    // alone.
    Point offset{9, 9};
    SnapToTSquares(&r, file, &offset);
    EXPECT_EQ(offset.h, c.offsetH);
    EXPECT_EQ(offset.v, c.offsetV);
    // The rectangle itself must move by the reported offset, so one side is checked in each
    // direction.
    EXPECT_EQ(r.left, c.rect.left + c.offsetH);
    EXPECT_EQ(r.bottom, c.rect.bottom + c.offsetV);
  }
  HoldKeys(0, 0, 0);
  file->viewOptions = 0;
  Rect r{305, 0, 405, 10};
  Point offset;
  // Callers may pass an offset they have not set: it comes back as zero even with the view option
  // off.
  SnapToTSquares(&r, file, &offset);
  EXPECT_EQ(offset.h, 0);
}

TEST_F(DragConstraintsTest, ADraggedCornerTakesTheTSquares) {
  file->viewOptions = kViewTSquares;
  WindowStateOf(file)->tSquare = {300, 400};
  HoldKeys(0, 0, 0);
  Point p{305, 396};
  SnapPointToTSquares(&p, {100, 100}, 0, file);  // beyond the anchor: one past each
  EXPECT_EQ(p.h, 301);
  EXPECT_EQ(p.v, 401);
  p = {305, 396};
  SnapPointToTSquares(&p, {100, 100}, 1, file);  // a line's end goes onto it
  EXPECT_EQ(p.h, 300);
  EXPECT_EQ(p.v, 400);
  // Left of its anchor the corner acts as a left edge and lands on 300 itself, not on 301.
  p = {296, 394};
  SnapPointToTSquares(&p, {500, 500}, 0, file);  // before the anchor, 6 px off vertically
  EXPECT_EQ(p.h, 300);
  EXPECT_EQ(p.v, 394);
}

TEST_F(DragConstraintsTest, BoundsAndSmallestSizes) {
  Point p{9000, -5};
  ClampToLayout(&p, file);  // no parts: the layout has no height
  EXPECT_EQ(p.h, 8000);
  EXPECT_EQ(p.v, 0);
  p = {-3, 50};
  ClampToLayout(&p, file);
  EXPECT_EQ(p.h, 0);
  EXPECT_EQ(p.v, 0);

  TextFormat format{};
  format.lineHeight = 14;
  Point size;
  // Each side adds the pen's width where it is drawn and one pixel where it is not; the height
  // also includes the line height. Four sides with pen 2 give 2 + 2 = 4 by 14 + 2 + 2 = 18, and no
  // sides give 2 by 16. Bits 1 and 4 stand for the vertical sides, 2 and 8 for the horizontal
  // ones, and a hairline counts as 1.
  MinimumFieldSize(&format, 0x0F, 2, &size);
  EXPECT_EQ(size.h, 4);
  EXPECT_EQ(size.v, 18);
  MinimumFieldSize(&format, 0x00, 2, &size);
  EXPECT_EQ(size.h, 2);
  EXPECT_EQ(size.v, 16);
  MinimumFieldSize(&format, 0x05, 3, &size);  // both vertical sides only
  EXPECT_EQ(size.h, 6);
  EXPECT_EQ(size.v, 16);
  MinimumFieldSize(&format, 0x0A, kHairlineWidth, &size);
  EXPECT_EQ(size.h, 2);
  EXPECT_EQ(size.v, 16);
  MinimumShapeSize(3, &size);
  EXPECT_EQ(size.h, 11);
  EXPECT_EQ(size.v, 11);
}

TEST_F(DragConstraintsTest, PenWidthsOfOutlines) {
  Lay({ShapeObject(kRectangleObject, {0, 0, 10, 10}, kSolidPattern, 4),
       ShapeObject(kFallingLineObject, {0, 0, 10, 10}, kSolidPattern, kHairlineWidth),
       GroupMarker(kGroupEndObject, {0, 0, 10, 10}, 2)});
  EXPECT_EQ(ObjectPenWidth(0, file), 4);
  // A hairline counts as one pixel, not as the value of its constant.
  EXPECT_EQ(ObjectPenWidth(1, file), 1);
  EXPECT_EQ(ObjectPenWidth(2, file), 1);
  // Index 7 lies past the three objects laid out above; the answer is still a usable width of 1.
  EXPECT_EQ(ObjectPenWidth(7, file), 1);
}

}  // namespace
