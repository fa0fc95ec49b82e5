// Placing pasted or dropped objects on a 500-pixel layout, and group bounds recomputed from
// the innermost group out, a group left without members dissolved.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fakes.h"
#include "geometry.h"
#include "geometry_test_scene.h"
#include "layout_parts.h"
#include "object_placement.h"

namespace {

class ObjectPlacementTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    fakes::Reset();
    SetLayoutHeight(500);
  }
  static bool Asked(int16_t dialog) {
    for (const std::string& line : fakes::Log())
      if (line.rfind("GetNewDialog " + std::to_string(dialog) + " ", 0) == 0 ||
          line == "GetNewDialog " + std::to_string(dialog))
        return true;
    return false;
  }
};

TEST_F(ObjectPlacementTest, ATallPasteAsksToEnlargeTheLayoutAndNoCancels) {
  Rect r{10, 10, 110, 610};  // 600 tall on a 500-pixel layout
  fakes::ModalItems().push_back(2);  // No
  EXPECT_FALSE(PlaceNewObjectRect(file, &r, {0, 0}, 0, 1));
  EXPECT_TRUE(Asked(40));
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(LayoutContentHeight(file), 500);

  fakes::Log().clear();
  fakes::ModalItems().push_back(1);  // Yes: the last part grows by 100
  EXPECT_TRUE(PlaceNewObjectRect(file, &r, {0, 0}, 0, 1));
  EXPECT_EQ(LayoutContentHeight(file), 600);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 600);
}

TEST_F(ObjectPlacementTest, PlacementsKeepObjectsOnTheLayout) {
  Rect r{0, 0, 100, 40};
  EXPECT_TRUE(PlaceNewObjectRect(file, &r, {300, 200}, 1, 0));  // centred on the point
  EXPECT_EQ(r.left, 250);
  EXPECT_EQ(r.top, 180);
  r = {0, 0, 101, 41};
  EXPECT_TRUE(PlaceNewObjectRect(file, &r, {7990, 490}, 0, 1));  // at the point, pushed back
  EXPECT_EQ(r.right, 8000);
  EXPECT_EQ(r.bottom, 500);
  r = {0, 0, 101, 41};
  EXPECT_TRUE(PlaceNewObjectRect(file, &r, {-30, 5}, 1, 0));  // halves toward zero, then onto it
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_FALSE(Asked(40));
  r = {0, 0, 8001, 10};
  EXPECT_FALSE(PlaceNewObjectRect(file, &r, {0, 0}, 0, 0));  // too wide: error 3411
  EXPECT_EQ(r.right, 8001);
}

TEST_F(ObjectPlacementTest, GroupBoundsFromTheInnermostOut) {
  const Rect stale{0, 0, 1, 1};
  Lay({GroupMarker(kGroupBeginObject, stale, 7), ShapeObject(kRectangleObject, {10, 10, 20, 20}),
       GroupMarker(kGroupBeginObject, stale, 3), ShapeObject(kOvalObject, {50, 60, 70, 80}),
       GroupMarker(kGroupEndObject, stale, 3), ShapeObject(kRectangleObject, {5, 30, 15, 40}),
       GroupMarker(kGroupEndObject, stale, 7)});
  RecomputeGroupBoundsFrom(file, 0);
  const Rect inner{50, 60, 70, 80}, outer{5, 10, 70, 80};
  EXPECT_TRUE(RectEqual(&At(2).bounds, &inner));
  EXPECT_TRUE(RectEqual(&At(4).bounds, &inner));
  EXPECT_TRUE(RectEqual(&At(0).bounds, &outer));
  EXPECT_TRUE(RectEqual(&At(6).bounds, &outer));
  EXPECT_EQ(At(0).group.groupCount, 7);
  EXPECT_EQ(At(6).group.groupCount, 7);
}

TEST_F(ObjectPlacementTest, AGroupWhoseMemberWentIsDissolved) {
  const Rect b{10, 10, 20, 20};
  // The member was removed; an outer group keeps a plain member beside the empty one.
  Lay({GroupMarker(kGroupBeginObject, b, 5), ShapeObject(kRectangleObject, b),
       GroupMarker(kGroupBeginObject, b, 2), GroupMarker(kGroupEndObject, b, 2),
       GroupMarker(kGroupEndObject, b, 5)});
  RecomputeGroupBoundsFrom(file, 0);
  int16_t count = 0;
  CachedLayoutObjects(slot_, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(At(0).objectType, kGroupBeginObject);
  EXPECT_EQ(At(1).objectType, kRectangleObject);
  EXPECT_EQ(At(2).objectType, kGroupEndObject);
  EXPECT_EQ(At(0).group.groupCount, 3);
  EXPECT_EQ(At(2).group.groupCount, 3);
  // A group holding only one nested group goes too.
  Lay({GroupMarker(kGroupBeginObject, b, 5), GroupMarker(kGroupBeginObject, b, 3),
       ShapeObject(kRectangleObject, b), GroupMarker(kGroupEndObject, b, 3),
       GroupMarker(kGroupEndObject, b, 5)});
  RecomputeGroupBoundsFrom(file, 0);
  CachedLayoutObjects(slot_, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(At(0).group.groupCount, 3);
}

}  // namespace
