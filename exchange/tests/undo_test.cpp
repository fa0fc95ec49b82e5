// Undo and Redo over a real local store: layout object operations taken back and applied
// again from the copies kept in the window's store, typing taken back from the text
// snapshot, the Edit menu's text by kind and direction, and the cases that leave nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edit_session.h"
#include "fakes.h"
#include "geometry_test_scene.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_undo.h"
#include "new_objects.h"
#include "object_records.h"
#include "qte_test_util.h"
#include "selection_operations.h"
#include "text_input.h"
#include "text_undo.h"
#include "undo.h"

namespace {

// Fixture for layout undo. The file's temporary store is the test's own store, so the copies Undo
// keeps can be looked up there by slot key.
class LayoutUndoTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    WindowStateOf(file)->gridSpacing = 6;
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
    InitUndo();
  }
  void TearDown() override {
    // Undo is forgotten first, while the file and store set up by the base are still in place.
    ForgetUndo(file);
    GeometryScene::TearDown();
  }
  // Marks are only added here, while the count is set to the size of the list. The two agree only
  // when no other object is selected and no index is given twice.
  void Select(std::initializer_list<int16_t> indexes) {
    for (int16_t i : indexes) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = int16_t(indexes.size());
  }
  // The objects present (not marked deleted), byte for byte, their selection and changed
  // marks left out (Undo keeps its own marks there).
  std::string Present() {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    std::string out;
    for (int16_t i = 0; i < count; ++i) {
      // A copy of the object, so masking its marks below leaves the cached list as it is.
      LayoutObject o = *LayoutObjectAt(i, h);
      if (o.stateFlags & kObjectDeleted) continue;
      o.stateFlags &= uint8_t(~(kObjectSelected | kObjectChanged));
      out.append(reinterpret_cast<const char*>(&o), sizeof o);
    }
    return out;
  }
  int16_t PresentCount() { return int16_t(Present().size() / sizeof(LayoutObject)); }
  // The kind and whether the menu item would read Redo, as a pair that one EXPECT_EQ can check.
  std::pair<uint8_t, bool> Menu() {
    uint8_t kind = 0;
    Boolean redo = 0;
    ReadUndoMenuState(file, &kind, &redo);
    return {kind, redo != 0};
  }
};

LayoutObject Locked(LayoutObject o) {
  o.optionFlags |= kObjectLocked;
  return o;
}

// PerformUndo is a toggle: the first call undoes, the second redoes, the third undoes again, and
// the kind stays while the direction flips. The whole list is compared each time, so the locked
// object, selected with the others, must come back right as well.
TEST_F(LayoutUndoTest, UndoRestoresTheObjectsRedoAppliesTheChangeAgain) {
  struct Case {
    const char* what;
    std::function<void(FileRecord*)> act;
    uint8_t kind;
  };
  const Case cases[] = {
      {"move", [](FileRecord* f) { MoveSelectedObjects(f, 24, 36, false); }, 10},
      {"resize",
       [](FileRecord* f) {
         // Rects run left, top, right, bottom: 150 by 50 becomes 300 by 150, so the selection
         // grows to twice its width and three times its height.
         const Rect before{10, 10, 160, 60}, after{10, 10, 310, 160};
         ResizeSelectedObjects(f, &before, &after, 3, false);
       },
       9},
      {"delete", [](FileRecord* f) { DeleteSelectedObjects(f); }, 4},
      {"duplicate", [](FileRecord* f) { DuplicateSelectedObjects(f, false); }, 3},
      {"new",
       [](FileRecord* f) {
         ClearLayoutSelection(f, false, false);
         // Recorded before the object is added, so that the kept copy is the list without it and
         // Undo makes it disappear.
         RecordUndoAction(f, nullptr, 2);
         LayoutObject o = ShapeObject(kOvalObject, {200, 200, 260, 240});
         o.stateFlags = kObjectSelected | kObjectChanged;
         ObjectStyle style{};
         AddObjectToLayout(f, &o, &style);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50}), ShapeObject(kOvalObject, {100, 20, 160, 60}),
         Locked(ShapeObject(kRectangleObject, {300, 300, 340, 340}))});
    Select({0, 1, 2});
    // Kind 0 drops what the previous case left to undo, so each case starts with nothing recorded.
    RecordUndoAction(file, nullptr, 0);
    const std::string before = Present();
    c.act(file);
    const std::string after = Present();
    // An action that changed nothing would let the undo checks below pass without proving
    // anything.
    ASSERT_NE(before, after);
    EXPECT_EQ(Menu(), std::make_pair(c.kind, false));

    PerformUndo(file);
    EXPECT_EQ(Present(), before) << "undone";
    EXPECT_EQ(Menu(), std::make_pair(c.kind, true));
    PerformUndo(file);
    EXPECT_EQ(Present(), after) << "redone";
    EXPECT_EQ(Menu(), std::make_pair(c.kind, false));
    PerformUndo(file);
    EXPECT_EQ(Present(), before) << "undone again";
    // Present() leaves selection marks out, so the stored count is checked here against a fresh
    // count of the objects.
    EXPECT_EQ(CountSelectedObjects(file), LayoutStateOf(file)->selectedCount);
  }
}

// Deleting only marks an object, which keeps its index until another action is recorded. The move
// records one, so the rectangle is purged first and the copy kept for Undo holds the oval alone.
TEST_F(LayoutUndoTest, TheNextChangePurgesDeletedObjectsAndMovesAreTakenFromTheStoredList) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50}), ShapeObject(kOvalObject, {100, 20, 160, 60})});
  Select({0});
  DeleteSelectedObjects(file);
  int16_t count = 0;
  CachedLayoutObjects(slot_, &count);
  EXPECT_EQ(count, 2);  // kept, marked deleted, until the next recorded change
  Select({1});
  MoveSelectedObjects(file, 6, 6, false);
  CachedLayoutObjects(slot_, &count);
  EXPECT_EQ(count, 1);
  // The copy lies in the window's store under the first slot.
  unsigned char key[8];
  UndoSlotListKey(kUndoSlotA, key);
  EXPECT_TRUE(DbExists(store.number(), key));
  PerformUndo(file);
  // The oval was index 1 and became index 0 with the purge. The move took its left edge from 100
  // to 106, and Undo brings it back to 100.
  EXPECT_EQ(At(0).bounds.left, 100);
  // The copy for the move lay under the first slot; after the undo the second slot is the current
  // one.
  EXPECT_EQ(UndoSlotKey(), kUndoSlotB);
}

// Recording kind 0 discards the earlier move instead of adding a step: the menu reports nothing,
// PerformUndo leaves the objects where the move put them, and neither slot keeps a list in the
// store.
TEST_F(LayoutUndoTest, KindZeroLeavesNothingToUndo) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50})});
  Select({0});
  MoveSelectedObjects(file, 24, 0, false);
  const std::string moved = Present();
  RecordUndoAction(file, nullptr, 0);
  EXPECT_EQ(Menu(), std::make_pair(uint8_t(0), false));
  PerformUndo(file);
  EXPECT_EQ(Present(), moved);
  unsigned char key[8];
  for (uint8_t slot : {kUndoSlotA, kUndoSlotB}) {
    UndoSlotListKey(slot, key);
    EXPECT_FALSE(DbExists(store.number(), key)) << int(slot);
  }
}

TEST_F(LayoutUndoTest, APartChangeIsUndoneByThePartRoutinesAndAHeightChangeTogglesItsSign) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50})});
  Select({0});
  int16_t delta = 40;
  AdjustPartHeight(file, 0, &delta, 1);  // records a Move with a pending part change
  // Cleared after the adjustment, so a logged UndoPartChange can only come from the PerformUndo
  // below.
  fakes::Log().clear();
  const std::string objects = Present();
  PerformUndo(file);
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), "UndoPartChange"), fakes::Log().end());
  EXPECT_EQ(Present(), objects);

  RecordUndoAction(file, nullptr, 10);
  // Filled in after recording, so that the part and its change belong to this action and not to
  // the one before.
  LayoutStateOf(file)->undoPartIndex = 0;
  LayoutStateOf(file)->undoPartHeightChange = 30;
  const int16_t height = PartAt(PartListOf(file), 0)->partHeight;
  // Undo takes the recorded change off the height and turns its sign. From a height h, the first
  // call gives h - 30 and leaves -30 recorded; the second takes off -30 and gives h again.
  PerformUndo(file);
  EXPECT_EQ(PartAt(PartListOf(file), 0)->partHeight, height - 30);
  PerformUndo(file);
  EXPECT_EQ(PartAt(PartListOf(file), 0)->partHeight, height);
}

// Formatting keeps the stored text of the objects it concerns: Undo puts it back.
TEST_F(LayoutUndoTest, FormattingUndoPutsTheStoredTextBack) {
  // Starts from an empty layout, so the text object added below is At(0). The two texts differ in
  // length, 6 and 13 characters, so Undo must restore the length along with the characters.
  Lay({});
  LayoutObject text = ShapeObject(kTextObject, {10, 10, 200, 40});
  auto write = [&](const char* s) {
    FieldValue v{};
    v.holder = file;
    v.data = NewHandle(Size(std::strlen(s)));
    std::memcpy(*v.data, s, std::strlen(s));
    v.length = int32_t(std::strlen(s));
    ASSERT_TRUE(WriteObjectText(&v, &At(0), slot_, file));
    DisposeHandle(v.data);
  };
  // At(0) is looked up on every call instead of being held, so no pointer has to outlive a change
  // to the list. The handle is freed at the end only if DisposeFieldValue left it set.
  auto read = [&]() {
    FieldValue v{};
    v.holder = file;
    v.data = NewHandle(0);
    ReadObjectText(&v, &At(0), slot_, file);
    std::string out(*v.data, size_t(v.length));
    DisposeFieldValue(&v);
    if (v.data != nullptr) DisposeHandle(v.data);
    return out;
  };
  ASSERT_TRUE(AddCachedLayoutObject(slot_, &text));
  write("Before");
  Select({0});
  RecordUndoAction(file, nullptr, kUndoFormattingKind);
  write("After, longer");
  ASSERT_EQ(read(), "After, longer");
  PerformUndo(file);
  EXPECT_EQ(read(), "Before");
  PerformUndo(file);
  EXPECT_EQ(read(), "After, longer");
}

// Typing into a field's text: the real key path records one step, Undo takes every typed
// character back, Redo types them again.
class TextUndoTest : public LayoutUndoTest {
 protected:
  // Puts an editor holding "Hello" into an edit session with the caret at its end, at 5. The undo
  // kind and TextUndoStale are cleared last, so the first key typed starts from a known state.
  void SetUp() override {
    LayoutUndoTest::SetUp();
    file->mode = kBrowseMode;
    te_ = QTENew(nullptr);
    QTESetup s = qte_test::Loaded("Hello", Rect{0, 0, 200, 100});
    s.editing = 1;
    ASSERT_EQ(QTESetRecord(te_, &s), noErr);
    QTESetSelect(te_, 5, 5);
    BeginTextEditSession(file, te_, kEditKindField, 0);
    EditActivity = kEditText;
    LayoutStateOf(file)->undoKind = 0;
    TextUndoStale = 0;
  }
  // The session is reset and ActiveTextEdit cleared before the editor is disposed, so that no
  // global still points at it.
  void TearDown() override {
    FullEditReset();
    ActiveTextEdit = nullptr;
    QTEDispose(te_);
    LayoutUndoTest::TearDown();
  }
  void Type(const char* keys) {
    // The cast through uint8_t keeps a character above 127 from arriving as a negative key.
    for (const char* k = keys; *k; ++k) TypeKeyInActiveText(int16_t(uint8_t(*k)), 0, 0);
  }
  std::string Shown() { return qte_test::TextOf(te_); }
  QTEHandle te_ = nullptr;
};

// The six typed characters go and come back as one step. The caret is part of the snapshot too: it
// returns to 5, where it stood before the typing.
TEST_F(TextUndoTest, TypingThenUndoRestoresThePreviousText) {
  Type(" world");
  ASSERT_EQ(Shown(), "Hello world");
  EXPECT_EQ(Menu(), std::make_pair(uint8_t(1), false));
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Hello");
  int32_t a = 0, b = 0;
  QTEGetSelect(te_, &a, &b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(5, 5));
  EXPECT_EQ(Menu(), std::make_pair(uint8_t(1), true));
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Hello world");
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Hello");
}

// The click ends the first run, so one Undo takes back ">" alone and leaves "Hello!", not "Hello".
TEST_F(TextUndoTest, AClickBetweenTwoRunsOfTypingMakesTheSecondAStepOfItsOwn) {
  Type("!");
  ClickInActiveText(Point{0, 5}, 0);  // the caret to the start
  // Pins the caret to the start, so the result doesn't depend on where the click landed.
  QTESetSelect(te_, 0, 0);
  Type(">");
  ASSERT_EQ(Shown(), ">Hello!");
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Hello!");
}

// Recording for a read-only edit leaves the kind at the 0 given by SetUp, so PerformUndo has
// nothing to act on.
TEST_F(TextUndoTest, AReadOnlyEditRecordsNothing) {
  Edit.flags |= kEditReadOnly;
  RecordUndoAction(file, te_, 1);
  EXPECT_EQ(Menu(), std::make_pair(uint8_t(0), false));
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Hello");
}

// Both edits use the same editor te_, so the handle can't tell them apart; the session number kept
// with the snapshot does. "Hello" from the first edit must not replace "Other".
TEST_F(TextUndoTest, TheTextOfAnEndedEditIsNotPutIntoTheNext) {
  Type(" world");
  PartialEditReset();  // the field is left
  QTESetup s = qte_test::Loaded("Other", Rect{0, 0, 200, 100});
  s.editing = 1;
  ASSERT_EQ(QTESetRecord(te_, &s), noErr);
  QTESetSelect(te_, 5, 5);
  BeginTextEditSession(file, te_, kEditKindField, 0);
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Other");
  // Typing in the new edit is a step of its own.
  Type("!");
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Other");
  // The second call redoes the typing, which shows that the new edit has a snapshot of its own.
  PerformUndo(file);
  EXPECT_EQ(Shown(), "Other!");
}

// Showing another layout leaves nothing to undo: the copies belonged to the layout left.
class LayoutSwitchUndoTest : public LayoutStoreTest {
 protected:
  // Makes two layouts and opens the first, so that a test can leave it for the second.
  void SetUp() override {
    LayoutStoreTest::SetUp();
    OpenAsFile(&file_);
    for (int n : {1, 2}) keys_.push_back(MakeLayout(n, ""));
    fakes::SetFieldEditorLetsGo(1);
    ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
    file_.mode = kLayoutMode;
    InitUndo();
  }
  // Undo goes first, while the layouts are still open, and the state held for file_ is dropped
  // before the fixture's record goes away. CurrentFile is cleared so it doesn't keep pointing
  // there.
  void TearDown() override {
    ForgetUndo(&file_);
    CloseFileLayouts(&file_);
    DisposeLayoutParts(&file_);
    ForgetLayoutState(&file_);
    ForgetContentView(&file_);
    CurrentFile = nullptr;
    LayoutStoreTest::TearDown();
  }
  FileRecord file_{};
  std::vector<std::string> keys_;
};

TEST_F(LayoutSwitchUndoTest, GoingToAnotherLayoutClearsUndo) {
  LayoutObject o = ShapeObject(kRectangleObject, {10, 10, 50, 50});
  o.stateFlags = kObjectSelected;
  Handle objects = nullptr;
  int16_t count = 0;
  // Acquiring and releasing the objects brings the layout's list into the cache, which
  // AddCachedLayoutObject then extends.
  ASSERT_TRUE(AcquireLayoutObjects(&file_, &objects, &count));
  ReleaseLayoutObjects(&file_, &objects);
  ASSERT_TRUE(AddCachedLayoutObject(LayoutStateOf(&file_)->layoutSlot, &o));
  LayoutStateOf(&file_)->selectedCount = 1;
  MoveSelectedObjects(&file_, 24, 0, false);
  ASSERT_EQ(LayoutStateOf(&file_)->undoKind, kUndoMoveKind);
  unsigned char key[8];
  UndoSlotListKey(kUndoSlotA, key);
  // Shows that a copy was really stored, so its absence after the switch means it was removed.
  ASSERT_TRUE(DbExists(store.number(), key));

  GoToLayout(&file_, K(keys_[1]));
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(LayoutStateOf(&file_)->currentLayoutKey), 3), keys_[1]);
  EXPECT_EQ(LayoutStateOf(&file_)->undoKind, 0);
  EXPECT_FALSE(DbExists(store.number(), key));
  int16_t before = 0;
  CachedLayoutObjects(LayoutStateOf(&file_)->layoutSlot, &before);
  // With the kind at 0 this must do nothing: the object count of the layout now shown stays the
  // same.
  PerformUndo(&file_);
  int16_t now = 0;
  CachedLayoutObjects(LayoutStateOf(&file_)->layoutSlot, &now);
  EXPECT_EQ(now, before);
}

// Closing must clear the kind and remove both the list key and the level key of either slot.
// TearDown closes the layouts once more, so a second close has to be harmless.
TEST_F(LayoutSwitchUndoTest, ClosingTheFilesLayoutsClearsUndo) {
  LayoutObject o = ShapeObject(kRectangleObject, {10, 10, 50, 50});
  o.stateFlags = kObjectSelected;
  Handle objects = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(AcquireLayoutObjects(&file_, &objects, &count));
  ReleaseLayoutObjects(&file_, &objects);
  ASSERT_TRUE(AddCachedLayoutObject(LayoutStateOf(&file_)->layoutSlot, &o));
  LayoutStateOf(&file_)->selectedCount = 1;
  DeleteSelectedObjects(&file_);
  ASSERT_EQ(LayoutStateOf(&file_)->undoKind, kUndoDeleteKind);
  CloseFileLayouts(&file_);
  EXPECT_EQ(LayoutStateOf(&file_)->undoKind, 0);
  unsigned char key[8];
  for (uint8_t slot : {kUndoSlotA, kUndoSlotB}) {
    UndoSlotListKey(slot, key);
    EXPECT_FALSE(DbExists(store.number(), key)) << int(slot);
    UndoSlotLevelKey(slot, key);
    EXPECT_FALSE(DbExists(store.number(), key)) << int(slot);
  }
}

}  // namespace
