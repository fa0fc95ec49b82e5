// Layout mode's Copy and Paste over a window on a real local store and the real scrap (under
// Wine the clipboard): objects copied, cut and pasted at the last click with their count and
// place, the paste undone, damaged flavours refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clipboard_flavours.h"
#include "layout_clipboard.h"
#include "fakes.h"
#include "geometry_test_scene.h"
#include "layout_clicks.h"
#include "layout_object_flavours.h"
#include "layout_switching.h"
#include "new_objects.h"
#include "selection_operations.h"
#include "tb_scrap.h"
#include "undo.h"

namespace {

// Lays shapes on a test layout, marks some as selected by their state flags, and drives copy,
// flavour scan and paste in that order, with the paste taking its place from the global LastClick.
// Results are read back from the layout's own object list. The scrap and the undo outlive a single
// test, so the scene clears them on both sides of it.
constexpr OSType Code(const char* c) { return MakeResType(c[0], c[1], c[2], c[3]); }

class ClipboardScene : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
    InitUndo();
    ML_ZeroScrap();
  }
  void TearDown() override {
    ForgetUndo(file);
    ML_ZeroScrap();
    GeometryScene::TearDown();
  }
  // Deleted objects stay in the cached list with a flag, so the list's length would be too large;
  // each object without the flag adds 1.
  int16_t Count() {
    int16_t count = 0, present = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    for (int16_t i = 0; i < count; ++i) present += !(LayoutObjectAt(i, h)->stateFlags & kObjectDeleted);
    return present;
  }
  // The flags and selectedCount have to agree. The count is set from this call's indexes alone, so
  // call it once, while nothing is selected.
  void Select(std::initializer_list<int16_t> indexes) {
    for (int16_t i : indexes) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = int16_t(indexes.size());
  }
  uint8_t UndoKind() {
    uint8_t kind = 0;
    Boolean redo = 0;
    ReadUndoMenuState(file, &kind, &redo);
    return kind;
  }
};

// --- layout objects ----------------------------------------------------------------------

class LayoutCommands : public ClipboardScene {
 protected:
  void SetUp() override {
    ClipboardScene::SetUp();
    Lay({ShapeObject(kRectangleObject, {10, 10, 50, 40}), ShapeObject(kOvalObject, {100, 20, 160, 60}),
         ShapeObject(kRoundRectObject, {200, 200, 240, 240})});
  }
};

TEST_F(LayoutCommands, CopiedObjectsArePastedAtTheLastClickAndThePasteUndone) {
  Select({0, 1});
  ML_ZeroScrap();
  ASSERT_TRUE(CopySelectionToClipboard(file));
  // The scan has to follow the copy, since the flavour check below must see what the copy has just
  // put there.
  ScanClipboardFlavours();
  ASSERT_TRUE(ClipboardHasFlavour(FlavourIndexOf(Code("ZTD3"))));
  EXPECT_EQ(Count(), 3);
  LastClick.point = Point{300, 250};  // h, v
  PasteIntoLayout(file, 0);
  ASSERT_EQ(Count(), 5);
  // The pasted pair keeps its shape, its bounds' top-left at the click; only it is selected.
  EXPECT_EQ(Selected(), (std::vector<int16_t>{3, 4}));
  EXPECT_EQ(At(3).bounds.left, 300);
  EXPECT_EQ(At(3).bounds.top, 250);
  EXPECT_EQ(At(3).bounds.right - At(3).bounds.left, 40);
  // The originals' joint bounds begin at 10, 10. The oval lay at 100, 20, so it lands 90 right of
  // the click and 10 below it.
  EXPECT_EQ(At(4).bounds.left, 300 + 90);
  EXPECT_EQ(At(4).bounds.top, 250 + 10);
  EXPECT_EQ(At(4).objectType, kOvalObject);
  EXPECT_EQ(UndoKind(), 7);
  PerformUndo(file);
  EXPECT_EQ(Count(), 3);
}

TEST_F(LayoutCommands, DeletedObjectsComeBackFromTheClipboard) {
  Select({2});
  ML_ZeroScrap();
  ASSERT_TRUE(CopySelectionToClipboard(file));
  DeleteSelectedObjects(file);
  EXPECT_EQ(Count(), 2);
  ScanClipboardFlavours();
  LastClick.point = Point{200, 200};
  PasteIntoLayout(file, 0);
  ASSERT_EQ(Count(), 3);
  // The pasted object's index is taken from the selection, because the deleted original may still
  // hold its place in the list.
  const std::vector<int16_t> s = Selected();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(At(s[0]).objectType, kRoundRectObject);
  EXPECT_EQ(At(s[0]).bounds.left, 200);
}

TEST_F(LayoutCommands, DamagedObjectFlavoursPasteNothing) {
  const struct {
    const char* what;
    std::string companions;
    // Only the sign counts: a negative value offers the first 10 bytes of the object, any other
    // the whole object.
    int32_t objects;
  } cases[] = {
      {"no bounds", "abc", 1},
      {"objects cut short", std::string(8, '\0'), -1},
  };
  for (const auto& c : cases) {
    ML_ZeroScrap();
    LayoutObject o = ShapeObject(kRectangleObject, {0, 0, 5, 5});
    ML_PutScrap(int32_t(c.companions.size()), Code("ZTR3"), c.companions.data());
    ML_PutScrap(c.objects < 0 ? 10 : int32_t(sizeof o), Code("ZTD3"), &o);
    EXPECT_FALSE(PasteLayoutObjects(7, file)) << c.what;
    EXPECT_EQ(Count(), 3) << c.what;
  }
}

}  // namespace
