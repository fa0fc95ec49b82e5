// Portal rows on a fake clock: the scroll range, which rows show, scrolling to the active
// row, the bar's parts and thumb, and arrows and pages held down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document_tables.h"
#include "edit_session.h"
#include "field_input_fakes.h"
#include "file_record.h"
#include "layout_objects.h"
#include "portal_rows.h"
#include "tb_port_log.h"
#include "tb_ports.h"

namespace {

// A clock that moves one tick for every look at the mouse, a button held for a given
// number of ticks, at a given place.
uint32_t gNow = 0;
uint32_t gReleaseAt = 0;
Point gMouse = {0, 0};
bool gFine = false;
Boolean StillDown(Point* where) {
  ++gNow;
  *where = gMouse;
  return gNow < gReleaseAt;
}
uint32_t Ticks() { return gNow; }
Boolean Fine() { return gFine; }
const ScrollTrackInput kInput = {StillDown, Ticks, Fine, nullptr};

class PortalRows : public testing::Test {
 protected:
  void SetUp() override {
    file_ = FileRecord{};
    file_.zoom = 100;
    CurrentFile = &file_;
    FullEditReset();
    DropPortalScrollState();
    EditOwner = &file_;
    EditKind = kEditKindField;
    // 4 visible rows of 20 pixels with a scroll bar: its bounds inset by the 1-pixel frame.
    LayoutObject portal{};
    portal.objectType = kPortalObject;
    portal.bounds = {100, 50, 300, 130};
    portal.portal.rows = 4;
    portal.portal.portalFlags = 1;
    portal_ = portal;
    gNow = 0;
    gFine = false;
  }
  void TearDown() override {
    DropPortalScrollState();
    FullEditReset();
    CurrentFile = nullptr;
  }
  // The session's portal 3: 4 rows of 20 pixels from (101, 50), content 80 high.
  void SetUpRow(int32_t row, int32_t records = 10) {
    Edit.portal.objectIndex = 3;
    Edit.portal.object = portal_;
    Edit.portal.content = {101, 50, 299, 130};
    Edit.portal.firstRow = {0, 0, 198, 20};
    Edit.portal.rowHeight = 20;
    Edit.portal.currentRow = row;
    SetUpPortalScrollBar(records);
  }
  void Hold(int16_t part, uint32_t ticks) {
    ScrollBarGeometry g;
    ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, Edit.portal.scrollValue,
                             Edit.portal.scrollMaximum, &g);
    gMouse = part == kPartUpArrow ? Point{int16_t(g.upArrow.left + 2), int16_t(g.upArrow.top + 2)}
                                  : Point{int16_t(g.downArrow.left + 2), int16_t(g.downArrow.top + 2)};
    gReleaseAt = gNow + ticks;
    TrackPortalScrollBar(part, kPortalArrowStep, &kInput);
  }
  FileRecord file_{};
  LayoutObject portal_{};
};

TEST_F(PortalRows, FourRowsOfTwentyAndTenRecordsScrollAHundredPixels) {
  EXPECT_EQ(PortalScrollMaximum(20, 10, 0, 80), 100);
  EXPECT_EQ(PortalScrollMaximum(20, 4, 0, 80), 0);
  EXPECT_EQ(PortalScrollMaximum(20, 1, 0, 80), 0);
  EXPECT_EQ(PortalScrollMaximum(20, 0, 0, 80), 0);
  EXPECT_EQ(PortalScrollMaximum(20, 10, -5, 80), 95);
  SetUpRow(1);
  EXPECT_TRUE(Edit.portal.hasScrollBar);
  EXPECT_EQ(Edit.portal.scrollMaximum, 100);
  EXPECT_EQ(Edit.portal.scrollBar.right - Edit.portal.scrollBar.left, 13);
  EXPECT_EQ(Edit.portal.scrollBar.top, Edit.portal.content.top - 1);
  EXPECT_EQ(Edit.portal.scrollBar.bottom, Edit.portal.content.bottom + 1);
  // Without the scroll-bar bit there is no range.
  DropPortalScrollState();
  portal_.portal.portalFlags = 0;
  SetUpRow(1);
  EXPECT_FALSE(Edit.portal.hasScrollBar);
  EXPECT_EQ(Edit.portal.scrollMaximum, 0);
}

TEST_F(PortalRows, APortalObjectGivesItsRowsFromTheRepetitionGeometry) {
  // Rows of 20 inside a 1-pixel frame: the first row is 18 high, the content 3 x 20 + 18.
  SetUpPortalRow(3, &portal_, 1, 10, 0);
  EXPECT_EQ(Edit.portal.objectIndex, 3);
  EXPECT_EQ(Edit.portal.rowHeight, 20);
  EXPECT_EQ(Edit.portal.content.top, 51);
  EXPECT_EQ(Edit.portal.content.bottom - Edit.portal.content.top, 78);
  EXPECT_EQ(Edit.portal.scrollMaximum, 20 * 9 - 78);
  // At 200 % everything doubles; another portal index drops the old state first.
  file_.zoom = 200;
  SetUpPortalRow(4, &portal_, 1, 10, 0);
  EXPECT_EQ(Edit.portal.rowHeight, 40);
  EXPECT_EQ(Edit.portal.scrollBar.right - Edit.portal.scrollBar.left, 26);
  // An object that is not a portal leaves the session outside any portal.
  LayoutObject field{};
  field.objectType = kFieldObject;
  SetUpPortalRow(5, &field, 1, 10, 0);
  EXPECT_EQ(Edit.portal.objectIndex, -1);
}

TEST_F(PortalRows, RowSevenEnteredIsTheLastVisible) {
  SetUpRow(7);
  ScrollPortalToActiveRow();
  EXPECT_EQ(Edit.portal.scrollValue, 60);
  EXPECT_EQ(Edit.portal.firstVisibleRow, 4);
  EXPECT_EQ(Edit.portal.firstVisibleRow + PortalVisibleRows() - 1, 7);
  Rect row;
  PortalRowRect(&row);
  EXPECT_EQ(row.bottom, Edit.portal.content.bottom);
  // Row 2 then scrolls back to be the first; a visible row moves nothing.
  Edit.portal.currentRow = 2;
  ScrollPortalToActiveRow();
  EXPECT_EQ(Edit.portal.scrollValue, 20);
  EXPECT_EQ(Edit.portal.firstVisibleRow, 2);
  Edit.portal.currentRow = 4;
  ScrollPortalToActiveRow();
  EXPECT_EQ(Edit.portal.scrollValue, 20);
  // A row beyond the related records leaves the portal.
  SetUpPortalRow(3, &portal_, 11, 10, 0);
  EXPECT_EQ(Edit.portal.objectIndex, -1);
  EXPECT_EQ(Edit.portal.currentRow, 0);
}

TEST_F(PortalRows, ScrollingKeepsToTheRangeAndRecomputesTheRows) {
  SetUpRow(1);
  for (auto [delta, value, first, offset] :
       {std::tuple{30, 30, 2, -10}, {-100, 0, 1, 0}, {250, 100, 6, 0}, {-7, 93, 5, -13}}) {
    ScrollPortalBy(delta, 1);
    EXPECT_EQ(Edit.portal.scrollValue, value) << delta;
    EXPECT_EQ(Edit.portal.firstVisibleRow, first) << delta;
    EXPECT_EQ(Edit.portal.rowOffset, offset) << delta;
  }
}

// A portal's scroll with an active container: a playing movie is paused and its controller
// hidden first, then put under the moved field, shown and started again; an object active in
// place is told its new place. Nothing without an active container or when nothing moved.
TEST_F(PortalRows, AScrollHidesTheMovieControllerAndPutsItBack) {
  struct Case {
    const char* name;
    uint8_t activity;
    uint16_t flags;
    int32_t delta;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"playing movie", kEditContainer, kEditMovieLoaded | kEditMovieController | kEditMoviePlaying, 20,
       {"PauseContainerMovie", "ShowContainerMovieController 0", "PlaceContainerMovie 10 30",
        "ShowContainerMovieController 1", "StartContainerMovie"}},
      {"stopped movie", kEditContainer, kEditMovieLoaded | kEditMovieController, 20,
       {"ShowContainerMovieController 0", "PlaceContainerMovie 10 30", "ShowContainerMovieController 1"}},
      {"object in place", kEditContainer, kEditOleLoaded | kEditOleInPlace, 20, {"ZtOleUpdateIPObjectRects"}},
      {"a text field", kEditText, kEditMovieController | kEditMoviePlaying, 20, {}},
      {"nothing moved", kEditContainer, kEditMovieController | kEditMoviePlaying, -20, {}},
  };
  for (const Case& c : cases) {
    DropPortalScrollState();
    SetUpRow(1);
    fakes::ResetFieldInputFakes();
    EditActivity = c.activity;
    Edit.flags = c.flags;
    Edit.objectIndex = 0;
    Edit.object.portalIndex = 3;
    Edit.frame = {110, 30, 200, 50};
    ScrollPortalBy(c.delta, 1);
    EXPECT_EQ(fakes::FieldInputLog(), c.calls) << c.name;
  }
  EditActivity = kEditNone;
}

TEST_F(PortalRows, AnArrowScrollsTwelveAtOnceThenEverySixTicks) {
  SetUpRow(1);
  Hold(kPartDownArrow, 1);  // released at once
  EXPECT_EQ(Edit.portal.scrollValue, 12);
  Hold(kPartDownArrow, 13);  // steps at 0, 6 and 12 ticks
  EXPECT_EQ(Edit.portal.scrollValue, 12 + 36);
  Hold(kPartUpArrow, 6);  // at 0 only: the sixth tick is the release
  EXPECT_EQ(Edit.portal.scrollValue, 36);
  gFine = true;
  Hold(kPartDownArrow, 13);
  EXPECT_EQ(Edit.portal.scrollValue, 36 + 6);
  gFine = false;
  Hold(kPartDownArrow, 100);  // stops at the maximum
  EXPECT_EQ(Edit.portal.scrollValue, 100);
}

TEST_F(PortalRows, PagesStepEveryEightTicksUntilTheThumbReachesTheMouse) {
  SetUpRow(1, 100);  // maximum 20 x 99 - 80 = 1900
  ASSERT_EQ(Edit.portal.scrollMaximum, 1900);
  ScrollBarGeometry g;
  ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, 0, 1900, &g);
  gMouse = {int16_t(g.bar.left + 3), 90};
  gReleaseAt = gNow + 1000;
  int32_t steps = TrackPortalScrollBar(kPartPageDown, kPortalArrowStep, &kInput);
  ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, Edit.portal.scrollValue, 1900, &g);
  EXPECT_EQ(Edit.portal.scrollValue, 80 * steps);
  EXPECT_NE(ScrollBarPart(&g, gMouse), kPartPageDown);  // the thumb came to the mouse
  EXPECT_EQ(steps, 9);
}

// Clicks on the bar of the session's portal (4 rows of 20, 10 records: 100 pixels): the
// first visible row after arrows, pages and thumb drags, each let go at once.
TEST_F(PortalRows, ClicksOnTheBarMoveTheFirstRow) {
  SetUpRow(1);
  ASSERT_EQ(Edit.portal.scrollMaximum, 100);
  auto geometry = [] {
    ScrollBarGeometry g;
    ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, Edit.portal.scrollValue,
                             Edit.portal.scrollMaximum, &g);
    return g;
  };
  auto click = [](Point at) {
    gMouse = at;
    gReleaseAt = gNow + 1;
    return ClickPortalScrollBar(at, &kInput);
  };
  auto middle = [](const Rect& r) { return Point{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; };
  // Drags the thumb from its middle by dv and lets go dh to the side.
  auto drag = [&](int dv, int dh = 0) {
    const Point press = middle(geometry().thumb);
    gMouse = {int16_t(press.h + dh), int16_t(press.v + dv)};
    gReleaseAt = gNow + 3;
    return ClickPortalScrollBar(press, &kInput);
  };
  struct Step {
    const char* what;
    int32_t value, firstRow;
  };
  auto expect = [](const Step& s) {
    EXPECT_EQ(Edit.portal.scrollValue, s.value) << s.what;
    EXPECT_EQ(Edit.portal.firstVisibleRow, s.firstRow) << s.what;
  };
  EXPECT_TRUE(click(middle(geometry().downArrow)));
  expect({"down arrow", 12, 1});
  click(middle(geometry().downArrow));
  expect({"down arrow again", 24, 2});
  ScrollBarGeometry g = geometry();
  click(Point{int16_t(g.bar.left + 3), int16_t(g.track.bottom - 2)});
  expect({"page down, stopped at the maximum", 100, 6});
  g = geometry();
  click(Point{int16_t(g.bar.left + 3), int16_t(g.track.top + 2)});
  expect({"page up", 20, 2});
  click(middle(geometry().upArrow));
  expect({"up arrow", 8, 1});
  g = geometry();
  drag(g.track.bottom + 10 - middle(g.thumb).v);
  expect({"thumb past the track's bottom", 100, 6});
  g = geometry();
  drag(g.track.top - 10 - middle(g.thumb).v);
  expect({"thumb past the track's top", 0, 1});
  // Typed from the rule: ((top - resting top) x m + travel / 2) div travel.
  auto valueAt = [](const ScrollBarGeometry& at, int top) {
    return ((top - at.restingThumbTop) * 100 + at.travel / 2) / at.travel;
  };
  g = geometry();
  drag(20);
  const int32_t dragged = valueAt(g, g.thumb.top + 20);
  expect({"thumb down 20 pixels", dragged, dragged / 20 + 1});
  ASSERT_GT(dragged, 20);
  g = geometry();
  const int16_t fromMiddle = int16_t(middle(g.thumb).h - g.bar.left);
  drag(-20, -fromMiddle - 27);  // 27 left of the bar: past the 26 of the slop area
  expect({"let go outside the slop area", dragged, dragged / 20 + 1});
  drag(-10, int16_t(g.bar.right - g.bar.left) - fromMiddle + 25);  // 25 right of the bar
  const int32_t back = valueAt(g, g.thumb.top - 10);
  ASSERT_GT(back, 0);
  expect({"let go inside the slop area", back, back / 20 + 1});
  EXPECT_FALSE(click(Point{int16_t(g.bar.left - 1), int16_t(g.track.top + 2)}));
  Edit.portal.objectIndex = -1;
  EXPECT_FALSE(click(middle(geometry().downArrow))) << "no portal";
  EXPECT_EQ(Edit.portal.scrollValue, back);
}

// While the thumb is dragged its gray outline follows the mouse in XOR: each outline drawn
// is drawn again to take it away, it leaves the bar when the mouse leaves the slop area,
// and letting go there scrolls nothing.
std::vector<Point> gPath;
Boolean FollowPath(Point* where) {
  ++gNow;
  *where = gPath.front();
  if (gPath.size() > 1) gPath.erase(gPath.begin());
  return gPath.size() > 1;
}

TEST_F(PortalRows, TheThumbsOutlineFollowsTheMouseAndGoesAway) {
  SetUpRow(1);
  GrafPort port{};
  Rect bounds = {0, 0, 400, 200};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  GrafPtr was = CurrentPort;
  CurrentPort = &port;
  ScrollBarGeometry g;
  ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, 0, 100, &g);
  const Point press = {int16_t(g.thumb.left + 5), int16_t(g.thumb.top + 5)};
  gPath = {{press.h, int16_t(press.v + 10)}, {press.h, int16_t(press.v + 20)},
           {int16_t(press.h + 100), int16_t(press.v + 20)}, {int16_t(press.h + 100), int16_t(press.v + 20)}};
  tb::PortRecord().clear();
  const ScrollTrackInput path = {FollowPath, Ticks, Fine, nullptr};
  EXPECT_FALSE(TrackPortalThumb(press, &path));
  std::vector<std::string> frames;
  for (const std::string& line : tb::PortRecord())
    if (line.rfind("FrameRect", 0) == 0) frames.push_back(line);
  // At rest, 10 and 20 down: each drawn and taken away.
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 0; i + 1 < frames.size(); i += 2) EXPECT_EQ(frames[i], frames[i + 1]) << i;
  EXPECT_NE(frames[0], frames[2]);
  EXPECT_EQ(Edit.portal.scrollValue, 0);
  CurrentPort = was;
  ML_ClosePort(&port);
}

TEST_F(PortalRows, BarPartsAndThumb) {
  const Rect bar = {300, 49, 313, 131};  // 82 high
  ScrollBarGeometry g;
  ComputeScrollBarGeometry(&bar, 13, 0, 100, &g);
  EXPECT_EQ(g.upArrow.bottom, 62);
  EXPECT_EQ(g.downArrow.top, 118);
  EXPECT_EQ(g.track.top, 61);
  EXPECT_EQ(g.track.bottom, 119);
  EXPECT_TRUE(g.hasThumb);
  EXPECT_EQ(g.travel, 58 - 14);
  EXPECT_EQ(g.thumb.top, 62);
  EXPECT_EQ(g.thumb.left, 301);
  EXPECT_EQ(g.thumb.right, 312);
  struct Case {
    int16_t v;
    int16_t part;
  } cases[] = {{50, 20}, {61, 20}, {62, 129}, {74, 129}, {75, 23}, {117, 23}, {118, 21}, {130, 21}, {131, -1}};
  for (const Case& c : cases) EXPECT_EQ(ScrollBarPart(&g, Point{305, c.v}), c.part) << c.v;
  EXPECT_EQ(ScrollBarPart(&g, Point{299, 80}), kPartNone);
  // (travel x value + m / 2) div m - 1, at least 0.
  EXPECT_EQ(ThumbOffset(44, 0, 100), 0);
  EXPECT_EQ(ThumbOffset(44, 50, 100), 21);
  EXPECT_EQ(ThumbOffset(44, 100, 100), 43);
  EXPECT_EQ(ThumbOffset(44, 1, 100), 0);
  EXPECT_EQ(ThumbOffset(44, 5, 0), 0);
  ComputeScrollBarGeometry(&bar, 13, 50, 100, &g);
  EXPECT_EQ(g.thumb.top, 62 + 21);
  EXPECT_EQ(ScrollBarPart(&g, Point{305, 70}), kPartPageUp);
  // Dragging the thumb: the track's ends give 0 and the maximum, else the proportion.
  EXPECT_EQ(ValueForThumb(&g, 61, 100), 0);
  EXPECT_EQ(ValueForThumb(&g, 119 - 13, 100), 100);
  EXPECT_EQ(ValueForThumb(&g, 62 + 22, 100), 50);
  // Too short for a thumb: the track's middle divides the pages.
  const Rect shortBar = {0, 0, 13, 30};
  ComputeScrollBarGeometry(&shortBar, 13, 0, 100, &g);
  EXPECT_FALSE(g.hasThumb);
  EXPECT_EQ(ScrollBarPart(&g, Point{5, 14}), kPartPageUp);
  EXPECT_EQ(ScrollBarPart(&g, Point{5, 15}), kPartPageDown);
}

TEST_F(PortalRows, ARowSelectedIsActivitySixUntilTheSelectionEnds) {
  SetUpRow(2);
  SelectPortalRow(&file_, 9, 1);
  EXPECT_EQ(EditActivity, kEditPortalRow);
  EXPECT_EQ(Edit.objectIndex, -1);
  EXPECT_TRUE(Edit.portal.rowSelected);
  EXPECT_EQ(Edit.portal.firstVisibleRow + PortalVisibleRows() - 1, 9);
  EndPortalRowSelection();
  EXPECT_EQ(EditActivity, kEditNone);
  EXPECT_EQ(EditKind, kEditKindField);  // the partial reset keeps the owner
  EXPECT_EQ(EditOwner, &file_);
  SelectPortalRow(&file_, 11, 1);  // beyond the records
  EXPECT_EQ(EditActivity, kEditNone);
}


// The bar routine on the session portal's bar: a held arrow, and the bar drawn active and not.
TEST_F(PortalRows, TheBarRoutineTracksAHeldArrowAndDrawsTheBar) {
  SetUpRow(1);
  ScrollBarTrackInput = &kInput;
  ScrollBarGeometry g;
  ComputeScrollBarGeometry(&Edit.portal.scrollBar, 13, 0, 100, &g);
  gMouse = {int16_t(g.downArrow.left + 2), int16_t(g.downArrow.top + 2)};
  gReleaseAt = gNow + 13;  // steps at 0, 6 and 12 ticks
  EXPECT_EQ(DrawOrTrackScrollBar(kBarTrack, gMouse, Edit.portal.scrollValue, Edit.portal.scrollMaximum, 1, 0),
            kPartDownArrow);
  EXPECT_EQ(Edit.portal.scrollValue, 36);
  gFine = true;
  gMouse = {int16_t(g.upArrow.left + 2), int16_t(g.upArrow.top + 2)};
  gReleaseAt = gNow + 1;
  DrawOrTrackScrollBar(kBarTrack, gMouse, Edit.portal.scrollValue, Edit.portal.scrollMaximum, 1, 0);
  EXPECT_EQ(Edit.portal.scrollValue, 34);
  gFine = false;
  // Disabled, the bar is not tracked; outside it nothing is hit.
  gReleaseAt = gNow + 1;
  DrawOrTrackScrollBar(kBarTrack, gMouse, Edit.portal.scrollValue, Edit.portal.scrollMaximum, 0, 0);
  EXPECT_EQ(Edit.portal.scrollValue, 34);
  EXPECT_EQ(DrawOrTrackScrollBar(kBarTrack, Point{0, 0}, 34, 100, 1, 0), kPartNone);
  ScrollBarTrackInput = nullptr;

  GrafPort port{};
  Rect bounds = {0, 0, 400, 200};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  GrafPtr was = CurrentPort;
  CurrentPort = &port;
  auto drawn = [&](int32_t maximum, Boolean enabled) {
    tb::PortRecord().clear();
    DrawOrTrackScrollBar(kBarDraw, Point{0, 0}, 0, maximum, enabled, 0);
    std::vector<std::string> out;
    for (const std::string& line : tb::PortRecord())
      for (const char* what : {"FrameRect", "FillRect", "EraseRect"})
        if (line.find(what) != std::string::npos) {
          const std::string rest = line.substr(line.find(what));
          out.push_back(rest.substr(0, rest.find(" pen")).substr(0, rest.find(" pat")));
        }
    return out;
  };
  const std::string bar = "FrameRect " + std::to_string(g.bar.left) + " " + std::to_string(g.bar.top) + " " +
                          std::to_string(g.bar.right) + " " + std::to_string(g.bar.bottom);
  const std::vector<std::string> active = drawn(100, 1);
  EXPECT_EQ(std::count_if(active.begin(), active.end(), [](const std::string& l) { return l.rfind("FillRect", 0) == 0; }), 1)
      << "the track is filled gray";
  EXPECT_EQ(active.back(), bar) << "the whole bar is framed last";
  for (auto inactive : {drawn(0, 1), drawn(100, 0)}) {
    EXPECT_EQ(std::count_if(inactive.begin(), inactive.end(), [](const std::string& l) { return l.rfind("FillRect", 0) == 0; }), 0)
        << "an inactive track is white";
    EXPECT_EQ(inactive.back(), bar);
  }
  CurrentPort = was;
  ML_ClosePort(&port);
}


// A scroll farther than the visible rows draws them all anew; a shorter one moves their bits.
TEST_F(PortalRows, AScrollPastTheVisibleRowsRedrawsThemInsteadOfMovingTheirBits) {
  SetUpRow(1);
  GrafPort port{};
  Rect bounds = {0, 0, 400, 200};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  GrafPtr was = CurrentPort;
  CurrentPort = &port;
  auto moves = [](int32_t delta) {
    tb::PortRecord().clear();
    ScrollPortalBy(delta, 0);
    std::vector<std::string> out;
    for (const std::string& line : tb::PortRecord())
      for (const char* what : {"ScrollRect", "EraseRect"})
        if (line.find(what) != std::string::npos) {
          const std::string rest = line.substr(line.find(what));
          out.push_back(rest.substr(0, rest.find(" pen")));
        }
    return out;
  };
  EXPECT_EQ(moves(100), (std::vector<std::string>{"EraseRect 101 50 299 130"}));  // 100 > 80
  EXPECT_EQ(moves(-20), (std::vector<std::string>{"ScrollRect 101 50 299 130 by 0 20"}));
  EXPECT_EQ(moves(-80), (std::vector<std::string>{"ScrollRect 101 50 299 130 by 0 80"}));
  EXPECT_EQ(moves(-10), std::vector<std::string>{});  // already at the top
  CurrentPort = was;
  ML_ClosePort(&port);
}

}  // namespace
