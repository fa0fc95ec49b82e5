// Presses on part labels and boundaries through Layout mode's mouse handling: a boundary
// drag resizes its part and moves what lies below, within its limits; a label click selects
// the part, a second one within the double-click time opens its definition; shift-dragging
// a body label moves it in the list; the selected part's Delete key; each with Undo.
#include <gtest/gtest.h>

#include "part_changes.h"
#include "part_definition_dialog.h"
#include "part_test_scene.h"
#include "pending_services.h"
#include "undo.h"

extern Boolean FakePartDefinitionAnswer;

namespace {

class PartClickTest : public PartScene {
 protected:
  // A 50-unit header with an object from 20 to 40, a 200-unit body with one from 100 to
  // 150 and a 40-unit footer with one from 260 to 280.
  void LayThree() {
    SetParts({{kPartHeader, 50}, {kPartBody, 200}, {kPartFooter, 40}});
    Lay({ShapeObject(kRectangleObject, {300, 20, 350, 40}), ShapeObject(kRectangleObject, {300, 100, 350, 150}),
         ShapeObject(kRectangleObject, {300, 260, 350, 280})});
  }
};

TEST_F(PartClickTest, ABoundaryDragResizesThePartAndMovesWhatLiesBelow) {
  struct Case {
    const char* what;
    int16_t zoom;
    Point from, to;
    HeldKeys keys;
    std::vector<int16_t> heights, objectTops;
  };
  const Case cases[] = {
      {"down 30 from the line", 100, {500, 49}, {500, 79}, {}, {80, 200, 40}, {20, 130, 290}},
      {"2 pixels above the line still hits it", 100, {500, 47}, {500, 77}, {}, {80, 200, 40}, {20, 130, 290}},
      {"2 pixels below it does not", 100, {500, 51}, {500, 81}, {}, {50, 200, 40}, {20, 100, 260}},
      {"at 200 % 60 pixels are 30 units", 200, {500, 99}, {500, 159}, {}, {80, 200, 40}, {20, 130, 290}},
      {"up 5: the objects below follow", 100, {500, 49}, {500, 44}, {}, {45, 200, 40}, {20, 95, 255}},
      {"not above the bottom of the part's lowest object", 100, {500, 49}, {500, 20}, {}, {40, 200, 40},
       {20, 90, 250}},
      {"with the alternative key the next part gives the room and nothing moves", 100, {500, 49}, {500, 79},
       {0, 0, 1}, {80, 170, 40}, {20, 100, 260}},
      {"the body's boundary stops at its lowest object", 100, {500, 249}, {500, 130}, {}, {50, 100, 40},
       {20, 100, 160}},
      {"the last boundary not above the footer's object", 100, {500, 289}, {500, 260}, {}, {50, 200, 30},
       {20, 100, 260}},
      {"released more than 25 pixels beyond the limit: nothing", 100, {500, 49}, {500, 13}, {}, {50, 200, 40},
       {20, 100, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayThree();
    file->zoom = c.zoom;
    file->focusArea = 0;
    Press(c.from, c.to, c.keys);
    EXPECT_EQ(Heights(), c.heights);
    EXPECT_EQ(ObjectTops(), c.objectTops);
    EXPECT_EQ(PartListOf(file)->selected, -1);
    // The part labels' tops follow the boundaries.
    EXPECT_EQ(Tops()[1], c.heights[0]);
  }
}

TEST_F(PartClickTest, UndoPutsABoundaryBackAndRedoMovesItAgain) {
  LayThree();
  Press({500, 49}, {500, 79});
  ASSERT_EQ(Heights(), (std::vector<int16_t>{80, 200, 40}));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoMoveKind);
  EXPECT_TRUE(PartChangePending(file));
  const int16_t after = PartListOf(file)->partDelta;
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 100, 260}));
  EXPECT_EQ(PartListOf(file)->partDelta, -after);
  PerformUndo(file);  // Redo
  EXPECT_EQ(Heights(), (std::vector<int16_t>{80, 200, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 130, 290}));
  EXPECT_EQ(PartListOf(file)->partDelta, after);
}

TEST_F(PartClickTest, ABoundaryOnItsPartsTopDeletesThePartUntilUndo) {
  // A title header of 30 without objects over the three.
  SetParts({{kPartTitleHeader, 30}, {kPartHeader, 50}, {kPartBody, 200}});
  Lay({ShapeObject(kRectangleObject, {300, 50, 350, 70}), ShapeObject(kRectangleObject, {300, 130, 350, 180})});
  Press({500, 29}, {500, -1});
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 100}));
  EXPECT_EQ(PartListOf(file)->count, 3) << "kept, hidden, until committed";
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{30, 50, 200}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{50, 130}));
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200}));
  // The next undoable action commits the deletion.
  RecordUndoAction(file, nullptr, kUndoFormattingKind);
  EXPECT_EQ(PartListOf(file)->count, 2);
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartHeader, kPartBody}));
}

TEST_F(PartClickTest, ALabelClickSelectsThePartAndASecondOneDefinesIt) {
  LayThree();
  file->focusArea = 0;
  ComputePartLabelRects(file, 1);
  const Rect header = Part(0).labelRect, body = Part(1).labelRect;
  // An object selected first: the label click clears it.
  Click({320, 30});
  ASSERT_EQ(Selected(), (std::vector<int16_t>{0}));
  struct Step {
    const char* what;
    Point at;
    int16_t selected;
    bool defined;
  };
  const Step steps[] = {
      {"the header's label", {int16_t(header.left + 3), int16_t(header.top + 3)}, 0, false},
      {"the body's label", {int16_t(body.left + 3), int16_t(body.bottom - 2)}, 1, false},
      {"the body's label again in time: its definition", {int16_t(body.left + 3), int16_t(body.top + 3)}, 1, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    fakes::Log().clear();
    Click(s.at);
    EXPECT_EQ(PartListOf(file)->selected, s.selected);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Logged("EditPartDefinition 1"), s.defined);
    EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40})) << "a click moves nothing";
  }
  // Long after the last one, a click on the selected label only selects.
  PartClickTime = TickCount() - GetDblTime() - 1;
  fakes::Log().clear();
  Click({int16_t(body.left + 3), int16_t(body.top + 3)});
  EXPECT_FALSE(Logged("EditPartDefinition 1"));
  // A click on the objects deselects the part.
  Click({320, 120});
  EXPECT_EQ(PartListOf(file)->selected, -1);
  // With another tool a label is not a part click.
  FrameStateOf(file)->tool = 3;
  fakes::Log().clear();
  Click({int16_t(header.left + 3), int16_t(header.top + 3)});
  EXPECT_EQ(PartListOf(file)->selected, -1);
}

TEST_F(PartClickTest, AnObjectOverABoundaryTakesThePress) {
  LayThree();
  Lay({ShapeObject(kRectangleObject, {300, 30, 350, 70})});  // across the header's boundary
  Press({320, 49}, {320, 79});
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{60}));  // the object moved instead
}

TEST_F(PartClickTest, ShiftDraggingTheBodysLabelMovesItInTheList) {
  SetParts({{kPartHeader, 40}, {kPartBody, 100}, {kPartTrailingSubSummary, 30, 'A'},
            {kPartTrailingSubSummary, 30, 'B'}, {kPartFooter, 40}});
  Lay({ShapeObject(kRectangleObject, {300, 60, 350, 80}), ShapeObject(kRectangleObject, {300, 150, 350, 160})});
  ComputePartLabelRects(file, 1);
  const Rect body = Part(1).labelRect;
  // Dropped in the second sub-summary: the body lands just above it.
  Press({int16_t(body.left + 3), int16_t(body.top + 3)}, {int16_t(body.left + 3), int16_t(body.top + 3 + 45)},
        {0, 1, 0});
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartHeader, kPartLeadingSubSummary, kPartBody,
                                           kPartTrailingSubSummary, kPartFooter}));
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40, 70, 170, 200}));
  // The body's object keeps its place in the body; the sub-summary's moved up over it.
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{90, 50}));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoReorderKind);
  PerformUndo(file);
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartHeader, kPartBody, kPartTrailingSubSummary,
                                           kPartTrailingSubSummary, kPartFooter}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{60, 150}));

  // A header's label shift-dragged drags its boundary instead.
  Press({int16_t(Part(0).labelRect.left + 3), int16_t(Part(0).labelRect.top + 3)},
        {int16_t(Part(0).labelRect.left + 3), int16_t(Part(0).labelRect.top + 13)}, {0, 1, 0});
  EXPECT_EQ(Heights()[0], 50);
  EXPECT_EQ(Types()[1], kPartBody);
}

TEST_F(PartClickTest, ASubSummaryDroppedPastTheGrandSummaryIsRefused) {
  SetParts({{kPartHeader, 40}, {kPartBody, 100}, {kPartTrailingSubSummary, 30, 'A'},
            {kPartTrailingGrandSummary, 30}, {kPartFooter, 40}});
  ComputePartLabelRects(file, 1);
  const Rect sub = Part(2).labelRect;
  // Dropped in the footer it would pass the grand summary: error 3752, nothing moves.
  Press({int16_t(sub.left + 3), int16_t(sub.top + 3)}, {int16_t(sub.left + 3), int16_t(sub.top + 43)}, {0, 1, 0});
  EXPECT_TRUE(Asked(1503));
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartHeader, kPartBody, kPartTrailingSubSummary,
                                           kPartTrailingGrandSummary, kPartFooter}));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{40, 100, 30, 30, 40}));
}

// The status area's part tool dragged onto the layout: a new part whose bottom is where the
// outline's line was dropped, taking its height from the top of the part it lands in.
TEST_F(PartClickTest, ThePartToolPlacesANewPartWhereItsLineIsDropped) {
  const auto drag = [&](Point from, int16_t offset, Point to) {
    const Point mid{int16_t((from.h + to.h) / 2), int16_t((from.v + to.v) / 2)};
    std::vector<tb::MouseSample> samples = {{from, 1, {}}, {from, 1, {}}, {mid, 1, {}}, {to, 1, {}}, {to, 0, {}}};
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    ML_StillDown();
    fakes::Log().clear();
    PlaceNewPart(file, from, offset);
    tb::ScriptMouse(nullptr, 0);
  };
  // The tool pressed 4 below its top: the line hangs 14 below that top (the label column's
  // width less 2), at 110; dropped 30 lower it lies at 140, inside the body.
  LayThree();
  drag({10, 100}, 4, {10, 130});
  EXPECT_TRUE(Logged("PartDefinitionDialog 2 1"));
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartHeader, 3, kPartBody, kPartFooter}));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 90, 110, 40}));
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 50, 140, 250}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 100, 260}));
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  PerformUndo(file);  // Redo
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 90, 110, 40}));
  // Dropped on a part's bottom boundary, the part is defined instead.
  LayThree();
  drag({10, 30}, 4, {10, 40});
  EXPECT_TRUE(Logged("EditPartDefinition 0"));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  // Cancel adds nothing.
  LayThree();
  FakePartDefinitionAnswer = 0;
  drag({10, 100}, 4, {10, 130});
  FakePartDefinitionAnswer = 1;
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  // Nothing goes above a footer that a trailing grand summary precedes: error 3752.
  SetParts({{kPartHeader, 50}, {kPartBody, 200}, {kPartTrailingGrandSummary, 30}, {kPartFooter, 40}});
  drag({10, 200}, 4, {10, 276});
  EXPECT_TRUE(Asked(1503));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 30, 40}));
}

TEST_F(PartClickTest, TheSelectedPartsDeleteKeyAsksAndUndoBringsItsObjectsBack) {
  struct Case {
    const char* what;
    int16_t answer;  // to "Delete this part and all objects in it?"
    std::vector<int16_t> heights, objectTops;
  };
  const Case cases[] = {
      {"Cancel keeps everything", 2, {50, 200, 40}, {20, 100, 260}},
      {"Delete takes the body and its object, the footer moves up", 1, {50, 40}, {20, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayThree();
    PartListOf(file)->selected = 1;
    fakes::Log().clear();
    fakes::ModalItems().push_back(c.answer);
    EXPECT_TRUE(PartKeyDown(file, 127));
    EXPECT_TRUE(Asked(1600));
    EXPECT_EQ(Heights(), c.heights);
    EXPECT_EQ(ObjectTops(), c.objectTops);
  }
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 100, 260}));
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{20, 60}));

  // The last part left cannot go.
  SetParts({{kPartBody, 200}});
  PartListOf(file)->selected = 0;
  fakes::Log().clear();
  EXPECT_TRUE(PartKeyDown(file, 8));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{200}));
  // Other keys are not the part's; without a selected part none is.
  EXPECT_FALSE(PartKeyDown(file, 'a'));
  PartListOf(file)->selected = -1;
  EXPECT_FALSE(PartKeyDown(file, 127));
}

TEST_F(PartClickTest, ARotatedLabelIsSelectedByAShortClickAndTheCopyKeyTurnsTheLabels) {
  LayThree();
  LayoutStateOf(file)->header.layoutFlags = kLayoutLabelColumn;
  file->focusArea = 0;
  ComputePartLabelRects(file, 1);
  const Rect body = Part(1).labelRect;
  ASSERT_EQ(body.left, 1);
  ASSERT_EQ(body.top, 51);
  Click({int16_t(body.left + 3), int16_t(body.top + 20)});
  EXPECT_EQ(PartListOf(file)->selected, 1);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  // A short click with the copy key on a rotated label turns the labels horizontal...
  PartClickTime = TickCount() - GetDblTime() - 1;
  Click({int16_t(Part(0).labelRect.left + 3), int16_t(Part(0).labelRect.top + 10)}, {1, 0, 0});
  EXPECT_FALSE(LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn);
  EXPECT_EQ(PartListOf(file)->selected, -1);
  // ...and one on a horizontal label back.
  file->focusArea = 0;
  ComputePartLabelRects(file, 0);
  PartClickTime = TickCount() - GetDblTime() - 1;
  Click({int16_t(Part(0).labelRect.left + 3), int16_t(Part(0).labelRect.top + 3)}, {1, 0, 0});
  EXPECT_TRUE(LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
}

TEST_F(PartClickTest, TheColumnGuideChangesTheColumnWidthWithUndo) {
  LayThree();
  LayoutHeader& header = LayoutStateOf(file)->header;
  header.layoutFlags = kLayoutInColumns;
  header.layoutWord4 = 200;
  header.layoutWord6 = 2;
  // The guide lies at the first column's right edge across the body (50 to 250).
  Press({200, 150}, {250, 150});
  EXPECT_EQ(header.layoutWord4, 250);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{50, 200, 40}));
  PerformUndo(file);
  EXPECT_EQ(header.layoutWord4, 200);
  PerformUndo(file);
  EXPECT_EQ(header.layoutWord4, 250);
  // Outside the records area the press is not the guide's.
  header.layoutWord4 = 200;
  Press({200, 30}, {250, 30});
  EXPECT_EQ(header.layoutWord4, 200);
}

}  // namespace
