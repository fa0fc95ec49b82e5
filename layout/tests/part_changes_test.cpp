// The part changes themselves, as the mouse, the keys and the dialogs make them and Undo and
// Redo replay them: deletions with and without the objects, moves in the list with the
// sub-summaries made leading or trailing by their side of the body, the refused duplicate,
// the order check's pivot without a body, and the stored delta of a boundary move.
#include <gtest/gtest.h>

#include "part_changes.h"
#include "part_test_scene.h"
#include "undo.h"

namespace {

// Applies part deletions, reorders and boundary moves to a small layout and checks the parts and
// objects after the change, after Undo and after Redo. A change is recorded first, then described
// in the shared part list and layout state, then applied, and last marked as a part change.
// PerformUndo replays it, each call reversing the one before. A deleted part stays in the list
// until CommitPartChange, so indexes before and after the commit differ.
class PartChangeTest : public PartScene {
 protected:
  // Records the change as the callers do and applies it with the direction flag set.
  void Delete(int16_t index, uint8_t kind) {
    RecordUndoAction(file, nullptr, kUndoDeleteKind);
    LayoutStateOf(file)->undoDirection = 1;
    // ApplyPartVisibility is given only an index; the kind of change and the direction reach it
    // through shared state, so both must be set before the call.
    PartListOf(file)->changeKind = kind;
    ApplyPartVisibility(file, index);
    LayoutStateOf(file)->undoDirection = 0;
    // Comes after RecordUndoAction, so that the mark lands on the action just recorded and
    // PerformUndo finds it there.
    AddAttribute(&LayoutStateOf(file)->lastApplied, kPartChangeAttribute);
  }
};

TEST_F(PartChangeTest, ADeletionMovesTheRestUpAndUndoBringsItsObjectsBack) {
  // A part of height 50 at top 40, objects in it and below it.
  SetParts({{kPartHeader, 40}, {kPartLeadingGrandSummary, 50}, {kPartBody, 100}});
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 30}), ShapeObject(kRectangleObject, {10, 50, 50, 70}),
       ShapeObject(kRectangleObject, {10, 90, 50, 110}), ShapeObject(kRectangleObject, {10, 120, 50, 140})});
  // The object at 50 goes with its part, the one at 10 lies above and stays, and those at 90 and
  // 120 move up by the part's height of 50, to 40 and 70.
  Delete(1, kPartDeletedChange);
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40}));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{40, 100}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{10, 40, 70}));
  PerformUndo(file);
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40, 90}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{10, 50, 90, 120}));
  // The second call redoes the deletion.
  PerformUndo(file);
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{10, 40, 70}));
  // Indexes past the deleted part are the ones it leaves once committed.
  int16_t body = 2;
  // Has to be asked before the commit, while the hidden part still takes up index 1 and the body
  // is index 2.
  IndexAfterCommit(file, &body);
  EXPECT_EQ(body, 1);
  CommitPartChange(file);
  EXPECT_EQ(PartListOf(file)->count, 2);
  EXPECT_FALSE(PartChangePending(file));
}

// The next part takes over the deleted one's space: the body grows from 100 to 150 and starts at
// 40. Objects keep their positions on the layout and merely belong to another part.
TEST_F(PartChangeTest, DeletingIntoTheNextPartMovesNoObject) {
  SetParts({{kPartHeader, 40}, {kPartLeadingGrandSummary, 50}, {kPartBody, 100}});
  Lay({ShapeObject(kRectangleObject, {10, 50, 50, 70}), ShapeObject(kRectangleObject, {10, 120, 50, 140})});
  Delete(1, kPartMergedChange);
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40}));
  EXPECT_EQ(Heights(), (std::vector<int16_t>{40, 150}));
  EXPECT_EQ(ObjectTops(), (std::vector<int16_t>{50, 120}));
  PerformUndo(file);
  EXPECT_EQ(Heights(), (std::vector<int16_t>{40, 50, 100}));
  EXPECT_EQ(Tops(), (std::vector<int16_t>{0, 40, 90}));
}

TEST_F(PartChangeTest, SubSummariesTakeTheirSideOfTheBody) {
  struct Case {
    const char* what;
    // An initializer_list only refers to its elements. They live as long as the table because each
    // row is written in place there; a Case built elsewhere and copied in would not keep them
    // alive.
    std::initializer_list<PartPlan> parts;
    int16_t index, delta;
    bool refused;
    std::vector<uint8_t> types;
  };
  // The letter is the break field. Crossing the body changes a sub-summary's type, so the last row
  // would end with two trailing ones on A, and the list must stay as it was.
  const Case cases[] = {
      {"a trailing one above the body becomes leading",
       {{kPartHeader, 40}, {kPartBody, 100}, {kPartTrailingSubSummary, 30, 'A'}}, 2, -1, false,
       {kPartHeader, kPartLeadingSubSummary, kPartBody}},
      {"and back below it trailing again",
       {{kPartHeader, 40}, {kPartLeadingSubSummary, 30, 'A'}, {kPartBody, 100}}, 1, 1, false,
       {kPartHeader, kPartBody, kPartTrailingSubSummary}},
      {"a leading one on A below the body beside a trailing one on A is refused",
       {{kPartLeadingSubSummary, 30, 'A'}, {kPartBody, 100}, {kPartTrailingSubSummary, 30, 'A'}}, 0, 1, true,
       {kPartLeadingSubSummary, kPartBody, kPartTrailingSubSummary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetParts(c.parts);
    fakes::Log().clear();
    // A copy, since ConfirmPartMove turns the sign of an accepted move: -1 comes back as 1.
    int16_t delta = c.delta;
    EXPECT_EQ(ConfirmPartMove(file, c.index, &delta), !c.refused);
    EXPECT_EQ(Asked(1503) || Logged("ShowErrorAlert 3751"), false) << "not the order alert";
    if (!c.refused) {
      EXPECT_EQ(delta, -c.delta) << "ready to be stored";
      RecordUndoAction(file, nullptr, kUndoReorderKind);
      // ApplyPartReorder has no delta argument; it gets the turned value from the part list.
      PartListOf(file)->partDelta = delta;
      ApplyPartReorder(file, c.index, 1);
      AddAttribute(&LayoutStateOf(file)->lastApplied, kPartChangeAttribute);
    }
    EXPECT_EQ(Types(), c.types);
  }
}

TEST_F(PartChangeTest, WithoutABodyThePivotIsTheLastLeadingSubSummary) {
  SetParts({{kPartLeadingSubSummary, 30, 'A'}, {kPartLeadingSubSummary, 30, 'B'},
            {kPartTrailingSubSummary, 30, 'C'}});
  // Must come before the parts are moved: the pivot is the last leading one in the old order,
  // index 1. In the new order C, A, B the last leading one stands at index 2, which would leave B
  // leading.
  BeginPartOrderChange(file);
  // The trailing one on C put first: up to the pivot (index 1) all are leading.
  LayoutPart c = Part(2);
  // Shifted from the end backwards, so that no part is overwritten before it has been copied.
  Part(2) = Part(1);
  Part(1) = Part(0);
  Part(0) = c;
  EXPECT_TRUE(EndPartOrderChange(file));
  EXPECT_EQ(Types(), (std::vector<uint8_t>{kPartLeadingSubSummary, kPartLeadingSubSummary,
                                           kPartTrailingSubSummary}));
  // The types alone would look the same had nothing moved; the break field shows that B, pushed
  // past the pivot, is now the trailing one.
  EXPECT_EQ(Part(2).breakField[1], 'B');
}

TEST_F(PartChangeTest, ABoundaryMovesDeltaAlternatesWithUndoAndRedo) {
  SetParts({{kPartHeader, 40}, {kPartBody, 100}});
  Lay({ShapeObject(kRectangleObject, {10, 60, 50, 80})});
  RecordUndoAction(file, nullptr, kUndoMoveKind);
  LayoutStateOf(file)->undoDirection = 1;
  PartListOf(file)->changeKind = kBoundaryMoveChange;
  // The stored delta is subtracted and then negated: 40 - (-30) = 70 leaves 30 for Undo, and 70 -
  // 30 = 40 leaves -30 for Redo.
  PartListOf(file)->partDelta = -30;
  ApplyBoundaryChange(file, 0);
  LayoutStateOf(file)->undoDirection = 0;
  AddAttribute(&LayoutStateOf(file)->lastApplied, kPartChangeAttribute);
  // The first pair is the state after the change itself; each later one follows a PerformUndo.
  const std::vector<std::pair<int16_t, int16_t>> steps = {{70, 30}, {40, -30}, {70, 30}, {40, -30}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Heights()[0], steps[i].first);
    EXPECT_EQ(PartListOf(file)->partDelta, steps[i].second);
    // The object starts 20 below the boundary and must stay 20 below it, as it moves with the
    // body.
    EXPECT_EQ(ObjectTops()[0], steps[i].first + 20);
    PerformUndo(file);
  }
}

TEST_F(PartChangeTest, RemovingAPartChecksWhatWouldHangOffTheLayout) {
  struct Case {
    const char* what;
    bool keepObjects;
    Rect below;  // an object in the footer
    std::vector<int16_t> answers;
    bool confirmed;
    std::vector<int16_t> dialogs;
    std::vector<int16_t> heights;  // after the check
  };
  // Header 40, body 100 (deleted) with an object, footer 20 with another.
  const Rect fits{10, 145, 50, 155}, hangs{10, 150, 50, 190};
  // Answer 1 is Yes or Delete, 2 is No or Cancel. Without the body the layout is 60 high and the
  // lower object's bottom moves from 190 to 90, 30 too far, so the header grows from 40 to 70.
  // With objects kept the height stays 160 and 190 is again 30 too far. Only the check runs here,
  // so the body's 100 remains in the heights.
  const Case cases[] = {
      {"objects in it: asked, Cancel", false, fits, {2}, false, {1600}, {40, 100, 20}},
      {"objects in it: Delete; the one below still fits", false, fits, {1}, true, {1600}, {40, 100, 20}},
      {"the one below, moved up, still hangs off: Yes grows the header", false, hangs, {1, 1}, true,
       {1600, 40}, {70, 100, 20}},
      {"kept objects that fit: not asked", true, fits, {}, true, {}, {40, 100, 20}},
      {"kept objects hanging off: No", true, hangs, {2}, false, {40}, {40, 100, 20}},
      {"kept objects hanging off: Yes", true, hangs, {1}, true, {40}, {70, 100, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetParts({{kPartHeader, 40}, {kPartBody, 100}, {kPartFooter, 20}});
    Lay({ShapeObject(kRectangleObject, {10, 60, 50, 80}), ShapeObject(kRectangleObject, c.below)});
    fakes::Log().clear();
    // Queued before the call, in the order the dialogs come up: the deletion question first, then
    // the enlargement.
    for (int16_t a : c.answers) fakes::ModalItems().push_back(a);
    EXPECT_EQ(ConfirmRemovePart(file, 1, c.keepObjects), c.confirmed);
    for (int16_t d : c.dialogs) EXPECT_TRUE(Asked(d)) << d;
    if (c.dialogs.empty()) {
      EXPECT_FALSE(Asked(40));
      EXPECT_FALSE(Asked(1600));
    }
    EXPECT_EQ(Heights(), c.heights);
    // An answer that was not used would otherwise be taken by the next row's dialog.
    fakes::ModalItems().clear();
  }
  SetParts({{kPartBody, 100}, {kPartFooter, 20}});
  // A part deleted but not yet committed no longer counts, so the body is the last one although
  // the list still holds two entries.
  Part(1).partFlags |= kPartDeletedForUndo;
  fakes::Log().clear();
  EXPECT_TRUE(IsLastRemainingPart(file));
  EXPECT_TRUE(Asked(9999)) << "error 3750 shown";
  Part(1).partFlags = 0;
  EXPECT_FALSE(IsLastRemainingPart(file));
}

}  // namespace
