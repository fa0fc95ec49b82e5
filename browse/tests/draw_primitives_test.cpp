// Pens and shapes on the recording port.
#include <gtest/gtest.h>

#include <algorithm>

#include "colors.h"
#include "document_tables.h"
#include "draw_primitives.h"
#include "field_geometry.h"
#include "renderer_state.h"
#include "slide_lists.h"
#include "tb_port_log.h"

namespace {

// Runs the pen, shape and measuring routines against a port that records its calls, and judges
// them by that record, by the port's pen and clip, and by the values they return. The routines
// find their surroundings in the globals Renderer, CurrentFile and CurrentPort, so a test steers
// them by changing the fixture's file and port before the call. Each test starts with a cleared
// renderer, a screen port of 400 by 400 and a file in browse mode at 100 %.
class PrimitivesTest : public testing::Test {
 protected:
  void SetUp() override {
    Renderer = {};
    DrawCursor = nullptr;
    file = {};
    file.zoom = 100;
    file.mode = kBrowseMode;
    CurrentFile = &file;
    Rect bounds = {0, 0, 400, 400};
    ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port;
    ColorDisplayFlag = true;
    // Cleared last, so that nothing recorded during the set-up is counted by a test.
    tb::PortRecord().clear();
  }
  void TearDown() override {
    // An open pen comment has to end while the port is still open and current, so this comes
    // before ML_ClosePort.
    if (Renderer.penComment) EndObjectPen();
    ML_ClosePort(&port);
    CurrentPort = nullptr;
    CurrentFile = nullptr;
  }
  // Compares only the beginning of each recorded line, so the arguments behind the call's name do
  // not matter.
  static int Count(const std::string& start) {
    const auto& r = tb::PortRecord();
    return int(std::count_if(r.begin(), r.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  FileRecord file;
  GrafPort port;
};

// At 50 % and 25 % the result is one more than the whole part of the scaled width: 4 gives 2 + 1 =
// 3, and 1 gives 0 + 1, so a thin line does not vanish. Width 0 stays 0.
TEST_F(PrimitivesTest, ZoomedPenWidthByZoom) {
  struct Case {
    int16_t zoom, width, expected;
  } cases[] = {{100, 0, 0}, {100, 1, 1}, {100, 3, 3}, {200, 2, 4}, {75, 4, 3},
               {50, 1, 1},  {50, 2, 2},  {25, 1, 1},  {50, 4, 3}};
  for (const auto& c : cases) {
    file.zoom = c.zoom;
    EXPECT_EQ(ZoomedPenWidth(c.width), c.expected) << c.zoom << "% width " << c.width;
  }
}

TEST_F(PrimitivesTest, AHairlineOnAPrinterEmitsTheCommentOnceBeforeAndOnceAfter) {
  // The port's kind is changed before the pen is set, since the same hairline opens no comment on
  // a screen port.
  port.kind = kPrintingPortKind;
  SetObjectPen(-1, 2, {0, 0, 0, 0});
  Rect r = {10, 10, 50, 50};
  FrameShape(5, &r, 0, 0);
  EndObjectPen();
  EXPECT_EQ(Count("PicComment 182"), 2);
  EXPECT_EQ(Renderer.penComment, nullptr);
}

TEST_F(PrimitivesTest, AHairlineOnTheScreenOpensNoComment) {
  SetObjectPen(-1, 2, {0, 0, 0, 0});
  EXPECT_EQ(Renderer.penComment, nullptr);
  EndObjectPen();
}

// The width comes first and the pattern second. The last call shows that a pen of size 0 does not
// stick once a drawable one is set.
TEST_F(PrimitivesTest, NoPenForPattern1OrWidth0) {
  SetObjectPen(2, 1, {0, 0, 0, 0});
  EXPECT_EQ(port.penSize.h, 0);
  SetObjectPen(0, 2, {0, 0, 0, 0});
  EXPECT_EQ(port.penSize.v, 0);
  SetObjectPen(2, 2, {0, 0, 0, 0});
  EXPECT_EQ(port.penSize.h, 2);
}

// The step lies between 35 and 36 pixels on the smaller side. Zoom doubles the diameter but not
// that limit: at 200 % the side of 36 still gets the larger corner, 2 * 16.
TEST_F(PrimitivesTest, CornerDiameterBySmallerSide) {
  Rect big = {0, 0, 100, 36}, small = {0, 0, 100, 35};
  EXPECT_EQ(RoundRectCornerSize(&big), 16);
  EXPECT_EQ(RoundRectCornerSize(&small), 10);
  file.zoom = 200;
  EXPECT_EQ(RoundRectCornerSize(&big), 32);
}

TEST_F(PrimitivesTest, FrameAdjustmentBelowAndAboveActualSize) {
  file.zoom = 50;
  Rect empty = {10, 10, 10, 10};
  // Adjusts the rectangle in place; an empty one grows to a single pixel, so that a tiny object
  // still shows.
  AdjustFrameRectForZoom(&empty, false, 5);
  EXPECT_EQ(empty.right, 11);
  EXPECT_EQ(empty.bottom, 11);
  file.zoom = 400;
  Rect line = {10, 10, 50, 50};
  AdjustFrameRectForZoom(&line, false, 3);
  EXPECT_EQ(line.left, 12);  // half of the 4 pixels a unit is
  Rect hair = {10, 10, 50, 50};
  AdjustFrameRectForZoom(&hair, true, 5);
  EXPECT_EQ(hair.right, 48);  // 50 - 3 + 1
  EXPECT_EQ(hair.left, 11);
}

// The two rings of the 3-D effect are clipped to the halves of the rectangle along its mitred
// diagonals: together they cover it, and neither holds a pixel of the other.
TEST_F(PrimitivesTest, BevelHalvesSplitTheRectangle) {
  Rect r = {0, 0, 30, 12};
  for (int upper = 0; upper < 2; ++upper) {
    // Each pass starts from the whole port, so the clip of the first half cannot carry over into
    // the second.
    ML_ClipRect(&port, &port.portRect);
    ClipToUpperLeftBevel(&r, upper == 1);
    RgnHandle clip = ML_NewRgn();
    ML_GetClip(&port, clip);
    int covered = 0;
    for (int16_t y = 0; y < 12; ++y)
      for (int16_t x = 0; x < 30; ++x) {
        // A pixel belongs to the upper left half when its nearest left or top edge is no farther
        // than its nearest right or bottom edge. Ties go to the upper half: the corner 29,0 has
        // distance 0 to both.
        bool inUpper = std::min<int>(x, y) <= std::min<int>(29 - x, 11 - y);
        bool in = ML_PtInRgn({x, y}, clip);
        EXPECT_EQ(in, upper == 1 ? inUpper : !inUpper) << x << "," << y;
        covered += in;
      }
    EXPECT_GT(covered, 0);
    ML_DisposeRgn(clip);
  }
}

TEST_F(PrimitivesTest, TheEffectDrawsTwoRingsAndRestoresTheClip) {
  Rect r = {10, 10, 60, 40};
  RgnHandle before = ML_NewRgn(), after = ML_NewRgn();
  ML_GetClip(&port, before);
  Draw3DEffect(5, &r, 0, 1, 2, 2, {0x80, 0x80, 0x80, 0});
  ML_GetClip(&port, after);
  // The rings are drawn under narrowed clips; if the old one did not come back, later drawing
  // would be cut to half of this rectangle.
  EXPECT_TRUE(ML_EqualRgn(before, after));
  EXPECT_EQ(Count("FrameRect"), 2);
  ML_DisposeRgn(before);
  ML_DisposeRgn(after);
}

TEST_F(PrimitivesTest, FieldsThatCanBeEnteredByMode) {
  LayoutObject o = {};
  o.objectType = kFieldObject;
  struct Case {
    uint8_t mode, kind, valueKind, state;
    uint16_t entry;
    bool expected;
  } cases[] = {
      {kBrowseMode, 1, 1, 0, 0, true},  {kBrowseMode, 5, 1, 0, 0, true},
      {kBrowseMode, 2, 1, 0, 0, false}, {kBrowseMode, 1, 1, 1, 0, false},
      {kBrowseMode, 1, 1, 2, 0, false}, {kBrowseMode, 1, 1, 0, 4, false},
      {kFindMode, 2, 1, 0, 0, true},    {kFindMode, 4, 1, 0, 0, true},
      {kFindMode, 5, 1, 0, 0, false},   {kFindMode, 1, 5, 0, 0, false},
      {kLayoutMode, 1, 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    // One object serves all cases, so each case sets all the values that vary, or the one before
    // would show through.
    file.mode = c.mode;
    o.field.fieldKind = c.kind;
    o.field.resultType = c.valueKind;
    o.stateFlags = c.state;
    o.field.entryFlags = c.entry;
    EXPECT_EQ(bool(FieldIsEnterable(&o, &file)), c.expected)
        << int(c.mode) << " " << int(c.kind) << " " << int(c.valueKind);
  }
}

// The bounds are divided by the 2 repetitions shown, not by the 3 of the count, whose sign gives
// only the direction. Across, 90 / 2 = 45, so the second frame runs from 45 to 90; downwards, 20 /
// 2 = 10.
TEST_F(PrimitivesTest, RepetitionsSideBySideForANegativeCount) {
  Rect bounds = {0, 0, 90, 20}, frame;
  Point step;
  RepetitionFrameRect(&bounds, -3, 2, 2, &frame, &step);
  EXPECT_EQ(frame.left, 45);
  EXPECT_EQ(frame.right, 90);
  EXPECT_EQ(step.h, 45);
  EXPECT_EQ(step.v, 0);
  RepetitionFrameRect(&bounds, 3, 2, 1, &frame, &step);
  EXPECT_EQ(frame.bottom, 10);
  EXPECT_EQ(step.v, 10);
}

// The fault mended: measuring at the printer's scale leaves the window at the zoom it had.
TEST_F(PrimitivesTest, MeasuringAtPrinterScaleRestoresTheZoomItFound) {
  port.kind = kPrintingPortKind;
  Renderer.printerDotsPerInch = 300;
  // Without the slide flags both results would be 0, and the measuring would go untested.
  Renderer.object.optionFlags = kFormatSlideUp | kFormatSlideLeft;
  // A zoom that is neither 100 nor the printer's 417 shows that the value found is put back, not a
  // default.
  file.zoom = 150;
  TextFormat f = {};
  f.size = 12;
  f.ascent = 10;
  f.lineHeight = 14;
  f.flags = kAlignLeft;
  // The literal is split because a, b and c are hex digits and would otherwise join the escape for
  // the length byte.
  unsigned char text[] = "\x03" "abc";
  SlackText t = {nullptr, text, &f};
  Rect r = {0, 0, 200, 40};
  int16_t w, h;
  MeasureTextSlack(&r, &t, 1, &w, &h);
  EXPECT_EQ(file.zoom, 150);
  EXPECT_GT(w, 0);
  // At 300 dpi (417 %): 166 pixels less a 58-pixel line leave 108, which is 25 layout units
  // (108 * 100 / 417), less one.
  EXPECT_EQ(h, 24);
}

TEST_F(PrimitivesTest, NoSlackWithoutSlideFlags) {
  TextFormat f = {};
  f.flags = kAlignLeft;
  f.lineHeight = 14;
  unsigned char text[] = "\x01" "a";
  SlackText t = {nullptr, text, &f};
  Rect r = {0, 0, 200, 40};
  // Starting from 5 proves that the zeros are written by the call.
  int16_t w = 5, h = 5;
  MeasureTextSlack(&r, &t, 1, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

}  // namespace
