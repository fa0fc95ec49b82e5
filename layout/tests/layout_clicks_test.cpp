// Presses in a Layout-mode window over a real local store, on the scripted mouse: selecting,
// toggling, moving and duplicating by a drag, resizing by a handle, the marquee, the
// double-click rule, and the insertion point of a window entering Layout mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_view.h"
#include "default_format.h"
#include "document_windows.h"
#include "edit_session.h"
#include "fakes.h"
#include "file_record.h"
#include "geometry.h"
#include "geometry_test_scene.h"
#include "layout_clicks.h"
#include "layout_fakes.h"
#include "layout_mode_areas.h"
#include "part_view.h"
#include "port_stack.h"
#include "selection_drag.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "tb_events.h"
#include "tb_mouse.h"
#include "tb_time.h"
#include "window_frame_state.h"

namespace {

// The keys the scripted mouse samples report as held, apart from the modifiers word of the event.
// A test that holds a key through a drag passes both, as in kCommandModifier with Keys{1, 0}; with
// the defaults no key is down.
struct Keys {
  uint8_t copy = 0, shift = 0;  // GetKeys elements 0 and 1
};

class LayoutClickTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    SetLayoutHeight(500);
    // LayoutMouseDown gets its file from here ready for use: in Layout mode, with a port and a
    // fresh frame state. The layout's height of 500 puts the part boundary below the objects of
    // LayTwo, so their presses do not meet it.
    file->mode = kLayoutMode;
    file->secondaryPort = &port_;
    ResetFrameState(file);
    // The window holds the layout's edit lock already: the layout may be changed.
    LayoutStateOf(file)->changed = 1;
    fakes::Log().clear();
    // LastClick is a global that outlives a test. With -1 for index and time, the first click of a
    // test cannot pair with the last click of the one before and count as a double-click.
    LastClick = LastClickRecord{-1, -1, {0, 0}};
    // Far ahead: holding the button never starts a drag by time alone.
    now_ = TickCount() + 100000;
  }
  void TearDown() override {
    // The file must let go of port_ before the base scene is taken down.
    file->secondaryPort = nullptr;
    TrackingScene::TearDown();
  }
  // The two rectangles every test starts from: 0 at (100, 100), 1 at (300, 100).
  void LayTwo() {
    // Rectangles are left, top, right, bottom: each object is 100 wide and 50 high, with a gap
    // from 200 to 300 between them. The points (150, 120) and (350, 120) used throughout lie well
    // inside, away from the corners where the handles are.
    Lay({ShapeObject(kRectangleObject, {100, 100, 200, 150}),
         ShapeObject(kRectangleObject, {300, 100, 400, 150})});
  }
  // A press at from, the mouse moved to to and released there; keys held throughout.
  void Press(Point from, Point to, uint16_t modifiers = 0, Keys keys = {}, uint32_t when = 0) {
    const uint8_t k[2] = {keys.copy, keys.shift};
    // Each sample is a position, the button (1 down, 0 up) and the key state. Press({150, 120},
    // {180, 140}) ends up with five: the start twice, (165, 130), (180, 140) and the release
    // there. A click has three: the start twice and the release.
    std::vector<tb::MouseSample> samples = {{from, 1, {k[0], k[1], 0, 0}}};
    // An unmoved press gets no samples between button down and release, so it can pass for a plain
    // click.
    if (to.h != from.h || to.v != from.v) {
      samples.push_back({Point{int16_t((from.h + to.h) / 2), int16_t((from.v + to.v) / 2)}, 1, {k[0], k[1], 0, 0}});
      samples.push_back({to, 1, {k[0], k[1], 0, 0}});
    }
    // The release still carries the keys, because a drop reads them at its end: the copy key must
    // be down then for the selection to be duplicated.
    samples.push_back({to, 0, {k[0], k[1], 0, 0}});
    // The press itself is taken first: the keys held are those of the button going down.
    samples.insert(samples.begin(), samples.front());
    // From here mouse reads are answered from the samples, in order. ML_StillDown uses up the
    // doubled first one, so LayoutMouseDown begins with the button still down at the starting
    // point.
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    ML_StillDown();
    EventRecord e{};
    e.what = kMouseDownEvent;
    // A time of 0 means now_, so a test that needs its own time must give another value. Presses
    // without a time all carry the same now_ within one test.
    e.when = when ? when : now_;
    e.where = from;
    e.modifiers = modifiers;
    LayoutMouseDown(file, &e);
    // The script is withdrawn before the vector holding its samples goes out of scope.
    tb::ScriptMouse(nullptr, 0);
  }
  void Click(Point at, uint16_t modifiers = 0, uint32_t when = 0) { Press(at, at, modifiers, {}, when); }
  // Compares whole log entries, arguments included: "BeginTextObjectEdit 0" is not found by its
  // name alone or with another index.
  bool Logged(const std::string& call) {
    const auto& log = fakes::Log();
    return std::find(log.begin(), log.end(), call) != log.end();
  }
  // Reads the number of objects from the layout's cache, so copies made by a drop are counted too.
  int16_t Count() {
    int16_t count = 0;
    CachedLayoutObjects(slot_, &count);
    return count;
  }

  // The default press time in ticks, set anew for each test by SetUp.
  uint32_t now_ = 0;
};

TEST_F(LayoutClickTest, AClickSelectsShiftTogglesEmptySpaceClears) {
  LayTwo();
  struct Step {
    const char* what;
    Point at;
    uint16_t modifiers;
    std::vector<int16_t> selected;
  };
  // The steps share one layout, and each begins with the selection the step before it left, so
  // their order matters: the fourth can only show that both stay selected because the third added
  // the first object.
  const Step steps[] = {
      {"a click on the first selects it", {150, 120}, 0, {0}},
      {"a click on the second selects it alone", {350, 120}, 0, {1}},
      {"shift adds the first", {150, 120}, kShiftModifier, {0, 1}},
      {"a click on a selected one keeps the rest", {150, 120}, 0, {0, 1}},
      {"shift on a selected one deselects it, nothing else", {350, 120}, kShiftModifier, {0}},
      {"empty space clears the selection", {500, 400}, 0, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    fakes::Log().clear();
    Click(s.at, s.modifiers);
    EXPECT_EQ(Selected(), s.selected);
    // The window's count must follow the objects' own selected state after each click, also down
    // to 0 in empty space.
    EXPECT_EQ(LayoutStateOf(file)->selectedCount, int16_t(s.selected.size()));
    EXPECT_EQ(LastClick.point.h, s.at.h);
    EXPECT_EQ(LastClick.point.v, s.at.v);
  }
  EXPECT_EQ(LastClick.index, -1);  // the last click hit nothing
}

TEST_F(LayoutClickTest, PressesTheObjectsLeaveGoOnToThePartBoundary) {
  // These routines are registered per mode, outside the fixture, so the test has to take them out
  // again at its end.
  SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
  file->focusArea = 0;
  LayTwo();
  // Serves as a marker: it stays 0 as long as no press reaches the part code.
  PartClickTime = 0;
  // On an object the press is the object's, also on the boundary's row.
  Lay({ShapeObject(kRectangleObject, {100, 100, 200, 150}), ShapeObject(kRectangleObject, {300, 480, 400, 520})});
  // Row 499 is the boundary's row of a part 500 high, and also lies in the second object, which
  // spans 480 to 520. Dragging 30 up moves the object to 450 to 490 and leaves the part at 500.
  Press({350, 499}, {350, 469});
  EXPECT_EQ(At(1).bounds.top, 450);
  EXPECT_EQ(PartAt(PartListOf(file), 0)->partHeight, 500);
  EXPECT_EQ(PartClickTime, 0u);
  // In empty space the boundary under it is dragged, up to the moved object's bottom.
  Press({600, 499}, {600, 470});
  // The drag asks for 29 less, about 471, but the object just moved ends at 490, and the part
  // cannot become shorter than that.
  EXPECT_EQ(PartAt(PartListOf(file), 0)->partHeight, 490);
  EXPECT_NE(PartClickTime, 0u);
  EXPECT_EQ(Selected(), std::vector<int16_t>{1}) << "a boundary press keeps the objects selected";
  SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
}

TEST_F(LayoutClickTest, ADragMovesTheSelectionByTheDraggedDistance) {
  struct Case {
    const char* what;
    int16_t zoom;
    int16_t grid;  // 0: no snapping
    Point from, to;
    Rect first, second;
  };
  // At 200 % the press at (300, 240) is layout point (150, 120), and the 60 by 40 pixels dragged
  // are 30 by 20 in the layout. On the 10-point grid a drag of 27 by 14 snaps to 30 by 10, giving
  // left 130 and top 110. A drop at 850 is beyond the 800-wide screen.
  const Case cases[] = {
      {"one object", 100, 0, {150, 120}, {180, 140}, {130, 120, 230, 170}, {300, 100, 400, 150}},
      {"at 200 % the layout moves half the pixels", 200, 0, {300, 240}, {360, 280}, {130, 120, 230, 170},
       {300, 100, 400, 150}},
      {"on a 10-point grid", 100, 10, {150, 120}, {177, 134}, {130, 110, 230, 160}, {300, 100, 400, 150}},
      {"1 pixel is no drag", 100, 0, {150, 120}, {151, 120}, {100, 100, 200, 150}, {300, 100, 400, 150}},
      {"dropped outside the objects' area: nothing moves", 100, 0, {150, 120}, {850, 120}, {100, 100, 200, 150},
       {300, 100, 400, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayTwo();
    file->zoom = c.zoom;
    WindowStateOf(file)->gridSpacing = c.grid;
    // Snapping hangs on the view option as well as on the spacing, so the flag is set or cleared
    // for each case and does not carry over from the grid case.
    if (c.grid) file->viewOptions |= kViewGridSnap;
    else file->viewOptions &= ~kViewGridSnap;
    Press(c.from, c.to);
    EXPECT_TRUE(RectEqual(&At(0).bounds, &c.first))
        << At(0).bounds.left << "," << At(0).bounds.top << "," << At(0).bounds.right << "," << At(0).bounds.bottom;
    EXPECT_TRUE(RectEqual(&At(1).bounds, &c.second));
    // The press selects the object even when the drag comes to nothing, as with 1 pixel or a drop
    // outside.
    EXPECT_EQ(Selected(), std::vector<int16_t>{0});
  }
  file->viewOptions &= ~kViewGridSnap;
}

TEST_F(LayoutClickTest, BothSelectedMoveTogetherAndTheCopyKeyDuplicates) {
  LayTwo();
  Click({150, 120});
  Click({350, 120}, kShiftModifier);
  // The press is on the first object, yet both move by 20 and 10, since a press on a selected
  // object keeps the rest selected.
  Press({150, 120}, {170, 130});
  EXPECT_EQ(At(0).bounds.left, 120);
  EXPECT_EQ(At(1).bounds.left, 320);
  EXPECT_EQ(At(1).bounds.top, 110);

  // With the copy key held at the drop the selection is copied at the offset, which the next
  // Duplicate repeats.
  Press({170, 130}, {200, 130}, kCommandModifier, Keys{1, 0});
  // Stops the test here if no copies were made, because objects 2 and 3 are read below.
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(At(0).bounds.left, 120);  // the originals stay
  EXPECT_EQ(At(2).bounds.left, 150);
  EXPECT_EQ(At(3).bounds.left, 350);
  // The copies come after the originals in the list and take over the selection.
  EXPECT_EQ(Selected(), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(DuplicateOffset.h, 30);
  EXPECT_EQ(DuplicateOffset.v, 0);
  // Attribute 34 is bit 2 of byte 4, as 34 = 4 * 8 + 2, which gives the mask 0x04.
  EXPECT_TRUE(LayoutStateOf(file)->lastApplied.bits[4] & 0x04);  // attribute 34
}

TEST_F(LayoutClickTest, ALockedObjectIsNotMovedTheDragDrawsAMarquee) {
  LayTwo();
  At(0).optionFlags |= kObjectLocked;
  Press({150, 120}, {180, 140});
  // Had the drag moved the object, its left edge would be 130.
  EXPECT_EQ(At(0).bounds.left, 100);
  EXPECT_TRUE(Selected().empty()) << "the marquee inside the object selects nothing";
}

TEST_F(LayoutClickTest, ADragOnAHandleResizesTheSelection) {
  struct Case {
    const char* what;
    Point from, to;
    Rect expected;
  };
  // The dragged corner follows the mouse and the opposite one stays: from (100, 100) to (80, 90)
  // the left and top become 80 and 90, while right 200 and bottom 150 remain.
  const Case cases[] = {
      {"bottom-right", {200, 150}, {230, 170}, {100, 100, 230, 170}},
      {"top-left", {100, 100}, {80, 90}, {80, 90, 200, 150}},
      {"top-right", {200, 100}, {250, 60}, {100, 60, 250, 150}},
      {"held without moving: unchanged", {200, 150}, {200, 150}, {100, 100, 200, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayTwo();
    // The object is selected first, because only then is a press on its corner taken for a handle.
    Click({150, 120});
    ASSERT_EQ(Selected(), std::vector<int16_t>{0});
    Press(c.from, c.to);
    EXPECT_TRUE(RectEqual(&At(0).bounds, &c.expected))
        << At(0).bounds.left << "," << At(0).bounds.top << "," << At(0).bounds.right << "," << At(0).bounds.bottom;
    EXPECT_EQ(LastClick.time, -1) << "a handle click is never the first of a double-click";
  }
}

TEST_F(LayoutClickTest, AMarqueeSelectsWhatItEncloses) {
  struct Case {
    const char* what;
    Point from, to;
    Keys keys;
    std::vector<int16_t> selected;
  };
  // The marquee from (90, 90) to (150, 120) covers just part of the first object, which spans 100
  // to 200 and 100 to 150. It selects nothing by itself, but with the command key touching is
  // enough.
  const Case cases[] = {
      {"around the first", {90, 90}, {210, 160}, {}, {0}},
      {"around both", {90, 90}, {410, 160}, {}, {0, 1}},
      {"only touching: nothing", {90, 90}, {150, 120}, {}, {}},
      {"only touching with the command key", {90, 90}, {150, 120}, Keys{1, 0}, {0}},
      {"released unmoved: nothing", {50, 50}, {50, 50}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayTwo();
    Press(c.from, c.to, c.keys.copy ? kCommandModifier : 0, c.keys);
    EXPECT_EQ(Selected(), c.selected);
  }
  // Shift keeps the selection and toggles what the marquee takes.
  LayTwo();
  Click({150, 120});
  // This marquee encloses only the second object. It was not selected, so the toggle adds it, and
  // the first stays selected although it lies outside.
  Press({290, 90}, {410, 160}, kShiftModifier, Keys{0, 1});
  EXPECT_EQ(Selected(), (std::vector<int16_t>{0, 1}));
}

TEST_F(LayoutClickTest, ADoubleClickOnlyWithinTheDoubleClickTimeOnTheSameObject) {
  // Fixed times are given here instead of now_, so that the distance between two clicks is exact.
  // It must not be 0, which Press would replace by now_.
  const uint32_t t = 1000;
  // The limit itself is already too late: quick - 1 ticks after the first click opens the text,
  // quick ticks after it does not.
  const uint32_t quick = GetDblTime();
  struct Case {
    const char* what;
    Point second;
    uint32_t later;
    bool handleFirst;
    bool opened;
  };
  const Case cases[] = {
      {"in time on the same text", {150, 120}, quick - 1, false, true},
      {"at the double-click time: two clicks", {150, 120}, quick, false, false},
      {"in time on the other object", {350, 120}, 5, false, false},
      {"after a handle click", {150, 120}, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({ShapeObject(kTextObject, {100, 100, 200, 150}), ShapeObject(kTextObject, {300, 100, 400, 150})});
    Click({150, 120}, 0, t);
    // (200, 150) is the bottom-right corner of the object just selected, so this click lands on
    // its handle and breaks the pair.
    if (c.handleFirst) Click({200, 150}, 0, t);
    fakes::Log().clear();
    Click(c.second, 0, t + c.later);
    // Both indexes are looked for, so that opening the wrong object would fail the test as well.
    const bool opened = Logged("BeginTextObjectEdit 0") || Logged("BeginTextObjectEdit 1");
    EXPECT_EQ(opened, c.opened);
  }
  // With option a text's double-click opens its text format.
  Lay({ShapeObject(kTextObject, {100, 100, 200, 150})});
  Click({150, 120}, 0, t);
  Click({150, 120}, kOptionModifier, t + 1);
  EXPECT_TRUE(Logged("FormatCommandForResult 1"));
}

TEST_F(LayoutClickTest, HoldingStillPastTheDragDelayStartsADragThatMovesNothing) {
  LayTwo();
  Click({150, 120});
  // An anchor no press here can have: it changes only if a drag really starts, which the unmoved
  // object alone could not show.
  DragState.anchor = Point{-1, -1};
  // Dating the press 1000 ticks back makes the drag delay already over, without the test having to
  // wait.
  Press({150, 120}, {150, 120}, 0, {}, TickCount() - 1000);
  EXPECT_EQ(DragState.anchor.h, 150) << "the drag ran";
  EXPECT_EQ(At(0).bounds.left, 100);
  DragState.anchor = Point{-1, -1};
  Click({150, 120});
  EXPECT_EQ(DragState.anchor.h, -1) << "a quick release is a click";
}

TEST_F(LayoutClickTest, OtherToolsGoToTheirOwners) {
  LayTwo();
  FrameStateOf(file)->tool = kTextTool;
  Click({150, 120});
  // The text tool gets the press although it lies on the first object, and that object is not
  // selected.
  EXPECT_TRUE(Logged("TextToolClick 150,120 1"));
  EXPECT_TRUE(Selected().empty());
  FrameStateOf(file)->tool = 5;
  Click({500, 300});
  EXPECT_TRUE(Logged("CreationToolClick 500,300"));
}

TEST_F(LayoutClickTest, AControlClickOpensTheObjectsContextMenu) {
  LayTwo();
  Click({350, 120}, kControlModifier);
  // The 1 is the index of the object under the press, here the second.
  EXPECT_TRUE(Logged("LayoutContextClick 1"));
  EXPECT_EQ(At(1).bounds.left, 300);
}

TEST_F(LayoutClickTest, EnteringLayoutModePutsTheInsertionPointAThirdIn) {
  struct Case {
    int16_t zoom;
    Point scroll;
    Point expected;
  };
  ContentViewOf(file)->contentRect = Rect{0, 0, 600, 300};
  // A third of the 600 by 300 content is (200, 100) in pixels. The scroll position is added and
  // the sum divided by the zoom: at 200 % with a scroll of (40, 20), (240, 120) becomes (120, 60).
  const Case cases[] = {
      {100, {0, 0}, {200, 100}},
      {200, {0, 0}, {100, 50}},
      {200, {40, 20}, {120, 60}},
      {100, {40, 20}, {240, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    file->zoom = c.zoom;
    file->scrollPosition = c.scroll;
    // Stale values, so that the checks below pass only if entering the mode really resets them.
    LastClick = LastClickRecord{3, 77, {1, 1}};
    DuplicateOffset.reset = 0;
    EnterLayoutMode(file);
    EXPECT_EQ(LastClick.index, -1);
    EXPECT_EQ(LastClick.time, 0);
    EXPECT_EQ(LastClick.point.h, c.expected.h);
    EXPECT_EQ(LastClick.point.v, c.expected.v);
    EXPECT_TRUE(DuplicateOffset.reset);
    Point kept{};
    ASSERT_TRUE(LayoutInsertionPoint(file, &kept));
    EXPECT_EQ(kept.h, c.expected.h);
  }
  file->scrollPosition = Point{0, 0};
}

TEST_F(LayoutClickTest, AFieldEditorThatWillNotLetGoKeepsTheClick) {
  LayTwo();
  EditActivity = kEditText;
  EditKind = kEditKindField;
  // Makes the fake field editor refuse to end its edit, as a real one may; the click must then be
  // dropped before it selects anything.
  fakes::SetFieldEditorLetsGo(0);
  Click({150, 120});
  // The fake and the edit globals are put back before the checks, since the read-only click below
  // must be refused for its own reason.
  fakes::SetFieldEditorLetsGo(1);
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
  EXPECT_TRUE(Logged("DeactivateFieldEditor 1"));
  EXPECT_TRUE(Selected().empty()) << "the field being edited would not let go";

  // Nor on a layout that may not be changed.
  file->readOnly = 1;
  Click({150, 120});
  file->readOnly = 0;
  EXPECT_TRUE(Selected().empty());
}

TEST_F(LayoutClickTest, ADoubleClickOpensWhatTheObjectAsks) {
  struct Case {
    const char* what;
    std::vector<LayoutObject> objects;
    uint16_t modifiers;
    std::string call;
  };
  LayoutObject field = ShapeObject(kFieldObject, {100, 100, 200, 150});
  // The result type is what the option case hands on: it appears as the 3 in
  // "FormatCommandForResult 3".
  field.field.resultType = 3;
  const Rect b{100, 100, 200, 150};
  // In the button case the begin marker is object 0, the text 1 and the end marker 2, hence
  // "DefineButton 2" although the press lies on the text.
  const std::vector<Case> cases = {
      {"a field: Specify Field", {field}, 0, "SpecifyFieldForObject 0"},
      {"a date field with option: its date format", {field}, kOptionModifier, "FormatCommandForResult 3"},
      {"a text: its editing", {ShapeObject(kTextObject, b)}, 0, "BeginTextObjectEdit 0"},
      {"a portal: Portal Setup", {ShapeObject(kPortalObject, b)}, 0, "DoPortalSetup"},
      {"a picture", {ShapeObject(kPictureObject, b)}, 0, "DoubleClickPictureObject 0"},
      {"a button: Define Button on its end marker",
       {GroupMarker(kGroupBeginObject, b, 3), ShapeObject(kTextObject, b), GroupMarker(kGroupEndObject, b, 3, 1)},
       0, "DefineButton 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({});
    for (const LayoutObject& o : c.objects) ASSERT_TRUE(AddCachedLayoutObject(slot_, &o));
    Click({150, 120}, 0, 1000);
    // Cleared between the clicks, so that only what the second one, a tick later, calls can
    // satisfy the check.
    fakes::Log().clear();
    Click({150, 120}, c.modifiers, 1001);
    EXPECT_TRUE(Logged(c.call));
  }
}

TEST_F(LayoutClickTest, TheClickedObjectsFormatBecomesTheCurrentOne) {
  // The default format is a global shared with other tests, so it is saved here and restored at
  // the end.
  const DefaultFormat saved = gDefaultFormat;
  LayoutObject o = ShapeObject(kOvalObject, {100, 100, 200, 150}, 7, 3);
  o.shape.pen.colour = ColorValue{1, 2, 3, 0};
  // A value that must not get through: the fill's reserved byte has to arrive in the default
  // format as 0.
  o.shape.fill.reserved = 9;
  o.shape.fill.colour = ColorValue{4, 5, 6, 0};
  const Rect b{300, 100, 400, 150};
  Lay({o, GroupMarker(kGroupBeginObject, b, 3), ShapeObject(kRectangleObject, b, 2, 5),
       GroupMarker(kGroupEndObject, b, 3)});
  EXPECT_EQ(LoadFormatFromObject(file, 0), kOvalObject);
  EXPECT_EQ(gDefaultFormat.pen.width, 3);
  EXPECT_EQ(gDefaultFormat.pen.colour.blue, 3);
  EXPECT_EQ(gDefaultFormat.fill.pattern, 7);
  EXPECT_EQ(gDefaultFormat.fill.reserved, 0);
  EXPECT_EQ(gDefaultFormat.fill.colour.green, 5);
  // From a group's end marker the scan goes down to the object below it.
  EXPECT_EQ(LoadFormatFromObject(file, 3), kRectangleObject);
  EXPECT_EQ(gDefaultFormat.pen.width, 5);
  // A group's begin marker gives nothing.
  EXPECT_EQ(LoadFormatFromObject(file, 1), kGroupBeginObject);
  EXPECT_EQ(gDefaultFormat.pen.width, 5);

  // A command-click on an object makes the selection's format the file's default.
  fakes::Log().clear();
  Click({150, 120}, kCommandModifier);
  EXPECT_EQ(Selected(), std::vector<int16_t>{0});
  // The selection's format was merged and stored: the window's pen and fill are the oval's.
  const uint8_t* penAndFill = LayoutStateOf(file)->penAndFill;
  EXPECT_EQ(penAndFill[1], 3);  // pen width
  EXPECT_EQ(penAndFill[6], 7);  // fill pattern
  EXPECT_EQ(penAndFill[9], 5);  // fill green
  // The mask has one bit for each object type, so equality shows that an oval, and nothing else,
  // went into the summary.
  EXPECT_EQ(gSelectionSummary.objectTypeMask, 1u << kOvalObject);
  gDefaultFormat = saved;
}

TEST_F(LayoutClickTest, AClickWhileATextObjectIsEdited) {
  LayTwo();
  // The body's boundary lies under the first two clicks: a click used is never the part's.
  SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
  file->focusArea = 0;
  // A part 301 high has its boundary on row 300, where the first two cases click.
  SetLayoutHeight(301);
  PartClickTime = 0;
  EditActivity = kEditText;
  EditKind = kEditKindLayout;
  struct Case {
    const char* what;
    int16_t tool;
    Boolean keep;
    int16_t editedIndex;  // -1: no view rectangle known
    Point at;
    uint16_t modifiers;
    std::vector<std::string> calls;
  };
  // The text being edited spans 100 to 200 and 100 to 150, so (204, 154) is 4 pixels beyond its
  // right and bottom edges and still counts as on it. The number after EndTextObjectEdit differs
  // between the pointer, 1, and the kept text tool, 0.
  const Case cases[] = {
      {"outside with the pointer: the edit ends, the object selected", kPointerTool, 0, -1, {500, 300}, 0,
       {"EndTextObjectEdit 1"}},
      {"outside with a kept text tool: ended, and a new text there", kTextTool, 1, -1, {500, 300}, 0,
       {"EndTextObjectEdit 0", "TextToolClick 500,300 1"}},
      {"a control-click within 5 pixels of the text: its context menu", kPointerTool, 0, 0, {204, 154},
       kControlModifier, {"LayoutContextClick 0"}},
      {"a plain click inside goes to the text alone", kPointerTool, 0, 0, {150, 120}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStateOf(file)->tool = c.tool;
    FrameStateOf(file)->toolLocked = c.keep;
    fakes::SetActiveTextObject(Rect{100, 100, 200, 150}, c.editedIndex);
    fakes::Log().clear();
    Click(c.at, c.modifiers);
    // Only the calls that end an edit, use the text tool or open a context menu are compared, in
    // order; other log entries do not matter here.
    std::vector<std::string> calls;
    for (const std::string& l : fakes::Log())
      if (l.rfind("EndText", 0) == 0 || l.rfind("TextTool", 0) == 0 || l.rfind("LayoutContext", 0) == 0)
        calls.push_back(l);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(PartClickTime, 0u) << "the click is used";
    EXPECT_EQ(PartAt(PartListOf(file), 0)->partHeight, 301);
    EXPECT_TRUE(Selected().empty());
  }
  // The edited object, the area routines and the edit globals lie outside the fixture, so they are
  // reset by hand for the tests that follow.
  fakes::SetActiveTextObject(Rect{}, -1);
  SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
}

}  // namespace
