// Showing another layout in a window: what each mode brings up to date, and the cases that
// change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_fakes.h"
#include "content_view.h"
#include "document_tables.h"
#include "port_stack.h"
#include "file_record.h"
#include "layout_fakes.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "stored_record_access.h"

namespace {

using Lines = std::vector<std::string>;

// Two layouts in a real store, a form and a list, with the first one shown. The window's
// neighbours are fakes that log their calls, so a test can check both the new current key and the
// order of the refreshing steps.
class GoToLayoutTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    OpenAsFile(&file_);
    for (int n : {1, 2}) keys_.push_back(MakeLayout(n, ""));
    // The second layout shows its records as a list.
    LayoutHeader header;
    // The header of the second layout is replaced in the store before the file's layouts are
    // opened, so that the list flag is already there when they are read.
    InitLayoutHeader(&header);
    header.layoutFlags = kLayoutListView;
    FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&layouts);
    NewFileNumber(&level);
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    // The way to the header goes level by level: from the store to the level of all layouts, from
    // there by its key to the second layout, and then to the header record.
    ASSERT_TRUE(DbFindPtr(store.number(), levelsKey, layouts));
    ASSERT_TRUE(DbFindPtr(layouts, K(keys_[1]), level));
    ASSERT_TRUE(DbPutLayoutHeader(level, K(KindKeyOf(2)), reinterpret_cast<unsigned char*>(&header)));
    FreeFileNumber(level);
    FreeFileNumber(layouts);
    // The field editor agrees to close unless a test says otherwise; a refusal would stop every
    // change of layout.
    fakes::SetFieldEditorLetsGo(1);
    ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
    // Opening the layouts may log calls too, and the tests should see just those of the change
    // they make.
    fakes::Log().clear();
  }
  void TearDown() override {
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    ForgetContentView(&file_);
    CurrentFile = nullptr;
    CurrentPort = nullptr;
    LayoutStoreTest::TearDown();
  }
  // The calls of the window's neighbours, in order.
  static Lines Calls() {
    // Keeps the log's order and drops calls by other names, so the expected lists do not depend on
    // them. A line counts when it begins with one of the names, arguments included.
    Lines out;
    for (const std::string& l : fakes::Log())
      for (const char* name : {"DeactivateFieldEditor", "ComputeContentRect", "InvalidateStatusArea",
                               "DrawStatusLayoutPopup", "DrawStatusFormatPanel", "SelectionChanged",
                               "ResetScrollPositions", "ScrollToCurrentRecord", "ResetPreviewPages",
                               "RecordUndoAction", "AdjustMenus"})
        if (l.rfind(name, 0) == 0) out.push_back(l);
    return out;
  }
  std::string Current() {
    const unsigned char* k = LayoutStateOf(&file_)->currentLayoutKey;
    // The length byte is part of the string, as it is in keys_, so the two compare directly.
    return std::string(reinterpret_cast<const char*>(k), size_t(k[0]) + 1);
  }
  FileRecord file_{};
  std::vector<std::string> keys_;
};

}  // namespace

TEST_F(GoToLayoutTest, BrowseToAListLayoutRecomputesTheContentAndKeepsTheScrollPositions) {
  file_.mode = kBrowseMode;
  // The counter is not reset between tests, so the check is for one update more than before.
  const int ranges = fakes::ScrollRangeUpdates();
  GoToLayout(&file_, K(keys_[1]));
  EXPECT_EQ(Current(), keys_[1]);
  // No ResetScrollPositions here: going to a list keeps the positions, and going back to the form
  // below adds that call before the scroll to the record.
  EXPECT_EQ(Calls(), (Lines{"DeactivateFieldEditor 1", "ComputeContentRect", "InvalidateStatusArea",
                            "ScrollToCurrentRecord", "RecordUndoAction 0", "AdjustMenus file 0"}));
  EXPECT_EQ(fakes::ScrollRangeUpdates(), ranges + 1);
  EXPECT_EQ(ContentViewOf(&file_)->contentPending, 1);
  // Back to the form: the scroll positions go back to the top left.
  fakes::Log().clear();
  GoToLayout(&file_, K(keys_[0]));
  EXPECT_EQ(Calls(), (Lines{"DeactivateFieldEditor 1", "ComputeContentRect", "InvalidateStatusArea",
                            "ResetScrollPositions", "ScrollToCurrentRecord", "RecordUndoAction 0",
                            "AdjustMenus file 0"}));
}

// A closing window's layouts: the one shown is kept as the last current one, and the
// window's Layout-mode state goes with it.
TEST_F(GoToLayoutTest, ReleasingTheWindowKeepsTheLastLayoutAndForgetsItsState) {
  file_.mode = kBrowseMode;
  GoToLayout(&file_, K(keys_[1]));
  ASSERT_EQ(Current(), keys_[1]);
  ReleaseLayoutEditing(&file_);
  const unsigned char lastKeyPath[6] = {4, 1, 1, 1, 2, 0};
  unsigned char last[256] = {};
  // The key is read back from the store itself, which shows that it was written there and not just
  // kept in the window's state.
  ASSERT_TRUE(DbGet(store.number(), lastKeyPath, last));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(last), size_t(last[0]) + 1), keys_[1]);
  // Asking for the state again after the release must give one without a menu or an open level.
  const LayoutWindowState* fresh = LayoutStateOf(&file_);
  EXPECT_EQ(fresh->layoutsMenu, nullptr);
  EXPECT_EQ(fresh->layoutsLevel, kNoFileNumber);
}

TEST_F(GoToLayoutTest, LayoutModeAndPreviewRefreshTheirOwnParts) {
  struct Case {
    uint8_t mode;
    Lines calls;
  };
  for (const Case& c :
       {Case{kLayoutMode, {"DeactivateFieldEditor 1", "DrawStatusLayoutPopup", "DrawStatusFormatPanel",
                           "SelectionChanged 0 0", "RecordUndoAction 0", "AdjustMenus file 0"}},
        Case{kPreviewMode, {"DeactivateFieldEditor 1", "ComputeContentRect", "InvalidateStatusArea",
                            "ResetPreviewPages", "RecordUndoAction 0", "AdjustMenus file 0"}}}) {
    // Both passes have to start on the first layout; without this the second would already be on
    // the target, and GoToLayout would do nothing.
    SwitchToLayout(&file_, K(keys_[0]));
    ForgetContentView(&file_);
    file_.mode = c.mode;
    // The log is cleared after the switch back, so that its calls do not mix with those expected.
    fakes::Log().clear();
    GoToLayout(&file_, K(keys_[1]));
    EXPECT_EQ(Calls(), c.calls) << int(c.mode);
  }
}

TEST_F(GoToLayoutTest, TheCurrentKeyAnEmptyKeyOrAnEditorThatHoldsOnChangeNothing) {
  file_.mode = kBrowseMode;
  GoToLayout(&file_, K(keys_[0]));
  const unsigned char empty[1] = {0};
  GoToLayout(&file_, empty);
  // Neither the current key nor an empty one gets as far as asking the field editor to close.
  EXPECT_TRUE(Calls().empty());
  fakes::SetFieldEditorLetsGo(0);
  GoToLayout(&file_, K(keys_[1]));
  EXPECT_EQ(Current(), keys_[0]);
  // The request to the editor is the first step. When it is refused nothing after it runs, so it
  // is the one call logged and the old layout stays current.
  EXPECT_EQ(Calls(), (Lines{"DeactivateFieldEditor 1"}));
}
