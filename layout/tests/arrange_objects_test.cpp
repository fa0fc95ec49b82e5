// The arrange commands over a layout of a few objects: groups made and undone (nested too),
// locks flipped by Undo and Redo, the four reorders with gaps and groups, and alignment and
// distribution by the window's modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "alignment_preview.h"
#include "apply_to_selection.h"
#include "arrange_objects.h"
#include "document_windows.h"
#include "fakes.h"
#include "geometry_test_scene.h"
#include "selection_operations.h"
#include "undo.h"

namespace {

// Runs the arrange commands over small layouts and reads the result from the object array, whose
// order is the stacking order from back to front. A test lays objects, marks some with Select,
// runs a command and compares Order, Bounds or Selected; one PerformUndo takes the command back
// and a second one repeats it. A group is a stretch of the array between two markers that both
// carry its entry count, themselves included, so a whole group is selected by selecting its
// markers and members. The alignment preview at the end needs no layout and works on plain
// rectangles.
class ArrangeTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
    LayoutStateOf(file)->changed = true;  // the edit lock held
  }
  // Adds to the flags without clearing old ones, yet sets the count to the list's size. The two
  // agree only if nothing was selected before, as after a fresh Lay.
  void Select(std::initializer_list<int16_t> indexes) {
    for (int16_t i : indexes) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = int16_t(indexes.size());
  }
  // Entries marked deleted are counted too. Ungrouping leaves its markers in the array in that
  // state, and Order has to reach them to show their "x".
  int16_t Count() {
    int16_t count = 0;
    CachedLayoutObjects(slot_, &count);
    return count;
  }
  // The objects in array order: a shape by its left edge, a marker as "(n" / "n)" with its
  // count, a deleted entry with a trailing "x".
  std::string Order() {
    // Shapes are told apart by their left edge alone, so objects in one test need different left
    // edges if their order is to be read.
    std::string out;
    for (int16_t i = 0; i < Count(); ++i) {
      const LayoutObject& o = At(i);
      if (!out.empty()) out += " ";
      if (o.objectType == kGroupBeginObject) out += "(" + std::to_string(o.group.groupCount);
      else if (o.objectType == kGroupEndObject) out += std::to_string(o.group.groupCount) + ")";
      else out += std::to_string(o.bounds.left);
      if (o.stateFlags & kObjectDeleted) out += "x";
    }
    return out;
  }
  std::vector<int16_t> Bounds(int16_t i) {
    const Rect& r = At(i).bounds;
    return {r.left, r.top, r.right, r.bottom};
  }
};

LayoutObject Rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  return ShapeObject(kRectangleObject, Rect{left, top, right, bottom});
}

LayoutObject Locked(LayoutObject o) {
  o.optionFlags |= kObjectLocked;
  return o;
}

TEST_F(ArrangeTest, GroupingUngroupingAndTheirUndoWithNestedGroups) {
  Lay({Rectangle(10, 10, 20, 20), Rectangle(30, 10, 40, 20), Rectangle(50, 30, 60, 45),
       Rectangle(70, 10, 80, 20)});
  // Not adjacent: the back one is brought up to the front one, keeping their order.
  Select({0, 2});
  // The rectangle at 10 moves up past the one at 30 to sit just below the one at 50. With the two
  // markers the group has 4 entries, now at indexes 1 to 4, and its bounds are the union of the
  // two members.
  GroupSelectedObjects(file, 1);
  EXPECT_EQ(Order(), "30 (4 10 50 4) 70");
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 4);
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoGroupKind);
  EXPECT_EQ(Bounds(4), (std::vector<int16_t>{10, 10, 60, 45}));
  EXPECT_EQ(Bounds(1), Bounds(4));
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1, 2, 3, 4}));

  // Exactly one group already: nothing changes, Undo says Group.
  LayoutStateOf(file)->undoKind = 0;
  // The undo kind was set to 0 just before, so finding it set afterwards shows that the command
  // sets it even when it has nothing to group.
  GroupSelectedObjects(file, 1);
  EXPECT_EQ(Order(), "30 (4 10 50 4) 70");
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoGroupKind);

  // The group and the front rectangle: a group inside a group.
  At(5).stateFlags |= kObjectSelected;
  // The inner group's 4 entries and the rectangle at 70 make 5. Grouping adds two markers, hence
  // the 7 in the outer markers and in the selected count.
  LayoutStateOf(file)->selectedCount = 5;
  GroupSelectedObjects(file, 1);
  EXPECT_EQ(Order(), "30 (7 (4 10 50 4) 70 7)");
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 7);
  EXPECT_EQ(Bounds(7), (std::vector<int16_t>{10, 10, 80, 45}));

  // Ungrouping takes one level: the inner group stays, its members selected.
  GroupSelectedObjects(file, 0);
  EXPECT_EQ(Order(), "30 (7x (4 10 50 4) 70 7)x");
  EXPECT_EQ(Selected(), (std::vector<int16_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 5);
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoGroupKind);
  // Undo gives the outer group back.
  PerformUndo(file);
  EXPECT_EQ(Order(), "30 (7 (4 10 50 4) 70 7)");
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 7);
}

TEST_F(ArrangeTest, ALockedObjectLocksTheGroupAndALockedGroupIsNotUngrouped) {
  Lay({Rectangle(10, 10, 20, 20), Locked(Rectangle(30, 10, 40, 20))});
  Select({0, 1});
  GroupSelectedObjects(file, 1);
  ASSERT_EQ(Order(), "(4 10 30 4)");
  // The lock spreads from one member to the other and to both markers. Ungrouping is then refused
  // outright: no marker is flagged as deleted.
  for (int16_t i = 0; i < 4; ++i) EXPECT_TRUE(At(i).optionFlags & kObjectLocked) << i;
  GroupSelectedObjects(file, 0);
  EXPECT_EQ(Order(), "(4 10 30 4)");
}

// The markers' last argument, 7, makes this group a button. The queued modal item answers the
// question: 2 declines and leaves the group whole, 1 goes ahead. The dialog is counted after the
// first try only, so one is expected.
TEST_F(ArrangeTest, UngroupingAButtonAsksFirst) {
  Lay({GroupMarker(kGroupBeginObject, {10, 10, 40, 20}, 4, 7), Rectangle(10, 10, 20, 20),
       Rectangle(30, 10, 40, 20), GroupMarker(kGroupEndObject, {10, 10, 40, 20}, 4, 7)});
  Select({0, 1, 2, 3});
  fakes::Log().clear();
  fakes::ModalItems() = {2};  // declined
  GroupSelectedObjects(file, 0);
  EXPECT_EQ(Order(), "(4 10 30 4)");
  EXPECT_EQ(std::count_if(fakes::Log().begin(), fakes::Log().end(),
                          [](const std::string& l) { return l.rfind("GetNewDialog 4469 ", 0) == 0; }),
            1);
  fakes::ModalItems() = {1};
  GroupSelectedObjects(file, 0);
  EXPECT_EQ(Order(), "(4x 10 30 4)x");
}

// Undo flips the lock on the objects the command changed, whichever way it went, so undoing an
// unlock locks them again. The unselected middle rectangle stays unlocked throughout. The later
// unlock acts without a new Select, so Undo and Redo must leave the selection in place.
TEST_F(ArrangeTest, LockingIsFlippedByUndoAndRedo) {
  Lay({Rectangle(10, 10, 20, 20), Rectangle(30, 10, 40, 20), Rectangle(50, 10, 60, 20)});
  Select({0, 2});
  LockSelectedObjects(file, 1);
  auto locks = [&] {
    std::string s;
    for (int16_t i = 0; i < 3; ++i) s += (At(i).optionFlags & kObjectLocked) ? "L" : "-";
    return s;
  };
  EXPECT_EQ(locks(), "L-L");
  EXPECT_EQ(LayoutStateOf(file)->undoKind, 13);
  PerformUndo(file);
  EXPECT_EQ(locks(), "---");
  PerformUndo(file);
  EXPECT_EQ(locks(), "L-L");
  LockSelectedObjects(file, 0);
  EXPECT_EQ(locks(), "---");
  PerformUndo(file);
  EXPECT_EQ(locks(), "L-L");
}

TEST_F(ArrangeTest, TheFourReorders) {
  struct Case {
    const char* what;
    std::vector<LayoutObject> objects;
    std::initializer_list<int16_t> selected;
    Boolean toFront, oneStep;
    const char* order;
  };
  const LayoutObject a = Rectangle(10, 10, 20, 20), b = Rectangle(30, 10, 40, 20),
                     c = Rectangle(50, 30, 60, 40), d = Rectangle(70, 10, 80, 20);
  // Overlapping only the one two places up, and only the one two places down.
  const LayoutObject aOverC = Rectangle(10, 25, 55, 35), dOverB = Rectangle(70, 10, 35, 20);
  const LayoutObject begin = GroupMarker(kGroupBeginObject, {30, 10, 60, 20}, 4),
                     end = GroupMarker(kGroupEndObject, {30, 10, 60, 20}, 4);
  // Order strings read from back to front. With entries 0 and 2 selected, bringing to the front
  // moves 10 and 50 to the end in their old order: "30 70 10 50". One step goes just past the
  // nearest overlapping object, or a single place if none overlaps. A group counts as one object
  // on both sides: it moves whole and is passed whole, never entered.
  const Case cases[] = {
      {"to the front", {a, b, c, d}, {1}, 1, 0, "10 50 70 30"},
      {"to the back", {a, b, c, d}, {2}, 0, 0, "50 10 30 70"},
      {"to the front with a gap keeps the order", {a, b, c, d}, {0, 2}, 1, 0, "30 70 10 50"},
      {"to the back with a gap keeps the order", {a, b, c, d}, {1, 3}, 0, 0, "30 70 10 50"},
      {"forward past nothing overlapping: one place", {a, b, c, d}, {0}, 1, 1, "30 10 50 70"},
      {"forward past the overlapping one", {aOverC, b, c, d}, {0}, 1, 1, "30 50 10 70"},
      {"backward past nothing overlapping: one place", {a, b, c, d}, {3}, 0, 1, "10 30 70 50"},
      {"backward past the overlapping one", {a, b, c, dOverB}, {3}, 0, 1, "10 70 30 50"},
      {"forward at the front stays", {a, b, c, d}, {3}, 1, 1, "10 30 50 70"},
      {"a group to the front whole", {a, begin, b, c, end, d}, {1, 2, 3, 4}, 1, 0, "10 70 (4 30 50 4)"},
      {"forward past a whole group", {a, begin, b, c, end, d}, {0}, 1, 1, "(4 30 50 4) 10 70"},
      {"a group backward past one", {a, begin, b, c, end, d}, {1, 2, 3, 4}, 0, 1, "(4 30 50 4) 10 70"},
  };
  for (const Case& k : cases) {
    Lay({});
    for (const LayoutObject& o : k.objects) ASSERT_TRUE(AddCachedLayoutObject(slot_, &o));
    Select(k.selected);
    ReorderSelectedObjects(file, k.toFront, k.oneStep, 0);
    EXPECT_EQ(Order(), k.order) << k.what;
    EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoReorderKind) << k.what;
    // The selection has to travel with the objects, so as many entries are selected after the move
    // as before it.
    EXPECT_EQ(Selected().size(), k.selected.size()) << k.what;
  }
  // Undo puts the old order back.
  Lay({a, b, c, d});
  Select({0});
  ReorderSelectedObjects(file, 1, 0, 0);
  ASSERT_EQ(Order(), "30 50 70 10");
  PerformUndo(file);
  EXPECT_EQ(Order(), "10 30 50 70");
}

TEST_F(ArrangeTest, AlignmentAndDistribution) {
  struct Case {
    const char* what;
    uint8_t horizontal, vertical;
    bool lockThird;
    std::vector<std::vector<int16_t>> after;
  };
  // Reference: {10, 5, 120, 60}, its centre (65, 32).
  const std::vector<int16_t> A{10, 10, 30, 30}, B{50, 40, 89, 60}, C{100, 5, 120, 25};
  // Centres use whole-number halves: B is 39 wide, so its left edge goes to 65 - 19 = 46. Across,
  // B starts at 30 + 15 = 45 and C at 84 + 15 = 99. Down, C ends at 25, so A starts at 25 - 2 = 23
  // and B at 43 - 2 = 41, ending at 61, one past the reference. A locked object replaces the
  // reference, so the others go to its left edge, 100.
  const Case cases[] = {
      {"left edges", 1, 0, false, {A, {10, 40, 49, 60}, {10, 5, 30, 25}}},
      {"centres", 2, 0, false, {{55, 10, 75, 30}, {46, 40, 85, 60}, {55, 5, 75, 25}}},
      {"right edges", 3, 0, false, {{100, 10, 120, 30}, {81, 40, 120, 60}, C}},
      {"top edges", 0, 1, false, {{10, 5, 30, 25}, {50, 5, 89, 25}, C}},
      {"middles", 0, 2, false, {{10, 22, 30, 42}, {50, 22, 89, 42}, {100, 22, 120, 42}}},
      {"bottom edges", 0, 3, false, {{10, 40, 30, 60}, B, {100, 40, 120, 60}}},
      {"left and top together", 1, 1, false, {{10, 5, 30, 25}, {10, 5, 49, 25}, {10, 5, 30, 25}}},
      {"to the locked object's left edge", 1, 0, true, {{100, 10, 120, 30}, {100, 40, 139, 60}, C}},
      // Widths 20 + 39 + 20 in 110: gaps of 31 div 2 = 15, the 1 left over at the right end.
      {"distributed across", 4, 0, false, {A, {45, 40, 84, 60}, {99, 5, 119, 25}}},
      // Heights of 60 in 55: gaps of -5 div 2 = -2, in the order of the tops: C, A, B.
      {"distributed down, left edges", 1, 4, false, {{10, 23, 30, 43}, {10, 41, 49, 61}, {10, 5, 30, 25}}},
  };
  for (const Case& k : cases) {
    LayoutObject third = ShapeObject(kRectangleObject, Rect{C[0], C[1], C[2], C[3]});
    if (k.lockThird) third = Locked(third);
    Lay({ShapeObject(kRectangleObject, Rect{A[0], A[1], A[2], A[3]}),
         ShapeObject(kRectangleObject, Rect{B[0], B[1], B[2], B[3]}), third});
    Select({0, 1, 2});
    WindowStateOf(file)->alignFirst = k.horizontal;
    WindowStateOf(file)->alignSecond = k.vertical;
    AlignSelectedObjects(file);
    for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(Bounds(i), k.after[size_t(i)]) << k.what << ", object " << i;
    EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoAlignKind) << k.what;
  }
}

// The group's right edge, 80, is already the furthest right, so its members stay where they are
// and only the last rectangle moves, by 60. Its top and bottom do not change because the vertical
// mode is 0.
TEST_F(ArrangeTest, AGroupIsAlignedWholeAndUndoMovesItBack) {
  Lay({GroupMarker(kGroupBeginObject, {40, 10, 80, 30}, 4), Rectangle(40, 10, 60, 20),
       Rectangle(70, 20, 80, 30), GroupMarker(kGroupEndObject, {40, 10, 80, 30}, 4),
       Rectangle(10, 50, 20, 60)});
  Select({0, 1, 2, 3, 4});
  WindowStateOf(file)->alignFirst = 3;  // right edges: 80
  WindowStateOf(file)->alignSecond = 0;
  ApplyToSelection(file, kAlignAttribute, 1);
  EXPECT_EQ(Bounds(1), (std::vector<int16_t>{40, 10, 60, 20}));
  EXPECT_EQ(Bounds(4), (std::vector<int16_t>{70, 50, 80, 60}));
  PerformUndo(file);
  EXPECT_EQ(Bounds(4), (std::vector<int16_t>{10, 50, 20, 60}));
  // Through the entry point: group, lock, to the back.
  ApplyToSelection(file, kBringToFrontAttribute, 1);
  EXPECT_EQ(Order(), "(4 40 70 4) 10");
  ApplyToSelection(file, kSendToBackAttribute, 1);
  EXPECT_EQ(Order(), "(4 40 70 4) 10");
  ApplyToSelection(file, kLockAttribute, 1);
  EXPECT_TRUE(At(4).optionFlags & kObjectLocked);
  ApplyToSelection(file, kUnlockAttribute, 1);
  EXPECT_FALSE(At(4).optionFlags & kObjectLocked);
}

// The alignment settings' preview: three samples in a 200 by 60 area, moved by the modes.
TEST(AlignmentPreview, TheSamplesMoveAsTheModesSay) {
  struct Case {
    const char* what;
    uint8_t horizontal, vertical;
    std::vector<std::vector<int16_t>> samples;
  };
  const std::vector<int16_t> first{0, 0, 49, 15}, second{70, 20, 95, 37}, third{187, 41, 200, 60};
  // The samples are 49, 25 and 13 wide and align to the whole area, so centring puts the first at
  // 100 - 24 = 76. When distributing, only the middle sample moves: 49 + 56 = 105 across and 15 +
  // 4 = 19 down. The outer two stay at the area's ends, and the odd unit falls in the gap before
  // the third.
  const Case cases[] = {
      {"none", 0, 0, {first, second, third}},
      {"left edges", 1, 0, {first, {0, 20, 25, 37}, {0, 41, 13, 60}}},
      {"centres", 2, 0, {{76, 0, 125, 15}, {88, 20, 113, 37}, {94, 41, 107, 60}}},
      {"right edges", 3, 0, {{151, 0, 200, 15}, {175, 20, 200, 37}, third}},
      // Gaps of (187 - 49 - 25) div 2 = 56 on either side of the middle one.
      {"distributed across", 4, 0, {first, {105, 20, 130, 37}, third}},
      {"bottom edges", 0, 3, {{0, 45, 49, 60}, {70, 43, 95, 60}, third}},
      // (41 - 15 - 17) div 2 = 4 above and below it.
      {"distributed down", 0, 4, {first, {70, 19, 95, 36}, third}},
  };
  const Rect area{0, 0, 200, 60};
  for (const Case& k : cases) {
    Rect r[3];
    AlignmentPreviewRects(&area, k.horizontal, k.vertical, r);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ((std::vector<int16_t>{r[i].left, r[i].top, r[i].right, r[i].bottom}), k.samples[size_t(i)])
          << k.what << ", sample " << i;
  }
}

}  // namespace
