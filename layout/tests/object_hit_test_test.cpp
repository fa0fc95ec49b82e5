// Clicks and selection rectangles over laid-out objects: which object a click takes and
// what it selects, the handles under a point, and one object's test by type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry_test_scene.h"
#include "object_hit_test.h"

namespace {

// Lays small object lists into the cached layout and checks which entry a click, a selection
// rectangle or a handle test finds there. Whole-layout tests go through ObjectUnderPoint and
// HandleUnderPoint and read the result back from the selection state. The single-object tests call
// HitTestObject and LineHitError directly. List order is stacking order, bottom first, so a higher
// index lies on top. Table rows lay their objects anew, because a selecting click leaves its marks
// in the cached entries.
struct ClickCase {
  const char* what;
  std::vector<LayoutObject> objects;
  int16_t zoom;
  Point point;
  int16_t hit, top;
  std::vector<int16_t> selected;
};

class ObjectHitTest : public GeometryScene {
 protected:
  // Appends in vector order, so a position in the vector is the index that hit, top and selected
  // refer to.
  void LayVector(const std::vector<LayoutObject>& objects) {
    Lay({});
    // A failed ASSERT leaves only this helper; the calling test goes on with a shorter list and
    // fails again at its own checks.
    for (const LayoutObject& o : objects) ASSERT_TRUE(AddCachedLayoutObject(slot_, &o));
  }
};

// Left, top, right, bottom. The right and bottom edges are exclusive: the last pixel inside is 199
// both ways, which is why the line tests find the far end at (199, 199).
const Rect kBox{100, 100, 200, 200};

TEST_F(ObjectHitTest, ClicksTakeTheObjectTheTableSays) {
  const LayoutObject solid = ShapeObject(kRectangleObject, kBox);
  const LayoutObject hollow = ShapeObject(kRectangleObject, kBox, kTransparentPattern);
  // Listed before the hollow rectangle, so it lies beneath it, and a click at 150 that falls
  // through the hollow one has something to land on.
  const LayoutObject inner = ShapeObject(kRectangleObject, {130, 130, 170, 170});
  // Starts one pixel past the solid box, so column 200 belongs to neither. At 199 the solid box is
  // hit precisely and wins from below; at 200 both are only within tolerance and the upper one,
  // index 1, wins.
  const LayoutObject right = ShapeObject(kRectangleObject, {201, 100, 300, 200});
  const Rect groupBox{100, 100, 150, 150};
  // A marker's count covers both markers and everything between them: the inner group is 3
  // entries, the outer one 3 + 2 = 5. The rectangle is index 2 and the outer end marker index 4.
  const std::vector<LayoutObject> nested = {
      GroupMarker(kGroupBeginObject, groupBox, 5), GroupMarker(kGroupBeginObject, groupBox, 3),
      ShapeObject(kRectangleObject, groupBox), GroupMarker(kGroupEndObject, groupBox, 3),
      GroupMarker(kGroupEndObject, groupBox, 5)};
  // The tolerance is 2 pixels at 100 % and 4 at 50 %. Below the box, 201 is 2 pixels past the last
  // inside row, 199, just as 98 is 2 pixels left of the first inside column, 100.
  const std::vector<ClickCase> cases = {
      {"2 px left of a rectangle: within HalfHandle", {solid}, 100, {98, 150}, 0, 0, {0}},
      {"3 px left of a rectangle: outside", {solid}, 100, {97, 150}, -1, -1, {}},
      {"2 px below the bottom edge (bottom is exclusive)", {solid}, 100, {150, 201}, 0, 0, {0}},
      {"deep inside a transparent rectangle: the one below", {inner, hollow}, 100, {150, 150}, 0, 0, {0}},
      {"deep inside a transparent rectangle, nothing below", {hollow}, 100, {150, 150}, -1, -1, {}},
      {"on a transparent rectangle's frame", {inner, hollow}, 100, {101, 150}, 1, 1, {1}},
      {"a precise lower hit beats a tolerant upper one", {solid, right}, 100, {199, 150}, 0, 0, {0}},
      {"the tolerant upper hit when nothing is precise", {solid, right}, 100, {200, 150}, 1, 1, {1}},
      {"a member selects its outermost group, the end marker on top", nested, 100, {120, 120}, 2, 4,
       {0, 1, 2, 3, 4}},
      {"at 50 % the tolerance is 4 layout pixels", {solid}, 50, {96, 150}, 0, 0, {0}},
      {"at 50 % 5 layout pixels is outside", {solid}, 50, {95, 150}, -1, -1, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    file->zoom = c.zoom;
    LayVector(c.objects);
    // No row expects 7, so the call must write both results, on a miss as well, where both become
    // -1.
    int16_t hit = 7, top = 7;
    // A click is passed as a rectangle without width or height; the marquee test passes one with
    // an area.
    const Rect click{c.point.h, c.point.v, c.point.h, c.point.v};
    const Boolean changed = ObjectUnderPoint(file, &click, 1, 0, 0, &hit, &top);
    EXPECT_EQ(hit, c.hit);
    EXPECT_EQ(top, c.top);
    // Holds because each row starts with nothing selected, so a hit always adds to the selection.
    // It does not hold for a deselecting click, which returns false.
    EXPECT_EQ(changed, c.hit >= 0);
    EXPECT_EQ(Selected(), c.selected);
    // The count includes group markers: the nested row marks two begin markers, the rectangle and
    // two end markers, giving 5.
    EXPECT_EQ(LayoutStateOf(file)->selectedCount, int16_t(c.selected.size()));
  }
}

// The clicks share one layout and build on each other: the plain one must leave the locked object
// unselected, the selecting one takes it in spite of the lock, and the extending one needs it
// selected in order to toggle it off.
TEST_F(ObjectHitTest, ExtendTogglesAndLockedObjectsStayForAPlainClick) {
  LayoutObject locked = ShapeObject(kRectangleObject, kBox);
  locked.optionFlags = kObjectLocked;
  Lay({locked});
  int16_t hit, top;
  const Rect click{150, 150, 150, 150};
  // select == extend on a click: a locked object is left alone.
  EXPECT_FALSE(ObjectUnderPoint(file, &click, 0, 0, 0, &hit, &top));
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(ObjectUnderPoint(file, &click, 1, 0, 0, &hit, &top));
  EXPECT_EQ(Selected(), std::vector<int16_t>{0});
  // Extend deselects a selected object.
  EXPECT_FALSE(ObjectUnderPoint(file, &click, 0, 1, 0, &hit, &top));
  EXPECT_TRUE(Selected().empty());
  // The count is kept apart from the entries' flags, so both have to be checked after a
  // deselection.
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 0);
}

// The marquee covers 0 to 60: the first rectangle lies inside it, the oval (40 to 90) only
// overlaps it, and the last one is clear of it. The argument before the results chooses between
// containment (0) and touching (1).
TEST_F(ObjectHitTest, ARectangleSelectsWhatLiesWithinOrWhatItTouches) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50}), ShapeObject(kOvalObject, {40, 40, 90, 90}),
       ShapeObject(kRectangleObject, {200, 200, 220, 220})});
  int16_t hit, top;
  const Rect marquee{0, 0, 60, 60};
  EXPECT_TRUE(ObjectUnderPoint(file, &marquee, 1, 0, 0, &hit, &top));
  EXPECT_EQ(Selected(), std::vector<int16_t>{0});
  // Laid out again so that the first marquee's selection cannot count towards the second.
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50}), ShapeObject(kOvalObject, {40, 40, 90, 90}),
       ShapeObject(kRectangleObject, {200, 200, 220, 220})});
  EXPECT_TRUE(ObjectUnderPoint(file, &marquee, 1, 0, 1, &hit, &top));
  EXPECT_EQ(Selected(), (std::vector<int16_t>{0, 1}));
  // With two objects taken, hit names the lower one.
  EXPECT_EQ(hit, 0);
  // A group counts as a whole: its begin index is reported.
  const Rect g{10, 10, 50, 50};
  Lay({GroupMarker(kGroupBeginObject, g, 3), ShapeObject(kRectangleObject, g), GroupMarker(kGroupEndObject, g, 3)});
  EXPECT_TRUE(ObjectUnderPoint(file, &marquee, 1, 0, 0, &hit, &top));
  EXPECT_EQ(Selected(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(hit, 0);
  // A marquee gives the begin marker in top as well, whereas a click on a group gives the end
  // marker there.
  EXPECT_EQ(top, 0);
}

// Handles are numbered 1 top-left, 2 top-right, 3 bottom-left and 4 bottom-right; 0 stands for no
// handle.
struct HandleCase {
  const char* what;
  uint8_t type;
  int16_t zoom;
  Point point;
  int16_t handle;
};

TEST_F(ObjectHitTest, HandlesUnderAPoint) {
  // Handles reach 2 pixels out at 100 % but 5 at 50 %: 100 - 95 hits and 100 - 94 misses. That is
  // one more than the 4 pixels a click on an object allows at that zoom, so the two limits are not
  // interchangeable.
  const std::vector<HandleCase> cases = {
      {"falling line, top-left end", kFallingLineObject, 100, {100, 100}, 1},
      {"falling line, bottom-right end", kFallingLineObject, 100, {199, 199}, 4},
      {"falling line offers no top-right handle", kFallingLineObject, 100, {199, 100}, 0},
      {"falling line offers no bottom-left handle", kFallingLineObject, 100, {100, 199}, 0},
      {"rising line, top-right end", kRisingLineObject, 100, {199, 100}, 2},
      {"rising line, bottom-left end", kRisingLineObject, 100, {100, 199}, 3},
      {"rising line offers no top-left handle", kRisingLineObject, 100, {100, 100}, 0},
      {"rising line offers no bottom-right handle", kRisingLineObject, 100, {199, 199}, 0},
      {"rectangle, top-left corner, 2 px out", kRectangleObject, 100, {98, 98}, 1},
      {"rectangle, 3 px out at 100 %", kRectangleObject, 100, {97, 97}, 0},
      {"rectangle, bottom-right corner", kRectangleObject, 100, {202, 202}, 4},
      {"rectangle at 50 %: 2 x HalfHandle + 1 layout pixels out", kRectangleObject, 50, {95, 95}, 1},
      {"rectangle at 50 %: one further is outside", kRectangleObject, 50, {94, 94}, 0},
      {"rectangle: the middle of an edge is no handle", kRectangleObject, 100, {150, 100}, 0},
  };
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.what);
    file->zoom = c.zoom;
    LayoutObject o = ShapeObject(c.type, kBox);
    o.stateFlags = kObjectSelected;
    Lay({o});
    // Neither 9 is an expected result, so a miss must also write its values: handle 0 and index
    // -1.
    int16_t index = 9, handle = 9;
    EXPECT_EQ(HandleUnderPoint(file, c.point, &index, &handle), c.handle != 0);
    EXPECT_EQ(handle, c.handle);
    EXPECT_EQ(index, c.handle ? 0 : -1);
  }
}

// The group's own selection decides, read here from its end marker. The member's selected flag
// does not count while the group is unselected, and once index 2 is selected the handle is
// reported for that marker, not for the member at index 1.
TEST_F(ObjectHitTest, AnUnselectedGroupHidesItsMembersHandles) {
  LayoutObject member = ShapeObject(kRectangleObject, kBox);
  member.stateFlags = kObjectSelected;
  Lay({GroupMarker(kGroupBeginObject, kBox, 3), member, GroupMarker(kGroupEndObject, kBox, 3)});
  int16_t index, handle;
  EXPECT_FALSE(HandleUnderPoint(file, {100, 100}, &index, &handle));
  At(2).stateFlags = kObjectSelected;
  EXPECT_TRUE(HandleUnderPoint(file, {100, 100}, &index, &handle));
  EXPECT_EQ(index, 2);
}

TEST_F(ObjectHitTest, OneObjectByType) {
  struct Case {
    const char* what;
    LayoutObject object;
    Boolean tolerant;
    Point point;
    Boolean hit;
  };
  LayoutObject deleted = ShapeObject(kRectangleObject, kBox);
  deleted.stateFlags = kObjectDeleted;
  // Line rows compare the distance from the diagonal with the halved tolerance: 1 when precise, 3
  // when tolerant. For a transparent oval the flag turns the result round: its inside is hit
  // precisely but not tolerantly, while its rim, one pixel below the top at 101, is hit
  // tolerantly.
  const std::vector<Case> cases = {
      {"falling line, 1 px off: precise tolerance 3 halves to 1", ShapeObject(kFallingLineObject, kBox), 0, {150, 151}, 1},
      {"falling line, 2 px off precisely", ShapeObject(kFallingLineObject, kBox), 0, {150, 152}, 0},
      {"falling line, 3 px off tolerantly (3 + 4 halves to 3)", ShapeObject(kFallingLineObject, kBox), 1, {150, 153}, 1},
      {"falling line, 4 px off tolerantly", ShapeObject(kFallingLineObject, kBox), 1, {150, 154}, 0},
      {"rising line on its diagonal", ShapeObject(kRisingLineObject, kBox), 0, {150, 150}, 1},
      {"rising line across the other diagonal", ShapeObject(kRisingLineObject, kBox), 0, {120, 120}, 0},
      {"oval centre", ShapeObject(kOvalObject, kBox), 0, {150, 150}, 1},
      {"oval's corner lies outside it", ShapeObject(kOvalObject, kBox), 0, {101, 101}, 0},
      {"transparent oval's inside, tolerant", ShapeObject(kOvalObject, kBox, kTransparentPattern), 1, {150, 150}, 0},
      {"transparent oval's inside, precise", ShapeObject(kOvalObject, kBox, kTransparentPattern), 0, {150, 150}, 1},
      {"transparent oval's rim, tolerant", ShapeObject(kOvalObject, kBox, kTransparentPattern), 1, {150, 101}, 1},
      {"a deleted object is never hit", deleted, 0, {150, 150}, 0},
      {"a selection-rectangle kind is never hit", ShapeObject(kSelectionRectKind, kBox), 0, {150, 150}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({c.object});
    // These three are scan state that HitTestObject may change, so each row starts afresh: outside
    // any group, with depth 0 and group -1.
    int16_t count = 0, index = 0, depth = 0, group = -1;
    Handle h = CachedLayoutObjects(slot_, &count);
    EXPECT_EQ(HitTestObject(file, c.point, h, c.tolerant, &index, &depth, &group), c.hit);
  }
}

TEST_F(ObjectHitTest, AButtonsEndMarkerIsATargetOfItsOwnInAPreciseScan) {
  // An outer plain group holding a button group: scanning precisely from the top, the
  // button's end marker takes the group even though the scan is inside the outer one.
  const Rect b{100, 100, 200, 200};
  Lay({GroupMarker(kGroupBeginObject, b, 6), GroupMarker(kGroupBeginObject, b, 3, 1),
       ShapeObject(kRectangleObject, b), GroupMarker(kGroupEndObject, b, 3, 1),
       ShapeObject(kRectangleObject, {300, 300, 310, 310}), GroupMarker(kGroupEndObject, {100, 100, 310, 310}, 6)});
  int16_t count = 0, depth = 0, group = -1;
  Handle h = CachedLayoutObjects(slot_, &count);
  std::vector<int16_t> hits;
  // The scan has to run downwards, because a group's end marker must be met before its members.
  // The index is passed by address and the call may move it.
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    if (HitTestObject(file, {150, 150}, h, 0, &i, &depth, &group)) {
      hits.push_back(i);
      break;
    }
  }
  // The markers at 5 and 3 only set the scan state and the far rectangle at 4 is missed, so the
  // first hit is the button's member at index 2.
  EXPECT_EQ(hits, std::vector<int16_t>{2});
  // Index 3 is the button's end marker, which replaced the outer group's marker, 5.
  EXPECT_EQ(group, 3);
  // Both groups are open when the member is hit.
  EXPECT_EQ(depth, 2);
  // Tolerantly the outermost group keeps it.
  depth = 0, group = -1;
  for (int16_t i = int16_t(count - 1); i >= 0; --i)
    if (HitTestObject(file, {150, 150}, h, 1, &i, &depth, &group)) break;
  // Index 5 is the outer end marker; the button's marker did not replace it this time.
  EXPECT_EQ(group, 5);
  // A plain group the point misses is skipped whole: the scan goes on below its begin marker.
  int16_t index = 5;
  depth = 0, group = -1;
  EXPECT_FALSE(HitTestObject(file, {500, 500}, h, 0, &index, &depth, &group));
  // The index now stands on the begin marker, so a loop's own decrement carries on below the
  // group. Depth is back at 0 because the skipped group is closed.
  EXPECT_EQ(index, 0);
  EXPECT_EQ(depth, 0);
}

// With no length there is no slope, so the larger of the two axis distances counts: (8, 6) from
// (5, 5) gives max(3, 1) = 3. In the long case the point is 65535 from the start, the held product
// counts as 32768, and 32767 is left as the error.
TEST_F(ObjectHitTest, AZeroLengthLineMeasuresFromItsPoint) {
  EXPECT_EQ(LineHitError({5, 5}, {5, 5}, {8, 6}), 3);
  EXPECT_EQ(LineHitError({5, 5}, {5, 5}, {5, 5}), 0);
  EXPECT_EQ(LineHitError({0, 0}, {100, 50}, {40, 20}), 0);
  // At h = 40 the line passes v = 20, so a point at 25 is 5 off, measured along the vertical axis
  // and not at right angles to the line.
  EXPECT_EQ(LineHitError({0, 0}, {100, 50}, {40, 25}), 5);
  // A very long line: the 16.16 product is held at its largest value, never wrapped.
  EXPECT_EQ(LineHitError({-32768, -32768}, {32767, 32767}, {32767, 32767}), 65535 - 32768);
}

}  // namespace
