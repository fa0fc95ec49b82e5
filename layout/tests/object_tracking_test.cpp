// Drawing a new object's rectangle on the scripted mouse: the constrain key's squares and
// straight lines, a line's direction, no object for a 1-pixel movement, the layout's bounds
// and a field's smallest size.
#include <gtest/gtest.h>

#include <vector>

#include "content_view.h"
#include "default_format.h"
#include "geometry_test_scene.h"
#include "object_tracking.h"
#include "tb_mouse.h"
#include "tb_ports.h"

namespace {

// Plays a scripted drag through TrackNewObjectRect and checks the rectangle and the object kind
// that come out. The fixture fixes the default format, the screen and the layout height, since the
// expected numbers depend on them, and Track turns a start and an end point into mouse samples.
// The format is a global, so it is saved before the changes and put back after each test.
class ObjectTrackingTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    saved_ = gDefaultFormat;
    gDefaultFormat.pen.width = 1;
    gDefaultFormat.borderFlags = 0;
    // With these settings the smallest field comes out 16 pixels high, which the two field rows
    // rely on: 100 to 116 when drawn down, 84 to 100 when drawn up.
    gDefaultFormat.text.lineHeight = 14;
    gDefaultFormat.text.ascent = 11;
    OpenScreen(800, 600);
    // This height is where the row drawn below the last part has to stop.
    SetLayoutHeight(500);
  }
  void TearDown() override {
    gDefaultFormat = saved_;
    TrackingScene::TearDown();
  }
  // Press at the start, move to the end, release there. The constrain key is up at the press and
  // down from the second sample on. The kind goes in and out, since a line may change direction
  // while it is drawn.
  Rect Track(uint8_t* kind, Point start, Point to, uint8_t constrain = 0) {
    const std::vector<tb::MouseSample> samples = {
        {start, 1, {0, 0, 0, 0}}, {to, 1, {constrain, 0, 0, 0}}, {to, 0, {constrain, 0, 0, 0}}};
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    Rect r{};
    TrackNewObjectRect(start, kind, &r);
    return r;
  }

  DefaultFormat saved_{};
};

struct TrackCase {
  const char* what;
  uint8_t kind;
  Point start, to;
  uint8_t constrain;
  Rect expected;
  uint8_t kindAfter;
};

TEST_F(ObjectTrackingTest, RectanglesAndLinesAsTheTableSays) {
  // Lines include both end pixels, so 150 to 200 gives a right edge of 201, while a rectangle ends
  // at the mouse. Constraining takes the longer side: 50 by 30 becomes 50 by 50. A constrained
  // line of 50 by 20 turns level, 10 by 60 upright, and 50 by 30 diagonal, reaching up from 100 to
  // 50.
  const std::vector<TrackCase> cases = {
      {"a rectangle", kRectangleObject, {100, 100}, {150, 130}, 0, {100, 100, 150, 130}, kRectangleObject},
      {"constrained: a square", kRectangleObject, {100, 100}, {150, 130}, 1, {100, 100, 150, 150}, kRectangleObject},
      {"constrained oval up and left: a circle", kOvalObject, {100, 100}, {60, 90}, 1, {60, 60, 100, 100}, kOvalObject},
      {"a line drawn from bottom-right to top-left is falling", kFallingLineObject, {200, 200}, {150, 150}, 0,
       {150, 150, 201, 201}, kFallingLineObject},
      {"a line drawn from bottom-left to top-right is rising", kFallingLineObject, {100, 200}, {200, 100}, 0,
       {100, 100, 201, 201}, kRisingLineObject},
      {"constrained line nearly level: horizontal", kFallingLineObject, {100, 100}, {150, 120}, 1,
       {100, 100, 151, 101}, kFallingLineObject},
      {"constrained line nearly upright: vertical", kFallingLineObject, {100, 100}, {110, 160}, 1,
       {100, 100, 101, 161}, kFallingLineObject},
      {"constrained line in between: 45 degrees", kFallingLineObject, {100, 100}, {150, 70}, 1,
       {100, 50, 151, 101}, kRisingLineObject},
      {"past the right edge: stops at 8000", kRectangleObject, {7900, 100}, {9000, 300}, 0, {7900, 100, 8000, 300},
       kRectangleObject},
      {"below the last part: stops at its bottom", kRectangleObject, {100, 400}, {150, 700}, 0, {100, 400, 150, 500},
       kRectangleObject},
      {"a field is at least a line of text high", kFieldObject, {100, 100}, {150, 103}, 0, {100, 100, 150, 116},
       kFieldObject},
      {"drawn upward, its top moves out", kFieldObject, {100, 100}, {150, 97}, 0, {100, 84, 150, 100}, kFieldObject},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because tracking writes the final kind back and the row must stay as it is.
    uint8_t kind = c.kind;
    const Rect r = Track(&kind, c.start, c.to, c.constrain);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(kind, c.kindAfter);
  }
}

// The limit lies between one and two pixels: a drag of 1 gives an empty rectangle, a drag of 2
// along one axis is already enough.
TEST_F(ObjectTrackingTest, OnePixelStartsNoObject) {
  uint8_t kind = kRectangleObject;
  const Rect r = Track(&kind, {100, 100}, {101, 100});
  EXPECT_EQ(r.right, r.left);
  EXPECT_EQ(r.bottom, r.top);
  // Set again because the first drag had the variable's address and could have changed it.
  kind = kRectangleObject;
  const Rect moved = Track(&kind, {100, 100}, {102, 100});
  EXPECT_EQ(moved.right, 102);
}

}  // namespace
