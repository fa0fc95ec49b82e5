// A window's content painted on the recording port: the mode's passes in their order, the
// "Access Denied" box instead of anything else, the margins, frame and grey outside of the
// Layout-mode and Preview background, and the content-invalid byte that makes a second
// invalidation free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "colors.h"
#include "content_areas.h"
#include "content_view.h"
#include "document_tables.h"
#include "fake_catalog.h"
#include "fakes.h"
#include "file_record.h"
#include "layout_fakes.h"
#include "layout_mode_areas.h"
#include "layout_units.h"
#include "object_geometry.h"
#include "layout_parts.h"
#include "tb_memory.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "tb_desktop.h"
#include "tb_port_log.h"
#include "tb_window_record.h"
#include "test_library.h"
#include "window_content.h"

namespace {

using Lines = std::vector<std::string>;

// Paints without a real window and reads the result from two logs. Toolbox drawing on the port
// goes to tb::PortRecord(), searched by Count and IndexOf; the faked passes write to fakes::Log(),
// searched by Calls.
class WindowContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    fakes::ResetLayoutFakes();
    file_ = FileRecord{};
    window_ = WindowRecord{};
    window_.kind = kWindowKindDocument;
    Rect bounds = {0, 0, 600, 400};
    ASSERT_TRUE(ML_OpenPort(&window_.port, nullptr, kScreenPortKind, &bounds));
    file_.window = &window_;
    file_.mainFile = 1;
    file_.zoom = 100;
    // The file and its window point at each other, so either can be reached from the other.
    window_.refCon = reinterpret_cast<intptr_t>(&file_);
    for (uint8_t mode : {kBrowseMode, kLayoutMode, kPreviewMode})
      SetModeAreaRoutines(mode, LayoutContentRect, LayoutContentExtent);
    // These rectangles are written left, top, right, bottom: the content is 585 - 70 = 515 wide
    // and 385 high.
    ContentViewOf(&file_)->contentRect = {70, 0, 585, 385};
    WindowContentState* content = ContentStateOf(&file_);
    content->layoutAreaRect = {70, 0, 585, 385};
    // The origin is the corner of the printable page, so the paper starts at -18, -18. It measures
    // 612 x 792, which leaves 576 x 756 inside margins of 18.
    content->paperRect = {-18, -18, 594, 774};
    content->pageRect = {0, 0, 576, 756};
    InitLayoutHeader(&LayoutStateOf(&file_)->header);
    LayoutStateOf(&file_)->layoutSlot = 0;  // as though loaded: nothing is switched
    ColorDisplayFlag = true;
    // Drops whatever the setup recorded, so the counts in a test start from nothing.
    tb::PortRecord().clear();
  }
  void TearDown() override {
    // The area routines are registered per mode and not per file, so they are taken out again
    // here; the file's own state is forgotten below, before file_ goes away with the fixture.
    for (uint8_t mode : {kBrowseMode, kLayoutMode, kPreviewMode})
      SetModeAreaRoutines(mode, nullptr, nullptr);
    ForgetContentView(&file_);
    ForgetLayoutState(&file_);
    ML_ClosePort(&window_.port);
    CurrentFile = nullptr;
    CurrentPort = nullptr;
  }
  // Matches the start of a line, so "FrameRect" counts every frame whatever its rectangle, while a
  // longer start pins down the coordinates or the pen.
  static int Count(const std::string& start) {
    const Lines& r = tb::PortRecord();
    return int(std::count_if(r.begin(), r.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  // Gives the first matching line, or -1 if there is none. Comparing two results shows which was
  // drawn first, but -1 counts as earlier than everything, so the lower one needs its own check.
  static int IndexOf(const std::string& start) {
    const Lines& r = tb::PortRecord();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].rfind(start, 0) == 0) return int(i);
    return -1;
  }
  static Lines Calls(const std::string& prefix) {
    Lines out;
    for (const std::string& l : fakes::Log())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  FileRecord file_{};
  WindowRecord window_{};
};

TEST_F(WindowContentTest, LayoutModeDrawsItsLayersInTheirOrder) {
  file_.mode = kLayoutMode;
  // All three options are on, so each optional layer has to appear in its place among the parts
  // and objects. The selection comes last and so lies over everything else.
  file_.viewOptions = kViewGraphicRulers | kViewRulerLines | kViewTSquares;
  DrawWindowContent(&file_);
  Lines drawn;
  for (const std::string& l : fakes::Log())
    if (l.rfind("Draw", 0) == 0) drawn.push_back(l);
  EXPECT_EQ(drawn, (Lines{"DrawRulers 6", "DrawPartsPass first", "DrawRulerLines",
                          "DrawLayoutObjectsPass full", "DrawPartsPass second", "DrawTSquares",
                          "DrawLayoutObjectsPass selection"}));
  // The flag must not stay set once painting is over.
  EXPECT_FALSE(DrawingWindowContent);
}

// The argument of DrawRulers is made of bits: 6 for the graphic rulers and 3 for the text ruler
// share one bit, so both together give 6 | 3 = 7. With neither option there is no call at all.
TEST_F(WindowContentTest, TheRulerFlagsFollowTheViewOptions) {
  struct Case {
    uint32_t view;
    Lines rulers;
  };
  for (const Case& c : {Case{0, {}}, Case{kViewGraphicRulers, {"DrawRulers 6"}},
                        Case{kViewTextRuler, {"DrawRulers 3"}},
                        Case{kViewGraphicRulers | kViewTextRuler, {"DrawRulers 7"}}}) {
    fakes::Log().clear();
    file_.mode = kLayoutMode;
    file_.viewOptions = c.view;
    DrawWindowContent(&file_);
    EXPECT_EQ(Calls("DrawRulers"), c.rulers) << c.view;
  }
}

TEST_F(WindowContentTest, PreviewDrawsItsPageAfterTheBackground) {
  file_.mode = kPreviewMode;
  // The page number in the logged call has to come from here; the frame counted below shows that
  // the background was painted as well.
  ContentStateOf(&file_)->previewPage = 3;
  DrawWindowContent(&file_);
  EXPECT_EQ(Calls("DrawPreviewPage"), (Lines{"DrawPreviewPage 3 draw"}));
  EXPECT_GE(Count("FrameRect"), 1);
}

TEST_F(WindowContentTest, AUserWhoMayNotSeeTheLayoutGetsOnlyTheAccessDeniedBox) {
  file_.mode = kLayoutMode;
  file_.stateFlags = kLayoutHidden;
  // Rulers are asked for on purpose: a hidden layout must not show even those.
  file_.viewOptions = kViewGraphicRulers;
  DrawWindowContent(&file_);
  EXPECT_TRUE(Calls("Draw").empty());
  EXPECT_EQ(Count("FillRect 70 0 585 385"), 1);
  EXPECT_EQ(Count("DrawString \"Access Denied\" at 100 111"), 1);
  EXPECT_EQ(Count("TextFace 1"), 1);
  // The face goes back to plain after the text, so the bold does not leak into later drawing on
  // the port.
  EXPECT_GT(IndexOf("TextFace 0"), IndexOf("DrawString"));
  EXPECT_FALSE(DrawingWindowContent);
}

TEST_F(WindowContentTest, NothingIsDrawnOutsideThePortsVisibleRegion) {
  file_.mode = kLayoutMode;
  // Wholly beyond the port's 600 x 400 bounds, so the content and the visible region have nothing
  // in common.
  ContentViewOf(&file_)->contentRect = {700, 500, 900, 600};
  DrawWindowContent(&file_);
  EXPECT_TRUE(Calls("Draw").empty());
}

// At 50 % the 612 x 792 paper is 306 x 396 pixels with margins of 9; the focused layout area
// is 515 x 385 pixels.
TEST_F(WindowContentTest, PreviewMarginsAreLightGreyInsideAClosedFrame) {
  file_.mode = kPreviewMode;
  file_.zoom = 50;
  // The printable page is halved to 288 x 378 and runs from 9, 9 to 297, 387; grown by one pixel
  // on each side it becomes the 8 8 298 388 framed below.
  DrawLayoutBackground(&file_);
  const int light = IndexOf("ForeColor EEEE EEEE EEEE");
  ASSERT_GE(light, 0);
  // The very next line is checked, which ties the light grey to this fill. The assertion above
  // keeps an index of -1 from being used here.
  EXPECT_EQ(tb::PortRecord()[size_t(light) + 1], "PaintRgn 0 0 306 396 pen 1x1 mode 8 pat FFFFFFFFFFFFFFFF");
  // The printable area grown by one pixel, framed in the grey pattern.
  EXPECT_EQ(Count("FrameRect 8 8 298 388 pen 1x1 mode 8 pat AA55AA55AA55AA55"), 1);
  // Right of the page the layout area is mid grey; below it there is none left.
  EXPECT_EQ(Count("PaintRect 306 0 515 385"), 1);
  // One fill is enough: the page reaches down to 396, past the area's bottom at 385, so only the
  // strip to the right is left to paint.
  EXPECT_EQ(Count("ForeColor 8888 8888 8888"), 1);
}

TEST_F(WindowContentTest, LayoutModeLeavesThePageFrameOpenAtTheBottom) {
  file_.mode = kLayoutMode;
  file_.zoom = 50;
  file_.viewOptions = kViewPageMargins;
  PartList* parts = PartListOf(&file_);
  // The list needs room for as many records as count says. A single body 100 points high is 50
  // pixels at this zoom, covering rows 9 to 58, which is where the side lines end.
  parts->parts = NewHandleClear(Size(sizeof(LayoutPart)));
  parts->count = 1;
  InitPartRecord(PartAt(parts, 0));
  PartAt(parts, 0)->partType = kPartBody;
  PartAt(parts, 0)->partHeight = 100;
  PartAt(parts, 0)->objectListSlot = -1;
  tb::PortRecord().clear();
  DrawLayoutBackground(&file_);
  DisposeLayoutParts(&file_);
  EXPECT_EQ(Count("FrameRect"), 0);
  // The layout area ends below its 100-point body: up the left side, along the top, down the
  // right side, nothing along the bottom.
  const int up = IndexOf("LineTo 8 58 8 8 "), along = IndexOf("LineTo 8 8 297 8 "),
            down = IndexOf("LineTo 297 8 297 58 ");
  // Since a missing line gives -1, finding the first side here lets the next two checks prove both
  // that the other lines exist and that they follow in order.
  EXPECT_GE(up, 0);
  EXPECT_GT(along, up);
  EXPECT_GT(down, along);
  // This would be the line that closes the frame along the bottom.
  EXPECT_EQ(Count("LineTo 297 58 8 58"), 0);
  EXPECT_EQ(Count("ForeColor EEEE EEEE EEEE"), 1);
}

TEST_F(WindowContentTest, OutsideIsLightGreyWhereTheWindowFrameIsMidGrey) {
  Rect r = {0, 0, 10, 10};
  // FillOutsideArea is given no port, so it draws on the current one.
  CurrentPort = &window_.port;
  FillOutsideArea(&r);
  EXPECT_EQ(Count("ForeColor 8888 8888 8888"), 1);
  // Without colour the area is filled with a pattern and the foreground colour is not touched. The
  // next SetUp turns the flag on again.
  ColorDisplayFlag = false;
  tb::PortRecord().clear();
  FillOutsideArea(&r);
  EXPECT_EQ(Count("FillRect 0 0 10 10"), 1);
  EXPECT_EQ(Count("ForeColor"), 0);
}

TEST_F(WindowContentTest, OnlyTheFirstInvalidationAfterAPaintCounts) {
  file_.mode = kBrowseMode;
  ContentView* view = ContentViewOf(&file_);
  // Set beforehand so that the invalidation can be seen to clear it.
  view->redrawFlags = kRedrawMarksCarried;
  InvalidateWindowContent(&file_);
  EXPECT_EQ(view->contentPending, 1);
  EXPECT_EQ(view->redrawFlags & kRedrawMarksCarried, 0);
  // The paint erases the content once and clears the byte: the next invalidation counts.
  tb::PortRecord().clear();
  DrawWindowContent(&file_);
  EXPECT_EQ(view->contentPending, 0);
  EXPECT_EQ(Count("EraseRect 70 0 585 385"), 1);
  tb::PortRecord().clear();
  // Nothing was invalidated since the last paint, so this one draws without erasing.
  DrawWindowContent(&file_);
  EXPECT_EQ(Count("EraseRect 70 0 585 385"), 0);  // With list view the erased area takes in the margin bar, 3 pixels left of the content.
  LayoutStateOf(&file_)->header.layoutFlags = kLayoutListView;
  InvalidateWindowContent(&file_);
  // Cleared after the invalidation, so that only the paint's own erase is counted.
  tb::PortRecord().clear();
  DrawWindowContent(&file_);
  EXPECT_EQ(Count("EraseRect 67 0 585 385"), 1);
}

TEST_F(WindowContentTest, ThePageRectangleTakesTheMarginsInPreviewAndTheLabelColumnInLayoutMode) {
  // GetLayoutPageRect takes no file and works on the current one.
  CurrentFile = &file_;
  LabelColumnWidth = 20;
  LayoutStateOf(&file_)->header.layoutFlags = kLayoutLabelColumn;
  struct Case {
    uint8_t mode;
    Boolean paper;
    Rect page;
  };
  // Browse mode gives the page as it is. Layout mode moves it right by the 20-pixel label column,
  // 576 + 20 = 596; asked for the paper, it gives the full 612 x 792 from the same corner, so 612
  // + 20 = 632. Preview ignores the column and moves the page by its margins of 18 instead.
  for (const Case& c : {Case{kBrowseMode, 0, {0, 0, 576, 756}},
                        Case{kLayoutMode, 0, {20, 0, 596, 756}},
                        Case{kLayoutMode, 1, {20, 0, 632, 792}},
                        Case{kPreviewMode, 0, {18, 18, 594, 774}}}) {
    file_.mode = c.mode;
    Rect r;
    GetLayoutPageRect(c.paper, &r);
    EXPECT_EQ(r.left, c.page.left) << int(c.mode);
    EXPECT_EQ(r.top, c.page.top) << int(c.mode);
    EXPECT_EQ(r.right, c.page.right) << int(c.mode);
    EXPECT_EQ(r.bottom, c.page.bottom) << int(c.mode);
  }
}

TEST_F(WindowContentTest, StartUpPlacesTheSizePaletteAtTheFramesCorner) {
  // The sizes are worked out by InitLayoutModeState, so the resolution has to be set before it is
  // called.
  SetScreenDpiForHost(120);
  InitLayoutModeState();
  EXPECT_EQ(RulerThickness, 20);
  EXPECT_EQ(HandleSize, 6);
  EXPECT_EQ(HalfHandle, 3);
  // The fake frame is (0, 0, 800, 600) with an 18-pixel caption.
  EXPECT_EQ(SizePaletteRect.left, 686);
  EXPECT_EQ(SizePaletteRect.top, 600 - 129 - 18);
  // The right and bottom edges lie 15 pixels inside the frame: 800 - 15 = 785 and 600 - 15 = 585.
  EXPECT_EQ(SizePaletteRect.right, 785);
  EXPECT_EQ(SizePaletteRect.bottom, 585);
  EXPECT_EQ(TabOrderDialogPosition.h, 570);
  EXPECT_EQ(TabOrderDialogPosition.v, 430);
  EXPECT_GT(LabelColumnWidth, 5);
  // The second round checks that the sizes are worked out afresh, and it leaves the shared values
  // at 96 dpi for tests that follow.
  SetScreenDpiForHost(96);
  InitLayoutModeState();
  EXPECT_EQ(RulerThickness, 18);
  EXPECT_EQ(HandleSize, 4);
  EXPECT_EQ(HalfHandle, 2);
}

}  // namespace

namespace {

TEST_F(WindowContentTest, APartIsNamedByItsTypeAndASubSummaryByItsBreakField) {
  fakes::ResetCatalog();
  fakes::AddField(&file_, "Region", std::string("\x02\x01\x01", 3), 1, 1);
  PartList* parts = PartListOf(&file_);
  parts->parts = NewHandleClear(Size(3 * sizeof(LayoutPart)));
  parts->count = 3;
  const uint8_t types[3] = {kPartBody, kPartLeadingSubSummary, kPartTrailingSubSummary};
  for (int16_t i = 0; i < 3; ++i) {
    InitPartRecord(PartAt(parts, i));
    PartAt(parts, i)->partType = types[i];
    PartAt(parts, i)->objectListSlot = -1;
  }
  // The break field holds its length, 3, in front of the same bytes that "Region" was added under.
  // The trailing part gets no break field, so its name keeps an empty place between two spaces.
  std::memcpy(PartAt(parts, 1)->breakField, "\x03\x02\x01\x01", 4);
  struct Case {
    int16_t index;
    std::string name;
  };
  // Indexes 3 and -1 lie just outside the three parts and must give an empty name.
  for (const Case& c : {Case{0, "Body"}, Case{1, "Sub-summary by Region (Leading)"},
                        Case{2, "Sub-summary by  (Trailing)"}, Case{3, ""}, Case{-1, ""}}) {
    Str255 name;
    GetPartName(&file_, c.index, name);
    // The name is a Pascal string: the length is in byte 0 and the characters start at byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.name) << c.index;
  }
  // TearDown does not dispose of the parts, so a test that makes them has to do it.
  DisposeLayoutParts(&file_);
  fakes::ResetCatalog();
}

}  // namespace

namespace {

TEST_F(WindowContentTest, UnitsConvertByTheAxissResolutionAndTooLargeASizeIsInvalid) {
  // The two axes differ so that using the wrong one would show: an inch is 72 units across but 144
  // down.
  ContentStateOf(&file_)->horizontalResolution = 72;
  ContentStateOf(&file_)->verticalResolution = 144;
  const Fixed one = 0x10000;
  struct Case {
    Fixed value;
    uint8_t unit;
    Boolean vertical;
    Fixed units;  // the value as layout units
  };
  for (const Case& c : {Case{one, kUnitInches, 0, 72 * one}, Case{one, kUnitInches, 1, 144 * one},
                        Case{one / 2, kUnitPixels, 0, one / 2},
                        Case{int32_t(2.54 * one), kUnitCentimetres, 0, 72 * one}}) {
    const Fixed units = UnitToPixels(&file_, c.value, c.unit, c.vertical);
    // Fixed values are rounded to 1/65536, and 2.54 cannot be held exactly, so the results may be
    // off by a few of those steps, both here and on the way back.
    EXPECT_NEAR(units, c.units, 8) << int(c.unit) << " " << int(c.vertical);
    EXPECT_NEAR(PixelsToUnit(&file_, units, c.unit, c.vertical), c.value, 8) << int(c.unit);
  }
  // 500 inches are 36000 units: no such size.
  EXPECT_EQ(UnitToPixels(&file_, 500 * one, kUnitInches, 0), -one);
  // 455 * 72 = 32760 still fits below 32768, where the whole part of a Fixed ends, so it is
  // converted; the 36000 above does not fit and is answered with -1.
  EXPECT_EQ(UnitToPixels(&file_, 455 * one, kUnitInches, 0), 32760 * one);
}

}  // namespace
