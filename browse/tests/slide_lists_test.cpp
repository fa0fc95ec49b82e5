// The slide lists: kept sorted and unique, and resolved into slides as the printed page needs.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "renderer_state.h"
#include "slide_lists.h"

namespace {

class SlideListsTest : public testing::Test {
 protected:
  void SetUp() override {
    Renderer = {};
    DrawCursor = nullptr;
    ASSERT_TRUE(ResetDrawnObjects(true));
  }
  void TearDown() override { DisposeDrawnObjects(); }

  // Records object index (with format flags) at a rectangle of layout units.
  static void Record(int16_t index, uint16_t formatFlags, Rect r, int16_t unusedWidth,
                     int16_t unusedHeight, int16_t subIndex = 1) {
    Renderer.objectIndex = index;
    Renderer.object.optionFlags = formatFlags;
    RecordDrawnObject(&r, unusedWidth, 0, subIndex, unusedHeight, 0);
  }
  // The rectangle of object index after the sliding pass.
  static Rect Slid(int16_t index, uint16_t formatFlags, Rect r, int16_t subIndex = 1) {
    Renderer.objectIndex = index;
    Renderer.object.optionFlags = formatFlags;
    ApplySlide(&r, subIndex);
    return r;
  }
};

constexpr uint16_t kUp = kFormatSlideUp;
constexpr uint16_t kLeft = kFormatSlideLeft;
constexpr uint16_t kUpShrinking = kFormatSlideUp | kFormatSlideShrinksPart;

TEST_F(SlideListsTest, EdgeKeyOrdersByTheMajorCoordinateThenTheMinor) {
  EXPECT_EQ(EdgeKey(3, 7), 0x00030007);
  EXPECT_EQ(EdgeKey(1, -1), 0x0001FFFF);  // the minor is taken unsigned
  EXPECT_LT(EdgeKey(1, 500), EdgeKey(2, 0));
  EXPECT_LT(EdgeKey(-1, 0), EdgeKey(0, 0));
}

TEST_F(SlideListsTest, TwoObjectsWithEqualEdgesAreBothKept) {
  Record(3, kUp, {10, 10, 50, 30}, 0, 5);
  Record(4, kUp, {20, 15, 50, 30}, 0, 7);
  EXPECT_EQ(HorizontalSlides.count, 2);
  EXPECT_EQ(VerticalSlides.count, 2);
  DrawnObjectEntry e = {};
  e.edgeKey = EdgeKey(30, 50);
  e.objectIndex = 4;
  e.subIndex = 1;
  ASSERT_TRUE(FindDrawnObject(&VerticalSlides, &e));
  EXPECT_EQ(e.unused, 7);
  EXPECT_EQ(e.topLeft.h, 20);
}

TEST_F(SlideListsTest, RecordingAnObjectAgainReplacesItsEntries) {
  Record(3, kUp | kLeft, {10, 10, 50, 30}, 4, 5);
  Record(3, kUp | kLeft, {10, 10, 50, 30}, 6, 8);
  ASSERT_EQ(VerticalSlides.count, 1);
  ASSERT_EQ(HorizontalSlides.count, 1);
  DrawnObjectEntry e;
  int16_t i = 0;
  ASSERT_TRUE(NextDrawnObject(&VerticalSlides, &i, &e));
  EXPECT_EQ(e.unused, 8);
  i = 0;
  ASSERT_TRUE(NextDrawnObject(&HorizontalSlides, &i, &e));
  EXPECT_EQ(e.unused, 6);
  EXPECT_FALSE(NextDrawnObject(&HorizontalSlides, &i, &e));
}

TEST_F(SlideListsTest, UnusedSpaceIsKeptOnlyInTheDirectionTheObjectSlides) {
  Record(1, kUp, {0, 0, 40, 20}, 9, 6);
  DrawnObjectEntry e;
  int16_t i = 0;
  NextDrawnObject(&HorizontalSlides, &i, &e);
  EXPECT_EQ(e.unused, 0);
  EXPECT_EQ(e.flags, kSlidesUp | kTakesPartInShrink);
  i = 0;
  NextDrawnObject(&VerticalSlides, &i, &e);
  EXPECT_EQ(e.unused, 6);
}

TEST_F(SlideListsTest, PassOffsetsAreTakenOutOfTheRecordedBounds) {
  Renderer.offsetH = 100;
  Renderer.offsetV = 300;
  Record(1, kUp, {110, 320, 150, 340}, 0, 0);
  DrawnObjectEntry e;
  int16_t i = 0;
  NextDrawnObject(&VerticalSlides, &i, &e);
  EXPECT_EQ(e.edgeKey, EdgeKey(40, 50));
  EXPECT_EQ(e.topLeft.h, 10);
  EXPECT_EQ(e.topLeft.v, 20);
}

// Random adds and replaces against a map keyed by identity: both lists stay in ascending key
// order, hold each identity once and carry the last values recorded.
TEST_F(SlideListsTest, ListsStaySortedAndUniqueUnderRandomAddAndReplace) {
  std::mt19937 random(1234);
  using Identity = std::tuple<int32_t, int16_t, int16_t>;
  std::map<Identity, int16_t> vertical, horizontal;
  for (int step = 0; step < 3000; ++step) {
    int16_t index = int16_t(random() % 40);
    int16_t sub = int16_t(random() % 3 + 1);
    // A few shapes per object so that equal keys of different objects are common.
    int16_t right = int16_t(10 * (random() % 6) - 20), bottom = int16_t(10 * (random() % 6) - 20);
    Rect r = {int16_t(right - 30), int16_t(bottom - 30), right, bottom};
    int16_t unused = int16_t(random() % 100);
    Record(index, kUp | kLeft, r, unused, int16_t(unused + 1), sub);
    vertical[{EdgeKey(bottom, right), index, sub}] = int16_t(unused + 1);
    horizontal[{EdgeKey(right, bottom), index, sub}] = unused;
  }
  for (auto [list, model] : {std::pair{&VerticalSlides, &vertical},
                             std::pair{&HorizontalSlides, &horizontal}}) {
    ASSERT_EQ(size_t(list->count), model->size());
    std::map<Identity, int16_t> seen;
    DrawnObjectEntry e, previous = {};
    int16_t i = 0;
    while (NextDrawnObject(list, &i, &e)) {
      if (i > 1) {
        EXPECT_LE(previous.edgeKey, e.edgeKey);
      }
      EXPECT_TRUE(seen.emplace(Identity{e.edgeKey, e.objectIndex, e.subIndex}, e.unused).second);
      previous = e;
    }
    EXPECT_EQ(seen, *model);
  }
}

TEST_F(SlideListsTest, AnObjectThatDoesNotSlideIsNeverMoved) {
  Record(1, kUp | kLeft, {10, 10, 100, 60}, 50, 30);  // a field that shrinks a lot
  Record(2, 0, {10, 70, 100, 90}, 0, 0);               // below it, fixed
  Record(3, 0, {110, 10, 150, 60}, 0, 0);              // to its right, fixed
  ResolvePartSlides(200);
  Rect below = Slid(2, 0, {10, 70, 100, 90});
  Rect right = Slid(3, 0, {110, 10, 150, 60});
  EXPECT_EQ(below.top, 70);
  EXPECT_EQ(below.bottom, 90);
  EXPECT_EQ(right.left, 110);
  EXPECT_EQ(right.right, 150);
  EXPECT_EQ(Renderer.slideH, 0);
  EXPECT_EQ(Renderer.slideV, 0);
}

TEST_F(SlideListsTest, AnObjectBelowAShrunkenFieldSlidesUpIntoItsSpace) {
  Record(1, kUp, {10, 110, 100, 200}, 0, 50);
  Record(2, kUp, {10, 210, 100, 240}, 0, 0);
  ResolvePartSlides(300);
  Rect r = Slid(2, kUp, {10, 210, 100, 240});
  EXPECT_EQ(r.top, 160);  // the 10-unit gap under the field's new bottom (150) is kept
  EXPECT_EQ(r.bottom, 190);
}

TEST_F(SlideListsTest, AnObjectRightOfAnEmptyFieldSlidesLeft) {
  Record(1, kLeft, {10, 10, 110, 30}, 60, 0);
  Record(2, kLeft, {120, 10, 160, 30}, 0, 0);
  ResolvePartSlides(100);
  Rect field = Slid(1, kLeft, {10, 10, 110, 30});
  EXPECT_EQ(field.right, 50);  // cut by its unused width
  Rect r = Slid(2, kLeft, {120, 10, 160, 30});
  EXPECT_EQ(Renderer.slideH, 60);
  EXPECT_EQ(r.left, 60);
}

// Three vertical repetitions of 20 units, the last two empty: each repetition and the whole
// field are recorded. The object below moves up by the two empty repetitions less the one unit
// that the first emptied repetition keeps (an emptied entry ends one unit below its new top).
TEST_F(SlideListsTest, ThreeRepetitionsWithTwoEmptyLetTheObjectBelowSlideUp) {
  Record(1, kUp, {10, 100, 100, 120}, 0, 0, 1);
  Record(1, kUp, {10, 120, 100, 140}, 0, 20, 2);
  Record(1, kUp, {10, 140, 100, 160}, 0, 20, 3);
  Record(1, kUp, {10, 100, 100, 160}, 0, 40, 0);
  Record(2, kUp, {10, 170, 100, 190}, 0, 0);
  ResolvePartSlides(300);
  Rect field = {10, 100, 100, 160};
  Renderer.objectIndex = 1;
  Renderer.object.optionFlags = kUp;
  ApplyRepetitionSlide(&field);
  EXPECT_EQ(field.bottom, 120);  // the trailing empty repetitions are cut
  Rect below = Slid(2, kUp, {10, 170, 100, 190});
  EXPECT_EQ(Renderer.slideV, 39);
  EXPECT_EQ(below.top, 131);
  Rect third = Slid(1, kUp, {10, 140, 100, 160}, 3);
  EXPECT_EQ(Renderer.slideV, 19);
  EXPECT_EQ(third.top, 121);
}

TEST_F(SlideListsTest, APartWhoseLastObjectSlidesUp20WithTheShrinkFlagLoses20) {
  Record(1, kUpShrinking, {10, 10, 100, 50}, 0, 20);
  Record(2, kUpShrinking, {10, 60, 100, 80}, 0, 0);
  ResolvePartSlides(100);
  Slid(2, kUpShrinking, {10, 60, 100, 80});
  EXPECT_EQ(Renderer.slideV, 20);
  EXPECT_EQ(PartShrink, 20);
}

TEST_F(SlideListsTest, APartWithoutTheShrinkFlagKeepsItsHeight) {
  Record(1, kUp, {10, 10, 100, 50}, 0, 20);
  Record(2, kUp, {10, 60, 100, 80}, 0, 0);
  ResolvePartSlides(100);
  EXPECT_EQ(PartShrink, 0);
}

TEST_F(SlideListsTest, WithoutListsNothingIsRecordedAndNothingSlides) {
  DisposeDrawnObjects();
  Record(1, kUp, {10, 10, 100, 50}, 0, 20);
  EXPECT_EQ(VerticalSlides.count, 0);
  ResolvePartSlides(100);
  Rect r = Slid(1, kUp, {10, 10, 100, 50});
  EXPECT_EQ(r.bottom, 50);
}

}  // namespace
