// The graphic rulers over a Layout-mode window of a real local store: the ticks and numbers
// of each unit at each zoom, the tick lengths, the scale's origin per mode, the unit box,
// and the pointer and extent marks that follow the mouse and a drag on the scripted mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_areas.h"
#include "geometry_test_scene.h"
#include "layout_help_hit.h"
#include "layout_mode_areas.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "layout_mode_passes.h"
#include "layout_units.h"
#include "port_stack.h"
#include "ruler_marks.h"
#include "ruler_scale.h"
#include "rulers.h"
#include "selection_drag.h"
#include "tb_fixed.h"
#include "tb_mouse.h"
#include "tb_numbers.h"
#include "tb_port_log.h"
#include "tsquares.h"
#include "window_content.h"
#include "window_frame_state.h"

namespace {

class RulerTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    file->viewOptions = kViewGraphicRulers;
    file->secondaryPort = &port_;
    savedThickness_ = RulerThickness;
    savedLabels_ = LabelColumnWidth;
    RulerThickness = 18;
    LabelColumnWidth = 17;
    SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
    RulerPointerMark = Point{-1, -1};
    RulerExtentMarks = Rect{-1, -1, -1, -1};
  }
  void TearDown() override {
    SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
    RulerThickness = savedThickness_;
    LabelColumnWidth = savedLabels_;
    file->secondaryPort = nullptr;
    TrackingScene::TearDown();
  }
  RulerInfo Info(uint8_t flags = 6) {
    RulerInfo info;
    GetRulerInfo(file, flags, &info);
    return info;
  }
  static bool Recorded(const std::string& prefix) {
    const auto& r = tb::PortRecord();
    return std::any_of(r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  int16_t savedThickness_ = 0, savedLabels_ = 0;
};

struct TickCase {
  uint8_t unit;
  int16_t zoom;
  int16_t step;          // screen pixels per unit
  int16_t subdivisions;
  int32_t unitTwoAt;     // where unit 2 starts (origin 18)
  std::vector<int32_t> subdivisionsOfTwo;  // k = 1 .. subdivisions - 1
  std::vector<int32_t> numbers;            // the numbers of units 0, 1, 2
};

TEST_F(RulerTest, EachUnitAndZoomLaysOutItsTicksAndNumbers) {
  // Worked out from the rules by hand: inches 72 a unit (9 a tick), centimetres 72 / 2.54 in
  // 16.16 for the units and the rounded 28 for the ticks, pixels 100; the zoom scales the
  // step above 50 % and multiplies the numbers below 100 %.
  const TickCase cases[] = {
      {kUnitInches, 100, 72, 8, 18 + 144, {153, 144, 135, 126, 117, 108, 99}, {0, 1, 2}},
      {kUnitInches, 200, 144, 8, 18 + 288, {288, 270, 252, 234, 216, 198, 180}, {0, 1, 2}},
      // 54 / 8 does not divide: each tick lies k x 54 div 8 before the unit.
      {kUnitInches, 75, 54, 8, 18 + 108, {120, 113, 106, 99, 93, 86, 79}, {0, 1, 2}},
      {kUnitInches, 50, 72, 8, 18 + 144, {153, 144, 135, 126, 117, 108, 99}, {0, 2, 4}},
      {kUnitInches, 25, 72, 8, 18 + 144, {153, 144, 135, 126, 117, 108, 99}, {0, 4, 8}},
      // 2 x 28.3465 = 56.69 past the origin: 75; ticks by 7.
      {kUnitCentimetres, 100, 28, 4, 75, {68, 61, 54}, {0, 1, 2}},
      {kUnitCentimetres, 200, 57, 4, 131, {117, 103, 89}, {0, 1, 2}},
      {kUnitPixels, 100, 100, 10, 218, {208, 198, 188, 178, 168, 158, 148, 138, 128}, {0, 100, 200}},
      {kUnitPixels, 200, 200, 10, 418, {398, 378, 358, 338, 318, 298, 278, 258, 238}, {0, 100, 200}},
      {kUnitPixels, 50, 100, 10, 218, {208, 198, 188, 178, 168, 158, 148, 138, 128}, {0, 200, 400}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " at " << c.zoom << " %");
    file->zoom = c.zoom;
    SetMeasurementUnit(file, c.unit);
    const RulerInfo info = Info();
    EXPECT_EQ(info.stepH, c.step);
    EXPECT_EQ(info.stepV, c.step);
    EXPECT_EQ(info.subdivisions, c.subdivisions);
    std::vector<RulerTick> ticks;
    LayOutRulerTicks(info, 0, 0, 2, RulerVariant::kGraphic, &ticks);
    ASSERT_EQ(ticks.size(), size_t(3 * c.subdivisions));
    const RulerTick* two = &ticks[size_t(2 * c.subdivisions)];
    EXPECT_EQ(two->k, 0);
    EXPECT_EQ(two->position, c.unitTwoAt);
    EXPECT_EQ(two->length, 17);
    std::vector<int32_t> sub;
    for (int16_t k = 1; k < c.subdivisions; ++k) sub.push_back(two[k].position);
    EXPECT_EQ(sub, c.subdivisionsOfTwo);
    std::vector<int32_t> numbers;
    for (int32_t n = 0; n <= 2; ++n) numbers.push_back(RulerNumberValue(info, n));
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(RulerTest, CentimetreUnitsFollowTheExactStep) {
  SetMeasurementUnit(file, kUnitCentimetres);
  const RulerInfo info = Info();
  // 72 / 2.54 = 28.3465 pixels: ten centimetres end 283 pixels past the origin, not 280.
  EXPECT_NEAR(info.stepHFixed / 65536.0, 28.3465, 0.0005);
  EXPECT_EQ(RulerUnitPosition(info, 10, 0), 18 + 283);
  EXPECT_EQ(RulerUnitAt(info, 283, 0), 10);
  EXPECT_EQ(RulerUnitAt(info, 100, 0), 4);  // 3.53 rounds as the fixed-point division does
}

TEST_F(RulerTest, TickLengthsPerBand) {
  struct Case {
    RulerVariant variant;
    int16_t major, half, middle, minor;
  };
  SetMeasurementUnit(file, kUnitInches);
  const RulerInfo info = Info();
  for (const Case& c : {Case{RulerVariant::kGraphic, 17, 10, 8, 6},
                        Case{RulerVariant::kUnderTextRuler, 15, 10, 8, 6},
                        Case{RulerVariant::kTextScale, 9, 7, 6, 4}}) {
    SCOPED_TRACE(int(c.variant));
    EXPECT_EQ(RulerTickLength(info, 0, c.variant), c.major);
    EXPECT_EQ(RulerTickLength(info, 4, c.variant), c.half);
    EXPECT_EQ(RulerTickLength(info, 2, c.variant), c.middle);
    EXPECT_EQ(RulerTickLength(info, 6, c.variant), c.middle);
    for (int16_t k : {1, 3, 5, 7}) EXPECT_EQ(RulerTickLength(info, k, c.variant), c.minor);
  }
  // The half inch is the longest of the subdivisions.
  for (int16_t k = 1; k < 8; ++k)
    if (k != 4) EXPECT_LT(RulerTickLength(info, k, RulerVariant::kGraphic), RulerTickLength(info, 4, RulerVariant::kGraphic));
  // Centimetres: the middle of four; pixels: the fifth of ten.
  SetMeasurementUnit(file, kUnitCentimetres);
  EXPECT_EQ(RulerTickLength(Info(), 2, RulerVariant::kGraphic), 8);
  EXPECT_EQ(RulerTickLength(Info(), 1, RulerVariant::kGraphic), 6);
  SetMeasurementUnit(file, kUnitPixels);
  EXPECT_EQ(RulerTickLength(Info(), 5, RulerVariant::kGraphic), 8);
  EXPECT_EQ(RulerTickLength(Info(), 4, RulerVariant::kGraphic), 6);
}

TEST_F(RulerTest, TheScalesZeroIsThePapersEdge) {
  struct Case {
    const char* what;
    uint8_t mode;
    uint32_t view;
    uint16_t layoutFlags;
    uint8_t flags;
    int32_t originH, originV;
  };
  const Case cases[] = {
      {"graphic rulers", kLayoutMode, kViewGraphicRulers, 0, 6, 18, 18},
      {"and the label column", kLayoutMode, kViewGraphicRulers, kLayoutLabelColumn, 6, 35, 18},
      {"text ruler only", kLayoutMode, kViewTextRuler, 0, 3, 0, 28},
      {"both rulers", kLayoutMode, kViewGraphicRulers | kViewTextRuler, 0, 7, 18, 46},
      {"Browse's text ruler", kBrowseMode, 0, kLayoutTextRuler, 3, 0, 46},
      // Half-inch fixed margins, not shown: the layout's left edge reads 0.5 on the ruler.
      {"margins not shown", kLayoutMode, kViewGraphicRulers, kLayoutFixedMargins, 6, 18 - 36, 18 - 36},
      {"margins shown", kLayoutMode, kViewGraphicRulers | kViewPageMargins, kLayoutFixedMargins, 6, 18, 18},
      {"Browse always", kBrowseMode, kViewPageMargins, kLayoutFixedMargins | kLayoutTextRuler, 3, -36, 46 - 36},
  };
  LayoutHeader& header = LayoutStateOf(file)->header;
  header.margins = Rect{36, 36, 36, 36};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file->mode = c.mode;
    file->viewOptions = c.view;
    header.layoutFlags = c.layoutFlags;
    uint8_t shown = 0;
    RulersShown(file, &shown);
    EXPECT_EQ(shown, c.flags);
    const RulerInfo info = Info(c.flags);
    EXPECT_EQ(info.originH, Long2Fix(c.originH));
    EXPECT_EQ(info.originV, Long2Fix(c.originV));
  }
  file->mode = kLayoutMode;
  file->viewOptions = kViewGraphicRulers;
  header.layoutFlags = kLayoutFixedMargins;
  const RulerInfo info = Info();
  EXPECT_EQ(18 - Fix2Long(info.originH), 36);  // half of the 72-pixel inch
  file->mode = kPreviewMode;
  uint8_t shown = 1;
  RulersShown(file, &shown);
  EXPECT_EQ(shown, 0);
  header.layoutFlags = 0;
}

TEST_F(RulerTest, TheUnitBoxCyclesTheUnitOnAReleaseInside) {
  SetMeasurementUnit(file, kUnitInches);
  for (uint8_t want : {kUnitCentimetres, kUnitPixels, kUnitInches}) {
    CycleMeasurementUnit(file);
    EXPECT_EQ(MeasurementUnitOf(file), want);
  }
  struct Case {
    const char* what;
    uint8_t mode;
    Point press, release;
    uint8_t unit;
  };
  for (const Case& c : {Case{"inside", kLayoutMode, {5, 5}, {8, 9}, kUnitCentimetres},
                        Case{"let go outside", kLayoutMode, {5, 5}, {40, 5}, kUnitInches},
                        Case{"beside the box", kLayoutMode, {20, 5}, {20, 5}, kUnitInches},
                        Case{"in Browse", kBrowseMode, {5, 5}, {5, 5}, kUnitInches}}) {
    SCOPED_TRACE(c.what);
    SetMeasurementUnit(file, kUnitInches);
    file->mode = c.mode;
    const tb::MouseSample samples[] = {{c.press, 1, {}}, {c.release, 1, {}}, {c.release, 0, {}}};
    tb::ScriptMouse(samples, 3);
    TrackUnitBox(file, c.press);
    EXPECT_EQ(MeasurementUnitOf(file), c.unit);
    tb::ScriptMouse(nullptr, 0);
  }
}

TEST_F(RulerTest, ThePointerMarksFollowTheMouseOverTheLayoutOnly) {
  FocusFileWindow(file, 2);
  tb::PortRecord().clear();
  SetRulerPointerMarks(file, 6, Point{100, 200});
  EXPECT_EQ(RulerPointerMark.h, 100);
  EXPECT_EQ(RulerPointerMark.v, 200);
  // A grey XOR line down each band, 16 pixels long.
  EXPECT_TRUE(Recorded("LineTo 100 0 100 15 pen 1x1 mode 10"));
  EXPECT_TRUE(Recorded("LineTo 0 200 15 200 pen 1x1 mode 10"));
  // Only the coordinate that moved is drawn again.
  tb::PortRecord().clear();
  SetRulerPointerMarks(file, 6, Point{130, 200});
  EXPECT_TRUE(Recorded("LineTo 100 0 100 15"));
  EXPECT_TRUE(Recorded("LineTo 130 0 130 15"));
  EXPECT_FALSE(Recorded("LineTo 0 200"));
  // Over the ruler band itself both marks go.
  tb::PortRecord().clear();
  SetRulerPointerMarks(file, 6, Point{5, 200});
  EXPECT_EQ(RulerPointerMark.h, -1);
  EXPECT_EQ(RulerPointerMark.v, -1);
  EXPECT_TRUE(Recorded("LineTo 130 0 130 15"));
  EXPECT_TRUE(Recorded("LineTo 0 200 15 200"));
  // Outside Layout mode, or without the graphic rulers, nothing is marked.
  file->viewOptions = kViewTextRuler;
  const tb::MouseSample at = {{100, 100}, 1, {}};
  tb::ScriptMouse(&at, 1);
  ML_StillDown();
  UpdateRulerPointerMarks(file, Point{0, 0});
  EXPECT_EQ(RulerPointerMark.h, -1);
  file->viewOptions = kViewGraphicRulers;
  UpdateRulerPointerMarks(file, Point{0, 0});
  EXPECT_EQ(RulerPointerMark.h, 100);
  HideRulerPointerMarks(file);
  EXPECT_EQ(RulerPointerMark.h, -1);
}

TEST_F(RulerTest, ACursorChangeMovesTheCurrentWindowsMarks) {
  // The cursor stack calls this on every change once the rulers have started.
  CurrentFile = file;
  const tb::MouseSample over = {{120, 140}, 1, {}}, away = {{5, 140}, 1, {}};
  tb::ScriptMouse(&over, 1);
  ML_StillDown();
  RulerCursorChanged();
  EXPECT_EQ(RulerPointerMark.h, 120);
  EXPECT_EQ(RulerPointerMark.v, 140);
  tb::ScriptMouse(&away, 1);
  ML_StillDown();
  RulerCursorChanged();  // over the vertical band: the marks go
  EXPECT_EQ(RulerPointerMark.h, -1);
  EXPECT_EQ(RulerPointerMark.v, -1);
}

TEST_F(RulerTest, ADragMarksTheMovedExtentAndHidesItAtTheEnd) {
  LayoutObject o = ShapeObject(kRectangleObject, {0, 0, 50, 10});
  o.stateFlags = kObjectSelected;
  Lay({o});
  LayoutStateOf(file)->selectedCount = 1;
  FocusFileWindow(file, 4);
  tb::PortRecord().clear();
  // The press at (100, 100) of the layout focus, 30 right and 4 down, then let go.
  const tb::MouseSample samples[] = {{{100, 100}, 1, {}}, {{130, 104}, 1, {}}, {{130, 104}, 0, {}}};
  tb::ScriptMouse(samples, 3);
  Rect r = {0, 0, 50, 10};
  DragSelection({100, 100}, &r, kRectangleObject, nullptr, nullptr, 0, 1);
  EXPECT_EQ(r.left, 30);
  // The bands of the moved bounds, 18 right and down of the layout's zero: black XOR.
  EXPECT_TRUE(Recorded("PaintRect 48 0 98 17"));
  EXPECT_TRUE(Recorded("PaintRect 0 22 17 32"));
  // Gone at the end.
  EXPECT_EQ(RulerExtentMarks.left, -1);
  EXPECT_EQ(RulerExtentMarks.top, -1);
  EXPECT_EQ(RulerPointerMark.h, -1);
}

TEST_F(RulerTest, ExtentMarksAreClampedPastTheUnitBoxAndNormalised) {
  FocusFileWindow(file, 2);
  const tb::MouseSample at = {{300, 300}, 1, {}};
  tb::ScriptMouse(&at, 1);
  ML_StillDown();
  tb::PortRecord().clear();
  // Right to left and bottom to top, from left of the layout's edge.
  const Rect r = {60, 40, -10, 20};
  ShowRulerExtentMarks(file, &r);
  EXPECT_EQ(RulerExtentMarks.left, 8);
  EXPECT_EQ(RulerExtentMarks.right, 78);
  EXPECT_TRUE(Recorded("PaintRect 18 0 78 17"));
  EXPECT_TRUE(Recorded("PaintRect 0 38 17 58"));
  // At 200 % the rectangle is zoomed first.
  file->zoom = 200;
  const Rect s = {10, 10, 20, 20};
  tb::PortRecord().clear();
  ShowRulerExtentMarks(file, &s);
  EXPECT_EQ(RulerExtentMarks.left, 38);
  EXPECT_EQ(RulerExtentMarks.right, 58);
  HideRulerExtentMarks(file);
  EXPECT_EQ(RulerExtentMarks.right, -1);
  EXPECT_TRUE(Recorded("PaintRect 38 0 58 17"));  // painted off
}

TEST_F(RulerTest, TSquaresAreDrawnAtTheirZoomedPlaceAndCentredWhenShown) {
  file->viewOptions |= kViewTSquares;
  WindowStateOf(file)->tSquare = Point{100, 50};
  struct Case {
    int16_t zoom;
    Point drawn;
  };
  for (const Case& c : {Case{100, {100, 50}}, Case{200, {201, 101}}, Case{400, {402, 202}}, Case{50, {50, 25}}}) {
    file->zoom = c.zoom;
    const Point p = TSquareDrawnPoint(file);
    EXPECT_EQ(p.h, c.drawn.h) << c.zoom;
    EXPECT_EQ(p.v, c.drawn.v) << c.zoom;
  }
  file->zoom = 100;
  file->scrollPosition = Point{40, 60};
  PlaceTSquares(file, 1);
  // The middle of the 800 x 600 view, scrolled.
  EXPECT_EQ(WindowStateOf(file)->tSquare.h, 440);
  EXPECT_EQ(WindowStateOf(file)->tSquare.v, 360);
  PlaceTSquares(file, 0);
  EXPECT_EQ(WindowStateOf(file)->tSquare.h, 440);
  file->scrollPosition = Point{0, 0};
}

TEST_F(RulerTest, AT_SquareIsDraggedWithThePointerToolAlongItsAxis) {
  file->viewOptions |= kViewTSquares;
  ContentStateOf(file)->layoutAreaRect = Rect{18, 18, 800, 600};
  ResetFrameState(file);
  struct Case {
    const char* what;
    int16_t tool;
    Point press, release;
    Boolean handled;
    Point after;
  };
  const Case cases[] = {
      {"the vertical line to the right", 1, {100, 200}, {140, 210}, 1, {140, 50}},
      {"a pixel beside the line: it ends under the pointer", 1, {101, 300}, {121, 300}, 1, {121, 50}},
      {"the horizontal line down", 1, {300, 50}, {300, 80}, 1, {100, 80}},
      {"dropped far beyond the left edge", 1, {100, 200}, {-60, 200}, 1, {100, 50}},
      {"away from both lines", 1, {200, 200}, {240, 200}, 0, {100, 50}},
      {"another tool", 2, {100, 200}, {140, 200}, 0, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowStateOf(file)->tSquare = Point{100, 50};
    FrameStateOf(file)->tool = c.tool;
    const Point mid = {int16_t((c.press.h + c.release.h) / 2), int16_t((c.press.v + c.release.v) / 2)};
    const tb::MouseSample samples[] = {{c.press, 1, {}}, {mid, 1, {}}, {c.release, 1, {}}, {c.release, 0, {}}};
    tb::ScriptMouse(samples, 4);
    ML_StillDown();
    FocusFileWindow(file, 4);
    EXPECT_EQ(TrackTSquare(c.press), c.handled);
    EXPECT_EQ(WindowStateOf(file)->tSquare.h, c.after.h);
    EXPECT_EQ(WindowStateOf(file)->tSquare.v, c.after.v);
    tb::ScriptMouse(nullptr, 0);
  }
  // Hidden T-squares take no press.
  file->viewOptions &= ~kViewTSquares;
  FrameStateOf(file)->tool = 1;
  EXPECT_FALSE(TrackTSquare(Point{100, 200}));
}

TEST_F(RulerTest, RulerLinesFallOnTheRulersUnits) {
  // Half-inch fixed margins not shown: the paper's inch n lies 72 n - 36 into the layout.
  LayoutHeader& header = LayoutStateOf(file)->header;
  header.layoutFlags = kLayoutFixedMargins;
  header.margins = Rect{36, 36, 36, 36};
  file->viewOptions = kViewGraphicRulers | kViewRulerLines;
  SetMeasurementUnit(file, kUnitInches);
  tb::PortRecord().clear();
  DrawRulerLines(file);
  for (int x : {36, 108, 180, 252, 612, 756})
    EXPECT_TRUE(Recorded("LineTo " + std::to_string(x) + " 0 " + std::to_string(x) + " 497 pen 1x1 mode 9"))
        << x;
  for (int y : {36, 108, 396, 468})
    EXPECT_TRUE(Recorded("LineTo 0 " + std::to_string(y) + " 798 " + std::to_string(y) + " pen 1x1 mode 9"))
        << y;
  EXPECT_FALSE(Recorded("LineTo 0 540"));  // below the 500-unit layout
  EXPECT_FALSE(Recorded("LineTo 828 0"));   // right of the ruler area
  // Margins shown: the same paper positions, cut at the 540-unit printable width of a letter
  // page less the margins beyond its 18-unit border.
  WindowContentState* content = ContentStateOf(file);
  content->pageRect = Rect{0, 0, 576, 756};
  content->paperRect = Rect{-18, -18, 594, 774};
  file->viewOptions |= kViewPageMargins;
  tb::PortRecord().clear();
  DrawRulerLines(file);
  EXPECT_TRUE(Recorded("LineTo 36 0 36 497"));
  EXPECT_TRUE(Recorded("LineTo 468 0 468 497"));
  EXPECT_FALSE(Recorded("LineTo 540 0"));
  EXPECT_TRUE(Recorded("LineTo 0 36 538 36"));
  content->pageRect = content->paperRect = Rect{0, 0, 0, 0};
  header.layoutFlags = 0;
}

TEST_F(RulerTest, TheHelpUnderTheMouseNamesTheBands) {
  struct Case {
    Point at;
    uint32_t view;
    Boolean hit;
    int16_t kind;
    Rect rect;
  };
  const Case cases[] = {
      {{5, 5}, kViewGraphicRulers, 1, 2, {0, 0, 18, 18}},        // the unit box
      {{200, 5}, kViewGraphicRulers, 1, 2, {0, 0, 800, 18}},     // the horizontal band
      {{5, 200}, kViewGraphicRulers, 1, 2, {0, 0, 18, 600}},     // the vertical band
      {{200, 200}, kViewGraphicRulers, 0, 0, {0, 0, 0, 0}},      // the layout
      {{200, 5}, 0, 0, 0, {0, 0, 0, 0}},                          // no rulers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.h << ", " << c.at.v);
    file->viewOptions = c.view;
    int16_t topic = 0, kind = -1;
    Rect rect = {0, 0, 0, 0};
    Point local = {0, 0};
    EXPECT_EQ(RulerHelpHit(file, c.at, &topic, &kind, &rect, &local), c.hit);
    EXPECT_EQ(topic, 174);
    EXPECT_EQ(kind, c.kind);
    if (c.hit) {
      EXPECT_EQ(rect.left, c.rect.left);
      EXPECT_EQ(rect.top, c.rect.top);
      EXPECT_EQ(rect.right, c.rect.right);
      EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
  }
  // A layout the user may not see has no help of its own there.
  file->viewOptions = kViewGraphicRulers;
  file->stateFlags = kLayoutHidden;
  int16_t topic = 0, kind = 0;
  Rect rect;
  Point local;
  EXPECT_FALSE(RulerHelpHit(file, Point{5, 5}, &topic, &kind, &rect, &local));
  file->stateFlags = 0;
}

// Inside the layout the help pointer names a part's label (a vertical one with its six
// extra pixels) before the T-squares' four-pixel strips.
TEST_F(RulerTest, TheLayoutsHelpNamesLabelsAndTSquares) {
  file->viewOptions = kViewTSquares;
  WindowStateOf(file)->tSquare = Point{100, 50};
  PartList* list = PartListOf(file);
  PartAt(list, 0)->labelRect = Rect{20, 200, 60, 214};
  list->labelsStale = 0;
  ContentStateOf(file)->layoutAreaRect = Rect{0, 0, 800, 600};
  const Rect view{0, 0, 800, 600};
  struct Case {
    const char* what;
    Point at;
    bool verticalLabels;
    int16_t kind;
    Rect rect;
  };
  const Case cases[] = {
      {"on the label", {30, 205}, false, kHelpPartLabel, {20, 200, 60, 214}},
      {"past a horizontal label", {63, 205}, false, 0, {}},
      {"past a vertical label by less than six", {63, 205}, true, kHelpPartLabel, {20, 200, 60, 214}},
      {"on the vertical line", {101, 300}, false, kHelpTSquare, {99, view.top, 103, view.bottom}},
      {"one before the vertical line", {99, 300}, false, kHelpTSquare, {99, view.top, 103, view.bottom}},
      {"on the horizontal line", {400, 52}, false, kHelpTSquare, {view.left, 49, view.right, 53}},
      {"in the open layout", {300, 300}, false, 0, {}},
  };
  for (const Case& c : cases) {
    LayoutStateOf(file)->header.layoutFlags = c.verticalLabels ? kLayoutLabelColumn : 0;
    int16_t id = 0, kind = -1;
    Rect rect{1, 1, 1, 1};
    Point where{};
    EXPECT_EQ(HelpHitTestLayout(file, c.at, &id, &kind, &rect, &where), c.kind != 0) << c.what;
    EXPECT_EQ(id, 174) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    EXPECT_TRUE(rect.left == c.rect.left && rect.top == c.rect.top && rect.right == c.rect.right &&
                rect.bottom == c.rect.bottom)
        << c.what << ": " << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
  }
  // Without T-squares their strips are open layout.
  LayoutStateOf(file)->header.layoutFlags = 0;
  file->viewOptions = 0;
  int16_t id = 0, kind = 0;
  Rect rect;
  Point where;
  EXPECT_FALSE(HelpHitTestLayout(file, Point{101, 300}, &id, &kind, &rect, &where));
}

}  // namespace
