/*
 * Checks the arithmetic and small decisions behind the status area: zooming, scrolling, the book,
 * region geometry, counters, tools and the format panel. Many tests run a table of cases through
 * one function and name the failing case in the message. Others carry one state or buffer through
 * a run of calls, so each expected value there depends on the calls before it and the steps cannot
 * be reordered.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "scroll_rules.h"
#include "status_area_panel_rules.h"
#include "status_counters.h"
#include "status_regions.h"
#include "zoom_rules.h"

namespace {

// --- zoom -------------------------------------------------------------------------------

TEST(ZoomSteps, InGoesThroughTheStepsToFourHundredAndOutToTwentyFive) {
  // The values are the present zoom, the zoom the box goes to, the lock and the maximum. The same
  // state runs through both loops, so zooming out starts from the 400 reached by zooming in.
  ZoomState s{100, 100, false, kMaximumZoom};
  const int16_t in[] = {150, 200, 300, 400};
  for (int16_t want : in) {
    ASSERT_TRUE(ZoomControlAction(ZoomControl::kIn, false, &s));
    EXPECT_EQ(s.zoom, want);
  }
  // At either end the call returns false and leaves the zoom as it was.
  EXPECT_FALSE(ZoomControlAction(ZoomControl::kIn, false, &s));  // nothing at the maximum
  const int16_t out[] = {300, 200, 150, 100, 75, 50, 25};
  for (int16_t want : out) {
    ASSERT_TRUE(ZoomControlAction(ZoomControl::kOut, false, &s));
    EXPECT_EQ(s.zoom, want);
  }
  EXPECT_FALSE(ZoomControlAction(ZoomControl::kOut, false, &s));
  EXPECT_EQ(s.zoom, 25);
}

TEST(ZoomSteps, InBetweenValuesGoToTheNextStep) {
  // The columns are the zoom, the step below and the step above. It is the next step and not the
  // nearest: 99 goes out to 75 although 100 is closer.
  struct Case { int16_t zoom, out, in; };
  const Case cases[] = {{30, 25, 50}, {50, 25, 75}, {60, 50, 75}, {99, 75, 100},
                        {120, 100, 150}, {250, 200, 300}, {350, 300, 400}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
    EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
  }
}

TEST(ZoomSteps, TheBoxGoesFromOneHundredFiftyToOneHundredAndBack) {
  ZoomState s{150, 100, false, kMaximumZoom};
  // Going to 100 has to remember the 150 it left, as the second click returns there.
  ASSERT_TRUE(ZoomControlAction(ZoomControl::kBox, false, &s));
  EXPECT_EQ(s.zoom, 100);
  ASSERT_TRUE(ZoomControlAction(ZoomControl::kBox, false, &s));
  EXPECT_EQ(s.zoom, 150);
}

TEST(ZoomSteps, ExpandAboveSeventyTwoDotsPerInchStopsAtTwoHundred) {
  // The limit needs both expansion and a resolution above 72: exactly 72 still allows 400.
  EXPECT_EQ(MaximumZoom(true, 96), 200);
  EXPECT_EQ(MaximumZoom(true, 72), 400);
  EXPECT_EQ(MaximumZoom(false, 96), 400);
  ZoomState s{150, 100, false, MaximumZoom(true, 96)};
  ASSERT_TRUE(ZoomControlAction(ZoomControl::kIn, false, &s));
  EXPECT_EQ(s.zoom, 200);
  // The second argument marks a keyboard command. It gets past a lock, as the locked test shows,
  // but not past the maximum.
  EXPECT_FALSE(ZoomControlAction(ZoomControl::kIn, true, &s));
  EXPECT_EQ(s.zoom, 200);
}

TEST(ZoomSteps, ALockedZoomIgnoresClicksButTheKeyboardStillZooms) {
  const ZoomControl controls[] = {ZoomControl::kBox, ZoomControl::kOut, ZoomControl::kIn};
  for (ZoomControl c : controls) {
    // A fresh state for each control, so one control's outcome cannot affect the next.
    ZoomState s{150, 100, true, kMaximumZoom};
    EXPECT_FALSE(ZoomControlAction(c, false, &s));
    EXPECT_EQ(s.zoom, 150);
  }
  ZoomState s{150, 100, true, kMaximumZoom};
  ASSERT_TRUE(ZoomControlAction(ZoomControl::kIn, true, &s));  // F3
  EXPECT_EQ(s.zoom, 200);
  ASSERT_TRUE(ZoomControlAction(ZoomControl::kOut, true, &s));  // Shift+F3
  EXPECT_EQ(s.zoom, 150);
}

TEST(SetWindowZoom, OutsideLayoutTheUnzoomedScrollPositionStays) {
  struct Case { int32_t position; int16_t from, to, want; };
  // The position is multiplied by the new zoom over the old and the fraction dropped: 99 from 100
  // to 25 is 24.75 and gives 24.
  const Case cases[] = {{300, 100, 200, 600}, {600, 200, 100, 300}, {300, 150, 100, 200},
                        {0, 100, 400, 0}, {99, 100, 25, 24}, {250, 25, 50, 500}};
  for (const Case& c : cases)
    EXPECT_EQ(KeptScrollPosition(c.position, c.from, c.to), c.want)
        << c.position << " " << c.from << "->" << c.to;
}

TEST(SetWindowZoom, LayoutKeepsTheCentrePointInTheMiddle) {
  // The centre counts in 100 % units. In the last case, 150 to 300, the centre 100 becomes 300,
  // the visible 400 shrinks to a third, 133, and half of that, 66, is taken off: 234. A negative
  // result, as for centre 0, is returned unclipped.
  struct Case { int16_t centre, visible, from, to, want; };
  // visible 300 at 100 % is taken as 400: the centre 200 zoomed to 400, less 200 / 2.
  const Case cases[] = {{200, 300, 100, 200, 300}, {0, 300, 100, 200, -100},
                        {200, 300, 200, 100, 50}, {100, 400, 150, 300, 234}};
  for (const Case& c : cases)
    EXPECT_EQ(CentredScrollPosition(c.centre, c.visible, c.from, c.to), c.want)
        << c.centre << " " << c.visible << " " << c.from << "->" << c.to;
}

TEST(ToolPanel, ASecondClickWithinTheDoubleClickTimeLocksATool) {
  // The columns are the clicked tool, the current tool, its lock, the "Lock Tools" preference, and
  // whether the click came in time. A quick click counts only on the tool that is already current.
  struct Case { int16_t tool, current; bool locked, preference, quick, want; };
  const Case cases[] = {
      {3, 1, false, false, false, false},  // one click: unlocked, back to the pointer after use
      {3, 3, false, false, true, true},    // the second click in time
      {3, 3, false, false, false, false},  // the second click too late
      {4, 3, false, false, true, false},   // quick, but on another tool
      {3, 3, true, false, false, true},    // already locked stays locked
      {3, 1, false, true, false, true},    // "Lock Tools"
      {1, 3, false, false, false, true},   // the pointer
  };
  for (const Case& c : cases)
    EXPECT_EQ(bool(ToolLockedByClick(c.tool, c.current, c.locked, c.preference, c.quick)), c.want)
        << c.tool << " " << c.current;
}

// --- auto-scroll and the book -------------------------------------------------------------

TEST(AutoScroll, TheDeltaGrowsWithTheSquareOfTheDistanceUpToTen) {
  // The distance is multiplied by itself, with that factor held to 10, plus the pace: 3 with pace
  // 20 gives 3 x 23 = 69, and -40 with pace 5 gives -40 x 15 = -600. The sign follows the
  // distance.
  struct Case { int16_t d, pace; int32_t want; };
  const Case cases[] = {{0, 0, 0},      {1, 0, 1},      {-1, 0, -1},    {3, 0, 9},
                        {-3, 0, -9},    {10, 0, 100},   {15, 0, 150},   {-15, 0, -150},
                        {3, 20, 69},    {-40, 5, -600}};
  for (const Case& c : cases) EXPECT_EQ(AutoScrollDelta(c.d, c.pace), c.want) << c.d;
}

TEST(AutoScroll, ThePaceCountsTicksPastTheNextScrollInThirdsUpToTwenty) {
  // Without the first argument there is no pace, and a scroll that is not yet due gives 0 instead
  // of a negative number. Nine ticks late gives 3; 800 late would give 266 and is held to 20.
  EXPECT_EQ(AutoScrollPace(false, 500, 100), 0);
  EXPECT_EQ(AutoScrollPace(true, 100, 200), 0);
  EXPECT_EQ(AutoScrollPace(true, 209, 200), 3);
  EXPECT_EQ(AutoScrollPace(true, 1000, 200), 20);
}

TEST(AutoScroll, TheZoneAndTheDirection) {
  const Rect visible{69, 0, 500, 300};
  // The margin of 11 comes off each side, 69 + 11 = 80 and 500 - 11 = 489, with 16 more at the
  // top: 27. When the last argument is false the left side gets those 16 as well: 96.
  Rect z = AutoScrollZone(visible, 11, true);
  EXPECT_EQ(z.left, 80);
  EXPECT_EQ(z.top, 27);
  EXPECT_EQ(z.right, 489);
  EXPECT_EQ(z.bottom, 289);
  EXPECT_EQ(AutoScrollZone(visible, 11, false).left, 96);
  // In a view of only 30 pixels the margin drops from 11 to 5, which leaves room for a zone
  // between the edges.
  Rect tiny = AutoScrollZone(Rect{0, 0, 30, 30}, 11, true);
  EXPECT_EQ(tiny.left, 5);
  EXPECT_EQ(tiny.bottom, 25);
  // Signed distance outside the range: negative before its start, positive past its end, 0 inside.
  EXPECT_EQ(DistanceBeyond(70, 80, 489), -10);
  EXPECT_EQ(DistanceBeyond(100, 80, 489), 0);
  EXPECT_EQ(DistanceBeyond(495, 80, 489), 6);
  // A horizontal distance decides first: (5, 9) gives 1, whatever the vertical one is. Only with 0
  // across do 2 for down and 4 for up appear.
  EXPECT_EQ(AutoScrollDirection(5, 9), 1);
  EXPECT_EQ(AutoScrollDirection(-5, 9), 3);
  EXPECT_EQ(AutoScrollDirection(0, 9), 2);
  EXPECT_EQ(AutoScrollDirection(0, -9), 4);
  EXPECT_EQ(AutoScrollDirection(0, 0), 0);
  // The delta is cut so that position plus delta stays between 0 and the maximum: 80 + 50 would
  // pass 100, so 20 remains.
  EXPECT_EQ(ClipScrollDelta(-24, 10, 100), -10);  // the up arrow at 10 stops at 0
  EXPECT_EQ(ClipScrollDelta(50, 80, 100), 20);
}

TEST(ScrollBars, PartsScrollByArrowsPagesAndToTheEnds) {
  struct Case { bool vertical; int16_t part; int32_t dh, dv; };
  // With the arguments 300, 500 and 9000, an arrow moves 24 and a page 300. Home and End both go
  // left by the full 500, and only the vertical bar adds 9000 up or down. An unknown part moves
  // nothing.
  const Case cases[] = {
      {true, kPartUpArrow, 0, -24},      {true, kPartDownArrow, 0, 24},
      {true, kPartPageUp, 0, -300},      {true, kPartPageDown, 0, 300},
      {false, kPartUpArrow, -24, 0},     {false, kPartPageDown, 300, 0},
      {true, kPartHomeKey, -500, -9000}, {true, kPartEndKey, -500, 9000},
      {false, kPartHomeKey, -500, 0},    {false, kPartEndKey, -500, 0},
      {true, 0, 0, 0},                   {false, 99, 0, 0},
  };
  for (const Case& c : cases) {
    ScrollDeltas d = ScrollBarPartDeltas(c.vertical, c.part, 300, 500, 9000);
    EXPECT_EQ(d.dh, c.dh) << c.vertical << " " << c.part;
    EXPECT_EQ(d.dv, c.dv) << c.vertical << " " << c.part;
  }
  // The up arrow at position 10 stops at 0.
  ScrollDeltas up = ScrollBarPartDeltas(true, kPartUpArrow, 300, 500, 9000);
  // The deltas take no account of the present position, so a caller must pass them through
  // ClipScrollDelta.
  EXPECT_EQ(ClipScrollDelta(up.dv, 10, 9000), -10);
}

TEST(Book, TheKnobStandsAtItsShareOfTheTrack) {
  const int16_t range = BookKnobRange(43, 1.0);  // region 16 is 43 high at scale 1
  EXPECT_EQ(range, 37);
  struct Case { int32_t current, count; int16_t want; };
  // The offset is (current - 1) x range / (count - 1), rounded: 2 of 3 is 18.5 and gives 19. A
  // count of 1 gives 0 without dividing. In the last case the product is about 3.7 thousand
  // million, more than a signed 32-bit number holds.
  const Case cases[] = {{1, 1, 0},   {1, 2, 0},   {2, 2, 37},  {2, 3, 19},  {1, 10, 0},
                        {5, 10, 16}, {10, 10, 37}, {50000000, 99999999, 19},
                        {99999999, 99999999, 37}};
  for (const Case& c : cases)
    EXPECT_EQ(BookKnobOffset(range, c.current, c.count), c.want) << c.current << "/" << c.count;
}

TEST(Book, ADraggedKnobReadsBackItsNumber) {
  const int16_t range = 37;
  // The counts lie below, at and far above the 37 pixels of the track, so both several pixels per
  // number and many numbers per pixel are covered.
  const int32_t counts[] = {2, 10, 37, 1000, 99999999};
  for (int32_t count : counts) {
    EXPECT_EQ(BookNumberAtOffset(0, range, count), 1);
    EXPECT_EQ(BookNumberAtOffset(range, range, count), count);
    for (int32_t current : {int32_t(1), count / 2, count}) {
      if (current < 1) continue;
      int16_t offset = BookKnobOffset(range, current, count);
      // Number to pixel and back loses whatever falls between two pixels. With 1000 numbers the
      // allowance is 1000 / 37 + 1 = 28.
      int32_t back = BookNumberAtOffset(offset, range, count);
      // Each pixel stands for (count - 1) / range numbers.
      EXPECT_LE(std::abs(int64_t(back) - current), int64_t(count / range + 1)) << count;
    }
  }
  // An offset past the track is taken as its end, and a count of 1 gives 1 at any offset, here 5.
  EXPECT_EQ(BookNumberAtOffset(200, range, 10), 10);  // beyond the track
  EXPECT_EQ(BookNumberAtOffset(5, range, 1), 1);
}

// --- geometry -----------------------------------------------------------------------------

TEST(StatusGeometry, TheScaleFollowsTheLineHeightAndNeverShrinks) {
  // The scale is the line height over 13, but never less than 1: 26 gives 2, and 10 still gives 1.
  EXPECT_DOUBLE_EQ(StatusScaleForLineHeight(13), 1.0);
  EXPECT_DOUBLE_EQ(StatusScaleForLineHeight(10), 1.0);
  EXPECT_DOUBLE_EQ(StatusScaleForLineHeight(26), 2.0);
  EXPECT_EQ(StatusWidthForScale(1.0), 68);
  EXPECT_EQ(StatusWidthForScale(1.5), 102);
  // 68 x 16 / 13 is 83.7, rounded to 84.
  EXPECT_EQ(StatusWidthForScale(16.0 / 13), 84);
  EXPECT_EQ(BarHeightFor(17, 13), 17);
  EXPECT_EQ(BarHeightFor(15, 16), 20);
  // Halves round away from zero on both sides: -1.5 becomes -2 and 4.5 becomes 5.
  EXPECT_EQ(ScaleStatusCoordinate(-1, 1.5), -2);
  EXPECT_EQ(ScaleStatusCoordinate(3, 1.5), 5);
}

TEST(StatusGeometry, RegionsAreReadLittleEndianOnlyWhenWhole) {
  uint8_t bytes[kStatusRegionBytes] = {};
  // Each region takes eight bytes: left, top, right and bottom as signed 16-bit numbers, low byte
  // first. Region 21 therefore starts at byte 168.
  bytes[0] = 2; bytes[2] = 3; bytes[4] = 66; bytes[6] = 22;     // region 0
  // FF FF must read as -1, not 65535; 2A 01 is 0x012A, or 298, which at scale 1.5 becomes 447.
  bytes[21 * 8] = 0xFF; bytes[21 * 8 + 1] = 0xFF;               // region 21's left, -1
  bytes[21 * 8 + 2] = 0x2A; bytes[21 * 8 + 3] = 0x01;           // top 298
  Rect out[kStatusRegionCount];
  ASSERT_TRUE(ScaleStatusRegions(bytes, sizeof bytes, 1.5, out));
  EXPECT_EQ(out[0].left, 3);
  EXPECT_EQ(out[0].top, 5);
  EXPECT_EQ(out[0].right, 99);
  EXPECT_EQ(out[0].bottom, 33);
  EXPECT_EQ(out[21].left, -2);
  EXPECT_EQ(out[21].top, 447);
  Rect untouched[kStatusRegionCount] = {};
  // One byte short, or no bytes, is refused before anything is written, so the output keeps its
  // zeros.
  EXPECT_FALSE(ScaleStatusRegions(bytes, sizeof bytes - 1, 1.0, untouched));
  EXPECT_FALSE(ScaleStatusRegions(nullptr, sizeof bytes, 1.0, untouched));
  EXPECT_EQ(untouched[0].right, 0);
}

TEST(StatusGeometry, TheBottomBarFollowsTheWindowsBottom) {
  Rect r[kStatusRegionCount] = {};
  r[21] = {-1, 298, 69, 314};
  r[23] = {0, 298, 24, 314};
  r[26] = {50, 298, 69, 314};
  r[27] = {89, 298, 161, 314};
  r[28] = {69, 298, 89, 314};
  // The bottom lands one past the 400 given, at 401, and the top 16 above it for a bar height of
  // 17: 385.
  AnchorBottomBar(r, 400, 17, false);
  EXPECT_EQ(r[21].bottom, 401);
  EXPECT_EQ(r[21].top, 385);
  EXPECT_EQ(r[23].bottom, 401);
  // With the part-label switch out of use the pop-up takes its place at 69, and its width of 72 is
  // kept: 141.
  EXPECT_EQ(r[27].left, 69);   // after the status switch
  EXPECT_EQ(r[27].right, 141);
  // Works on the rectangles already moved by the first call, so anchoring must not add up when it
  // is repeated, as on each window resize.
  AnchorBottomBar(r, 200, 20, true);
  EXPECT_EQ(r[23].top, 182);
  EXPECT_EQ(r[23].bottom, 201);
  EXPECT_EQ(r[27].left, 89);   // after the part-label switch
  EXPECT_EQ(r[27].right, 161);
}

TEST(StatusGeometry, LineWidthItems) {
  struct Case { int16_t width, item; };
  // Width 0 is item 1, the hairline -1 is item 2, 1 to 8 follow as items 3 to 10, and 12 is item
  // 11. Widths without an item, such as 9 and -5, fall back to item 3.
  const Case cases[] = {{0, 1}, {-1, 2}, {1, 3}, {2, 4}, {8, 10}, {12, 11}, {9, 3}, {-5, 3}};
  for (const Case& c : cases) EXPECT_EQ(LineWidthMenuItem(c.width), c.item) << c.width;
  // Turning an item into its width and back must give the same item, so the two functions have to
  // be changed together.
  for (int16_t item = 1; item <= 11; ++item)
    EXPECT_EQ(LineWidthMenuItem(LineWidthOfMenuItem(item)), item);
}

// --- the book ----------------------------------------------------------------------------

TEST(Book, StepsStayWithinOneToTheCount) {
  // A target of 0 means there is no step to take, at either end or in an empty book.
  struct Case { int32_t current, count; bool forward; int32_t target; };
  const Case cases[] = {{1, 5, true, 2}, {5, 5, true, 0}, {1, 5, false, 0}, {3, 5, false, 2},
                        {1, 1, true, 0},  {0, 0, true, 0}, {99999998, 99999999, true, 99999999}};
  for (const Case& c : cases)
    EXPECT_EQ(BookStepTarget(c.current, c.count, c.forward), c.target) << c.current << "/" << c.count;
}

TEST(Book, TheNumberBoxTakesEightDigitsAndTheEditingKeys) {
  // A length byte and at most eight digits, so nine bytes are enough.
  unsigned char text[9] = {0};
  for (char c : std::string("12345678"))
    EXPECT_EQ(BookNumberKey(text, int16_t(c)), BookKeyResult::kEdited);
  EXPECT_EQ(BookNumberKey(text, '9'), BookKeyResult::kRefused);  // a ninth digit beeps
  EXPECT_EQ(TypedBookNumber(text), 12345678);
  // Backspace and Delete both take off the last digit, and the arrow key none, which leaves 123456
  // of the eight typed.
  EXPECT_EQ(BookNumberKey(text, 8), BookKeyResult::kEdited);     // Backspace
  EXPECT_EQ(BookNumberKey(text, 0x7F), BookKeyResult::kEdited);  // Delete
  EXPECT_EQ(BookNumberKey(text, 0x1C), BookKeyResult::kEdited);  // an arrow changes nothing
  EXPECT_EQ(TypedBookNumber(text), 123456);
  EXPECT_EQ(BookNumberKey(text, 3), BookKeyResult::kGo);
  EXPECT_EQ(BookNumberKey(text, 13), BookKeyResult::kGo);
  EXPECT_EQ(BookNumberKey(text, 0x1B), BookKeyResult::kCancel);
  EXPECT_EQ(BookNumberKey(text, 'a'), BookKeyResult::kNotMine);
  // An empty box accepts Backspace as an edit without lowering the length below 0, and reads as 0.
  text[0] = 0;
  EXPECT_EQ(BookNumberKey(text, 8), BookKeyResult::kEdited);  // nothing to take off
  EXPECT_EQ(TypedBookNumber(text), 0);
}

TEST(ScrollBars, IntoViewKeepsATwentyPixelMargin) {
  // The span, the view's start and its extent, then the delta. Below the view the end comes in
  // with the margin: 520 + 20 - 400 = 140. Above it the start does: 40 - 20 - 100 = -80.
  struct Case { int32_t low, high, start, extent, delta; };
  const Case cases[] = {
      {50, 60, 0, 300, 0},       // inside with room
      {10, 20, 0, 300, -10},     // too near the top: up to the margin (then clipped at 0)
      {290, 295, 0, 300, 15},    // too near the bottom
      {500, 520, 100, 300, 140}, // below the view
      {40, 60, 100, 300, -80},   // above the view
      {100, 700, 0, 300, 80},    // larger than the view: its start comes in with the margin
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntoViewDelta(c.low, c.high, c.start, c.extent, kIntoViewMargin), c.delta)
        << c.low << ".." << c.high;
  // The last argument accepts a span that is only partly in view: 290 to 310 in a view ending at
  // 300 counts only with it set.
  EXPECT_TRUE(SpanVisible(10, 20, 0, 300, false));
  EXPECT_FALSE(SpanVisible(290, 310, 0, 300, false));
  EXPECT_TRUE(SpanVisible(290, 310, 0, 300, true));
  EXPECT_FALSE(SpanVisible(310, 320, 0, 300, true));
}

TEST(ToolPanel, ChoosingAndRevertingTools) {
  // One choice runs through all the calls below, and each result starts from the tool and the
  // previous tool left by the call before.
  ToolChoice c{1, 1, 0, 0};
  ChooseLayoutTool(&c, 3, 0, 0);  // text tool, one use
  EXPECT_EQ(c.current, 3);
  EXPECT_FALSE(c.currentLocked);
  EXPECT_EQ(c.previous, 1);
  // Tool 0 is no tool but a request to go back. From another tool it gives the pointer; from the
  // pointer it gives the previous tool.
  ChooseLayoutTool(&c, 0, 0, 0);  // after its use: back to the pointer
  EXPECT_EQ(c.current, 1);
  EXPECT_TRUE(c.currentLocked);
  EXPECT_EQ(c.previous, 3);
  ChooseLayoutTool(&c, 0, 0, 0);  // from the pointer: the previous tool again, unlocked
  EXPECT_EQ(c.current, 3);
  EXPECT_FALSE(c.currentLocked);
  EXPECT_EQ(c.previous, 1);
  ChooseLayoutTool(&c, 1, 0, 0);  // the previous tool chosen: the previous one stays
  EXPECT_EQ(c.current, 1);
  EXPECT_EQ(c.previous, 1);
  // The last argument is the preference and the third a lock for this choice alone; either one is
  // enough to lock the tool.
  ChooseLayoutTool(&c, 5, 0, 1);  // "Lock Tools" locks every choice
  EXPECT_TRUE(c.currentLocked);
  ChooseLayoutTool(&c, 6, 1, 0);
  EXPECT_TRUE(c.currentLocked);
  EXPECT_EQ(c.previous, 5);
}

// --- counters and symbols -----------------------------------------------------------------

TEST(StatusCounters, EachModeWritesItsLabelsAndCounts) {
  struct Case {
    const char* name;
    CounterInput in;
    // A line carries either a label, with number 0, or a number, with label item 0. The -1 for a
    // preview without page numbers is passed on as it is.
    std::vector<std::array<int32_t, 3>> lines;  // line, label item, number
  };
  const Case cases[] = {
      {"Browse, found subset, sorted", {kBrowseMode, 120, 35, 1, kSorted, 0, 0, 0},
       {{0, 1, 0}, {1, 0, 120}, {3, 4, 0}, {4, 0, 35}, {6, 6, 0}}},
      {"Browse, all records, unsorted", {kBrowseMode, 120, 120, 0, kUnsorted, 0, 0, 0},
       {{0, 1, 0}, {1, 0, 120}, {3, 5, 0}}},
      {"Browse, semi-sorted", {kBrowseMode, 9, 9, 0, kSemiSorted, 0, 0, 0},
       {{0, 1, 0}, {1, 0, 9}, {3, 7, 0}}},
      {"Find", {kFindMode, 120, 0, 0, 0, 2, 0, 0}, {{0, 2, 0}, {1, 0, 2}}},
      {"Layout", {kLayoutMode, 0, 0, 0, 0, 0, 4, 0}, {{0, 8, 0}, {1, 0, 4}}},
      {"Preview, not paginated", {kPreviewMode, 0, 0, 0, 0, 0, 0, -1}, {{0, 9, 0}, {1, 0, -1}}},
      {"Preview, 3 pages", {kPreviewMode, 0, 0, 0, 0, 0, 0, 3}, {{0, 9, 0}, {1, 0, 3}}},
  };
  for (const Case& c : cases) {
    CounterLine out[kMaxCounterLines];
    const int n = CounterLinesFor(c.in, out);
    // An assertion, because the loop below indexes the expected lines by the returned count.
    ASSERT_EQ(size_t(n), c.lines.size()) << c.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].line, c.lines[i][0]) << c.name << " " << i;
      EXPECT_EQ(out[i].labelItem, c.lines[i][1]) << c.name << " " << i;
      EXPECT_EQ(out[i].number, c.lines[i][2]) << c.name << " " << i;
    }
  }
}

TEST(Symbols, AChoicePastesTheStartOfItsItem) {
  struct Case { int16_t item; const char* text; const char* symbol; };
  // The symbol is the text before the tab. The items numbered 0 and 13 give an empty symbol even
  // though their text has a tab, so the item number decides as well.
  const Case cases[] = {{1, "<\tless than", "<"},           {2, "<=\tless than or equal", "<="},
                        {6, "...\trange", "..."},           {8, "//\ttoday's date", "//"},
                        {11, "*\tzero or more characters", "*"},
                        {12, "\"\"\tliteral text", "\"\""}, {13, "x\ty", ""},
                        {0, "x\ty", ""}};
  for (const Case& c : cases) {
    Str255 item, symbol;
    item[0] = uint8_t(std::strlen(c.text));
    std::memcpy(item + 1, c.text, item[0]);
    SymbolOfItem(item, c.item, symbol);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(symbol + 1), symbol[0]), c.symbol) << c.item;
  }
}

// --- window size and bar requests ----------------------------------------------------------

TEST(ScrollBars, TheMinimumTrackSizeMakesRoomForTheFrameParts) {
  // half of 112 + 2 x 17 + 17 + 17 + 68 + 72; 27 x 4 + 17 + 49.
  EXPECT_EQ(MinimumTrackWidth(112, 17, 17, 17, 68, 72), 56 + 34 + 17 + 17 + 68 + 72);
  EXPECT_EQ(MinimumTrackHeight(27, false, 17, 49), 27 + 17 + 49);
  // When the flag is set the 27 counts four times, 108; the other two sizes are added once either
  // way.
  EXPECT_EQ(MinimumTrackHeight(27, true, 17, 49), 108 + 17 + 49);
}

TEST(ScrollBars, RequestsBecomeBarParts) {
  struct Case { int32_t request; int16_t part; };
  // Requests without a bar part give 0, which ScrollBarPartDeltas turns into no movement at all.
  const Case cases[] = {{0, kPartUpArrow}, {1, kPartDownArrow}, {2, kPartPageUp},
                        {3, kPartPageDown}, {4, 0}, {5, 0}, {6, kPartHomeKey},
                        {7, kPartEndKey}, {8, 0}, {99, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScrollPartOfRequest(c.request), c.part) << c.request;
}

// --- the format panel --------------------------------------------------------------------

std::string Shown(const unsigned char* text) {
  // The text starts with its length byte and need not end in a zero, so it is read by length.
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST(FormatPanel, TheLineWidthReadoutIsBlankWhenMixedHForAHairlineElseThePoints) {
  const unsigned char hairline[] = "\x01H";
  const unsigned char points[] = "\x03 pt";
  struct Case {
    // Mixed wins over the width: even a hairline shows blank when the selection is mixed.
    Boolean mixed;
    int8_t width;
    const char* shown;
  } cases[] = {{0, 1, "1 pt"}, {0, 12, "12 pt"}, {0, -1, "H"}, {0, 0, "0 pt"},
               {1, 3, ""}, {1, -1, ""}};
  for (const Case& c : cases) {
    Str255 text;
    LineWidthReadout(c.mixed, c.width, hairline, points, text);
    EXPECT_EQ(Shown(text), c.shown) << int(c.width) << (c.mixed ? " mixed" : "");
  }
}

TEST(FormatPanel, EachControlPopsUpItsPalette) {
  // Indexed by region. The fill and pen colours share menu 18, their patterns share 17, and the
  // line width has 16; the other regions have none.
  const int16_t menus[] = {0, 0, 18, 17, 18, 17, 16, 0};
  for (int16_t region = 0; region < 8; ++region)
    EXPECT_EQ(PanelPaletteMenu(region), menus[region]) << region;
}

TEST(FormatPanel, TheColourAndPatternPalettesShowTheirMenusHelpText) {
  // Here fill and pen have help menus of their own, unlike the shared palettes above, and the line
  // width has none.
  const int16_t menus[] = {0, 0, 28, 29, 30, 31, 0, 0};
  for (int16_t region = 0; region < 8; ++region)
    EXPECT_EQ(PanelPaletteHelpMenu(region), menus[region]) << region;
}

TEST(FormatPanel, AChoiceChangesItsValueAndTheRulesTheirCompanion) {
  // Red is in the lowest byte and blue in the highest, the order of a Windows COLORREF.
  constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;
  // In order: pen pattern, width and colour, fill pattern and colour, text colour. Pattern 1 is no
  // pattern, so both companion rules can apply from here.
  const PanelFormat start{1, 1, kWhite, 1, kWhite, 0};
  struct Case {
    const char* what;
    int16_t region;
    Boolean text;
    int16_t item;
    uint32_t colour;
    int16_t width;
    // The attribute that was chosen and the one changed along with it, 0 for none. A colour on
    // pattern 1 also sets pattern 2 so that it can be seen; a pattern on white also sets the
    // colour to 0, black.
    PanelChange change;
    PanelFormat after;
  } cases[] = {
      {"fill colour on no pattern", 2, 0, 4, kRed, 0, {9, 8}, {1, 1, kWhite, 2, kRed, 0}},
      {"fill pattern on white", 3, 0, 7, 0, 0, {8, 9}, {1, 1, kWhite, 7, 0, 0}},
      {"pen colour on no pattern", 4, 0, 5, kBlue, 0, {7, 6}, {2, 1, kBlue, 1, kWhite, 0}},
      {"text colour with the key", 4, 1, 5, kBlue, 0, {20, 0}, {1, 1, kWhite, 1, kWhite, kBlue}},
      {"pen pattern on white", 5, 0, 2, 0, 0, {6, 7}, {2, 1, 0, 1, kWhite, 0}},
      {"hairline", 6, 0, 2, 0, -1, {5, 0}, {1, -1, kWhite, 1, kWhite, 0}},
      {"twelve points", 6, 0, 11, 0, 12, {5, 0}, {1, 12, kWhite, 1, kWhite, 0}},
      {"nothing chosen", 2, 0, 0, kRed, 0, {0, 0}, start},
      {"not a control", 9, 0, 3, kRed, 0, {0, 0}, start},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy of the start, so a choice never builds on an earlier one.
    PanelFormat f = start;
    const PanelChange change = ApplyPanelChoice(&f, c.region, c.text, c.item, c.colour, c.width);
    EXPECT_EQ(change.attribute, c.change.attribute) << c.what;
    EXPECT_EQ(change.companion, c.change.companion) << c.what;
    EXPECT_EQ(f.penPattern, c.after.penPattern) << c.what;
    EXPECT_EQ(f.penWidth, c.after.penWidth) << c.what;
    EXPECT_EQ(f.penColour, c.after.penColour) << c.what;
    EXPECT_EQ(f.fillPattern, c.after.fillPattern) << c.what;
    EXPECT_EQ(f.fillColour, c.after.fillColour) << c.what;
    EXPECT_EQ(f.textColour, c.after.textColour) << c.what;
  }
  // A pattern on a colour that is not white keeps the colour; a colour on a pattern keeps it.
  PanelFormat f{3, 1, kRed, 5, kBlue, 0};
  // The pen is already red, so choosing pattern 9 changes only the pattern and reports no
  // companion.
  EXPECT_EQ(ApplyPanelChoice(&f, 5, 0, 9, 0, 0).companion, 0);
  EXPECT_EQ(f.penColour, kRed);
  EXPECT_EQ(ApplyPanelChoice(&f, 2, 0, 3, kRed, 0).companion, 0);
  EXPECT_EQ(f.fillPattern, 5);
}

}  // namespace
