// The selection operations as a table over a layout of a few objects: what each operation
// leaves selected, where, of which type, and what Undo holds afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document_windows.h"
#include "fakes.h"
#include "geometry_test_scene.h"
#include "content_areas.h"
#include "content_view.h"
#include "edit_session.h"
#include "selection_operations.h"
#include "window_content.h"

namespace {

// Runs each selection operation on a small layout and compares the objects, the selection and the
// recorded undo kind with a table. A test lays its objects, marks some selected, calls the
// operation and reads the result back from the cached objects and the layout state. The selection
// is kept twice, as a flag in each object and as a count in the layout state, so tests set both
// before an operation and most read both afterwards. The duplicate offset and the kind of edit in
// progress are globals that outlive a call, which is why the order of steps matters in several
// cases.
class SelectionOperationsTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    // The grid step the duplicate tests count on: a copy of an object at 10 lands at 10 + 6 = 16.
    WindowStateOf(file)->gridSpacing = 6;
    SetLayoutHeight(500);
    // Layout mode, Undo keeping its copies in the window's store.
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
  }
  // Only adds flags and never clears one, so it has to follow a fresh Lay. The count is the number
  // of indexes passed, so an index listed twice would make it disagree with the flags.
  void Select(std::initializer_list<int16_t> indexes) {
    for (int16_t i : indexes) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = int16_t(indexes.size());
  }
  int16_t Live() {
    int16_t n = 0, count = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    for (int16_t i = 0; i < count; ++i) n += !(LayoutObjectAt(i, h)->stateFlags & kObjectDeleted);
    return n;
  }
};

// Takes the object by value, so the caller's own is untouched and the result can stand directly in
// a table row.
LayoutObject Locked(LayoutObject o) {
  o.optionFlags |= kObjectLocked;
  return o;
}

// Starts from a rectangle so that ShapeObject fills the common part, then turns it into a field;
// the type has to be overwritten after ShapeObject has set it.
LayoutObject FieldWith(Rect bounds, int16_t repetitions) {
  LayoutObject o = ShapeObject(kRectangleObject, bounds);
  o.objectType = kFieldObject;
  o.field.repetitions = repetitions;
  o.field.fieldKind = 1;
  o.field.resultType = 1;
  return o;
}

TEST_F(SelectionOperationsTest, OperationsOnTheSelection) {
  struct Case {
    const char* what;
    std::vector<LayoutObject> objects;
    // The elements live as long as the cases array, because each row is initialised in place. A
    // Case copied out to outlive that array would be left with a dangling list.
    std::initializer_list<int16_t> selected;
    // May contain more than the operation checked, since some results depend on what came before,
    // such as a move before a duplicate.
    std::function<void(FileRecord*)> act;
    std::vector<int16_t> selectedAfter;
    // A deleted object keeps its place in the list, so the delete case still expects two
    // rectangles.
    std::vector<Rect> boundsAfter;  // of every object, in order
    std::vector<uint8_t> typesAfter;
    // As the rows show, 4 is left by a delete, 3 by a duplicate, 9 by a resize and 0 by a move
    // that was taken back.
    uint8_t undoAfter;
  };
  // The sides are given as left, top, right, bottom: b is 60 wide and 40 high, and its right side
  // of 160 is the one that passes 8000 when moved by 7950.
  const Rect a{10, 10, 50, 50}, b{100, 20, 160, 60};
  const Case cases[] = {
      {"delete leaves a locked object selected",
       {ShapeObject(kRectangleObject, a), Locked(ShapeObject(kOvalObject, b))},
       {0, 1},
       [](FileRecord* f) { DeleteSelectedObjects(f); },
       {1},
       {a, b},
       {kRectangleObject, kOvalObject},
       4},
      {"duplicate after a move repeats the move's offset",
       {ShapeObject(kRectangleObject, a)},
       {0},
       [](FileRecord* f) {
         SelectObjectsByType(f, -1, true, false, 0);  // a click: the offset is the grid
         // Has to come between the other two calls: the selection sets the offset back to the
         // grid, the move adds its own distance, and the duplicate then uses the sum.
         MoveSelectedObjects(f, 20, 30, false);
         DuplicateSelectedObjects(f, true);
       },
       {1},
       {{30, 40, 70, 80}, {56, 76, 96, 116}},  // moved by (20, 30); the copy by (6 + 20, 6 + 30)
       {kRectangleObject, kRectangleObject},
       3},
      {"duplicate after a click uses the grid",
       {ShapeObject(kRectangleObject, a)},
       {0},
       [](FileRecord* f) { DuplicateSelectedObjects(f, false); },
       {1},
       {a, {16, 16, 56, 56}},
       {kRectangleObject, kRectangleObject},
       3},
      {"a move past 8000 is taken back and Undo is empty",
       {ShapeObject(kRectangleObject, a), ShapeObject(kOvalObject, b)},
       {0, 1},
       [](FileRecord* f) { MoveSelectedObjects(f, 7950, 0, false); },  // the oval would end at 8110
       {0, 1},
       {a, b},
       {kRectangleObject, kOvalObject},
       0},
      {"resizing past a line's side mirrors it",
       {ShapeObject(kRisingLineObject, {100, 10, 140, 50}), ShapeObject(kRectangleObject, {150, 10, 190, 50})},
       {0, 1},
       [](FileRecord* f) {
         // The rectangle's right handle dragged past the line's left side: x' = 100 - 2/3 (x - 100).
         const Rect before{100, 10, 190, 50}, after{100, 10, 40, 50};
         // The new right side, 40, lies left of the new left side, 100, and that reversal is what
         // asks for mirroring, so the rectangle must not be put in order first. The scale is -60 /
         // 90. The rectangle's sides go from 150 to 66.7, rounded to 67, and from 190 to 40, and
         // are stored smaller first. Mirrored across one axis, a rising line becomes a falling
         // one.
         ResizeSelectedObjects(f, &before, &after, 3, true);
       },
       {0, 1},
       {{73, 10, 101, 50}, {40, 10, 67, 50}},  // the line's centre line is what is mapped
       {kFallingLineObject, kRectangleObject},
       9},
      {"a field of 3 repetitions keeps 3",
       {FieldWith({10, 10, 60, 70}, 3)},
       {0},
       [](FileRecord* f) {
         // Height and width both double, from 60 to 120 and from 50 to 100. The three repetitions
         // share the larger height; the room gained must not turn into more repetitions.
         const Rect before{10, 10, 60, 70}, after{10, 10, 110, 130};
         ResizeSelectedObjects(f, &before, &after, 3, false);
       },
       {0},
       {{10, 10, 110, 130}},
       {kFieldObject},
       9},
  };
  for (const Case& c : cases) {
    // Empties the layout so that the objects added next get the indexes 0, 1 and so on that the
    // table uses.
    Lay({});
    for (const LayoutObject& o : c.objects) ASSERT_TRUE(AddCachedLayoutObject(slot_, &o));
    Select(c.selected);
    // Cleared for each row, otherwise the kind left by the row before could pass for this one's.
    LayoutStateOf(file)->undoKind = 0;
    c.act(file);
    EXPECT_EQ(Selected(), c.selectedAfter) << c.what;
    int16_t count = 0;
    // Fetched after the operation, because a duplicate adds an object and changes the count.
    Handle h = CachedLayoutObjects(slot_, &count);
    // Has to stop the test on a mismatch, since the loop below uses the object index to reach into
    // the expected vectors.
    ASSERT_EQ(size_t(count), c.boundsAfter.size()) << c.what;
    for (int16_t i = 0; i < count; ++i) {
      const LayoutObject* o = LayoutObjectAt(i, h);
      const Rect& r = c.boundsAfter[size_t(i)];
      // Compared as vectors so that a failure prints all four sides at once.
      EXPECT_EQ(std::vector<int16_t>({o->bounds.left, o->bounds.top, o->bounds.right, o->bounds.bottom}),
                std::vector<int16_t>({r.left, r.top, r.right, r.bottom}))
          << c.what << ", object " << i;
      EXPECT_EQ(o->objectType, c.typesAfter[size_t(i)]) << c.what << ", object " << i;
      // The table's only field has 3 repetitions, so the number can stand here instead of in a
      // column.
      if (o->objectType == kFieldObject) EXPECT_EQ(o->field.repetitions, 3) << c.what;
    }
    EXPECT_EQ(LayoutStateOf(file)->undoKind, c.undoAfter) << c.what;
    // The count has to agree with the flags that Selected() reads; an operation that updates one
    // without the other fails here.
    EXPECT_EQ(LayoutStateOf(file)->selectedCount, int16_t(c.selectedAfter.size())) << c.what;
  }
}

// Duplicating one field alone makes it the last field used and opens Specify Field for the
// copy; with another object beside it, or for another type, neither happens.
TEST_F(SelectionOperationsTest, DuplicatingOneFieldAloneSpecifiesTheCopy) {
  LayoutObject field = FieldWith({10, 10, 60, 30}, 1);
  // The bytes not listed are zero, and the full six are copied and compared. Both values begin
  // with non-zero bytes, so they can't be confused with the cleared state set before each
  // duplicate.
  const uint8_t key[6] = {2, 3, 7}, relationship[6] = {1, 4};
  std::memcpy(field.field.fieldKey, key, sizeof key);
  std::memcpy(field.field.relationshipId, relationship, sizeof relationship);
  const LayoutObject box = ShapeObject(kRectangleObject, {100, 10, 150, 30});
  struct Case {
    const char* what;
    std::initializer_list<int16_t> selected;
    std::vector<std::string> calls;
    bool remembered;
  };
  const Case cases[] = {
      {"one field: the copy (index 2) is specified", {0}, {"SpecifyFieldForObject 2"}, true},
      {"a field with a rectangle: no dialog", {0, 1}, {}, false},
      {"one rectangle: no dialog", {1}, {}, false},
  };
  for (const Case& c : cases) {
    Lay({field, box});
    Select(c.selected);
    LayoutWindowState* state = LayoutStateOf(file);
    state->undoKind = 0;
    // The first case fills in both ids. Without clearing them the two cases that expect nothing
    // remembered would still find the field's key.
    std::memset(state->lastFieldKey, 0, sizeof state->lastFieldKey);
    std::memset(state->lastRelationshipId, 0, sizeof state->lastRelationshipId);
    // Emptied after the layout is set up, so that the lines read below come from the duplicate
    // alone.
    fakes::Log().clear();
    DuplicateSelectedObjects(file, false);
    std::vector<std::string> calls;
    // Only the dialog's lines are kept; the position 0 given to rfind makes it a test for a
    // prefix.
    for (const std::string& line : fakes::Log())
      if (line.rfind("SpecifyFieldForObject", 0) == 0) calls.push_back(line);
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(std::memcmp(state->lastFieldKey, key, sizeof key) == 0, c.remembered) << c.what;
    EXPECT_EQ(std::memcmp(state->lastRelationshipId, relationship, sizeof relationship) == 0,
              c.remembered) << c.what;
    // The duplicate is recorded for Undo in all three cases, whether or not the dialog opens.
    EXPECT_EQ(state->undoKind, 3) << c.what;
  }
}

TEST_F(SelectionOperationsTest, SelectingByTypeLeavesGroupMembersAndTheSkippedGroupAlone) {
  Lay({ShapeObject(kRectangleObject, {0, 0, 10, 10}),              // 0
       GroupMarker(kGroupBeginObject, {20, 0, 40, 10}, 4),        // 1
       ShapeObject(kRectangleObject, {20, 0, 30, 10}),            // 2 a member
       ShapeObject(kOvalObject, {30, 0, 40, 10}),                 // 3 a member
       GroupMarker(kGroupEndObject, {20, 0, 40, 10}, 4),          // 4
       ShapeObject(kOvalObject, {50, 0, 60, 10})});               // 5
  // The last argument is a set of type bits. Object 0 matches, but rectangle 2 does not get
  // selected, since a member goes with its group and the group's type is not in the set.
  SelectObjectsByType(file, -1, true, false, 1u << kRectangleObject);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{0}));
  // An empty set of types means no filter, so the group's markers and members are selected along
  // with the single objects.
  SelectObjectsByType(file, -1, true, false, 0);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(CountSelectedObjects(file), 6);
  // A click on the group: everything else deselected.
  SelectObjectsByType(file, 4, false, false, 0);
  // The click named the end marker, 4, and the selection runs back to the begin marker, 1, so a
  // group is selected as a whole from its markers.
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 4);
  // A click also puts the duplicate offset back to the grid step from SetUp.
  EXPECT_EQ(DuplicateOffset.h, 6);
  Rect bounds;
  SelectionBounds(file, &bounds, true, false);
  EXPECT_EQ(std::vector<int16_t>({bounds.left, bounds.right}), std::vector<int16_t>({20, 40}));
}

}  // namespace

namespace {

// The point a context menu opened from the keyboard comes up at: the centre of the front-most
// selected object (its half-extents cut towards zero), zoomed, in the whole window past the
// scrolled-off part and the rulers.
TEST_F(SelectionOperationsTest, TheContextPointIsTheFrontSelectedObjectsCentreInTheWindow) {
  struct Case {
    const char* what;
    Rect front;
    int16_t zoom, scrollH, scrollV;
    uint16_t viewOptions;
    Point want;
  };
  const int16_t r = RulerThickness;
  // The content starts 40 down in the window, so a centre of (30, 30) becomes (30, 70). Doubling
  // the zoom gives (60, 60 + 40). Scrolling by (20, 10) takes that much off. For the odd size, 41
  // / 2 is 20 and 43 / 2 is 21, giving 10 + 20 and 10 + 21 + 40.
  const Case cases[] = {
      {"at 100 %", {10, 10, 50, 50}, 100, 0, 0, 0, {30, 70}},
      {"inside out", {50, 50, 10, 10}, 100, 0, 0, 0, {30, 70}},
      {"odd extents cut towards zero", {10, 10, 51, 53}, 100, 0, 0, 0, {30, 71}},
      {"at 200 %", {10, 10, 50, 50}, 200, 0, 0, 0, {60, 100}},
      {"scrolled", {10, 10, 50, 50}, 100, 20, 10, 0, {10, 60}},
      {"past the rulers", {10, 10, 50, 50}, 100, 0, 0, kViewGraphicRulers,
       {int16_t(30 + r), int16_t(70 + r)}},
  };
  for (const Case& c : cases) {
    // The later object is the one in front. The first one's centre is at 230, so choosing the
    // wrong object would show in each case.
    Lay({ShapeObject(kRectangleObject, {200, 200, 260, 260}), ShapeObject(kOvalObject, c.front)});
    file->zoom = c.zoom;
    file->scrollPosition = Point{c.scrollH, c.scrollV};
    file->viewOptions = c.viewOptions;
    ContentViewOf(file)->contentRect = Rect{0, 40, 400, 300};
    // Starts at a value that is not expected, so the zeros checked below prove that the point is
    // written even when the call returns false.
    Point at{-1, -1};
    EXPECT_FALSE(SelectionContextPoint(file, &at)) << c.what << ": nothing selected";
    EXPECT_EQ(at.h, 0) << c.what;
    EXPECT_EQ(at.v, 0) << c.what;
    Select({0, 1});  // both; the oval lies in front
    ASSERT_TRUE(SelectionContextPoint(file, &at)) << c.what;
    EXPECT_EQ(at.h, c.want.h) << c.what;
    EXPECT_EQ(at.v, c.want.v) << c.what;
  }
  // The last case leaves the ruler option set, so the window is put back to 100 %, unscrolled and
  // without options.
  file->zoom = 100;
  file->scrollPosition = Point{0, 0};
  file->viewOptions = 0;
}

// A value being typed into the Size palette is ended when the selection changes; another
// edit is left alone.
TEST_F(SelectionOperationsTest, AChangedSelectionEndsTheSizePalettesEdit) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50})});
  Select({0});
  const uint8_t kinds[] = {kEditKindSizePalette, kEditKindField, kEditKindNone};
  for (uint8_t kind : kinds) {
    EditKind = kind;
    fakes::Log().clear();
    SelectionChanged(file, false, false);
    bool ended = false;
    // The whole line is compared, so a call logged with another argument would not count as the
    // edit being ended.
    for (const std::string& line : fakes::Log()) ended |= line == "DeactivateFieldEditor 1";
    EXPECT_EQ(ended, kind == kEditKindSizePalette) << int(kind);
  }
  // EditKind is a global and would carry over into whatever runs next.
  EditKind = kEditKindNone;
}

}  // namespace
