// The view options of a layout: the rule of the list and table bits, and what setting one
// stores and brings up to date in Browse and Layout mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_fakes.h"
#include "content_view.h"
#include "document_tables.h"
#include "file_record.h"
#include "layout_fakes.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "script_engine.h"
#include "stored_record_access.h"
#include "view_options.h"

namespace {

using Lines = std::vector<std::string>;

// Option n stands for bit n of the word. List is bit 9 (0x0200) and table is bit 14 (0x4000) on
// top of it: setting table sets both, setting list drops the table bit, and clearing either clears
// both.
TEST(ViewOptionBits, ListAndTableExcludeEachOther) {
  struct {
    uint16_t before;
    int16_t option;
    bool toggle, value;
    uint16_t after;
  } cases[] = {
      {0x0000, 9, false, true, 0x0200},   {0x4200, 9, false, true, 0x0200},
      {0x0200, 14, false, true, 0x4200},  {0x4200, 9, false, false, 0x0000},
      {0x4200, 14, false, false, 0x0000}, {0x0200, 9, true, false, 0x0000},
      {0x0000, 14, true, false, 0x4200},  {0x4200, 14, true, true, 0x0000},
      {0x0000, 12, true, false, 0x1000},  {0x1200, 12, false, false, 0x0200},
      {0x0001, 0, true, false, 0x0000},   {0x0000, 15, false, true, 0x8000},
      {0x0200, 16, false, true, 0x0200},  {0x0200, -1, true, false, 0x0200},
  };
  for (const auto& c : cases) {
    uint16_t flags = c.before;
    // When toggle is true the old bit decides and value is ignored: 0x4200 with option 14 toggled
    // gives 0 although value is true. Options outside 0 to 15, here 16 and -1, leave the word as
    // it was.
    ChangeLayoutViewOptionBit(&flags, c.option, c.toggle, c.value);
    EXPECT_EQ(flags, c.after) << c.before << " " << c.option << " " << c.toggle << c.value;
  }
}

// Runs SetLayoutViewOption on a layout in a test store. Flags() reads the header in memory and
// StoredFlags() the one in the store, so comparing them tells a change that was written from one
// that is only shown.
class ViewOptionsTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    OpenAsFile(&file_);
    key_ = MakeLayout(1, "");
    fakes::SetFieldEditorLetsGo(1);
    ASSERT_TRUE(OpenFileLayouts(K(key_), &file_));
    file_.mode = kBrowseMode;
    ScriptEngine.currentStep.code = 0;
    // Cleared last, so that Calls() reports what the test itself causes and not the opening of the
    // layouts.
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
  // Picks the four calls of interest out of the fakes' log by how the line starts, keeping their
  // order and arguments; other logged calls do not disturb the comparisons.
  static Lines Calls() {
    Lines out;
    for (const std::string& l : fakes::Log())
      for (const char* name : {"DeactivateFieldEditor", "ComputeContentRect", "InvalidateStatusArea",
                               "ScrollToCurrentRecord"})
        if (l.rfind(name, 0) == 0) out.push_back(l);
    return out;
  }
  uint16_t Flags() { return LayoutStateOf(&file_)->header.layoutFlags; }
  // The option word of the header in the store.
  uint16_t StoredFlags() {
    // Goes down two levels, from the store to its layouts and from there to this layout, and reads
    // the header under kind key 2. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value; the header starts zeroed.
    FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&layouts);
    NewFileNumber(&level);
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    LayoutHeader header{};
    EXPECT_TRUE(DbFindPtr(store.number(), levelsKey, layouts));
    EXPECT_TRUE(DbFindPtr(layouts, K(key_), level));
    EXPECT_TRUE(DbGetLayoutHeader(level, K(KindKeyOf(2)), reinterpret_cast<unsigned char*>(&header)));
    FreeFileNumber(level);
    FreeFileNumber(layouts);
    return header.layoutFlags;
  }
  FileRecord file_{};
  std::string key_;
};

}  // namespace

TEST_F(ViewOptionsTest, InBrowseTheHeaderIsStoredAndTheWindowBroughtUpToDate) {
  // The fake's counter is not known to start at zero, so the test compares it with its value
  // before the change.
  const int ranges = fakes::ScrollRangeUpdates();
  SetLayoutViewOption(&file_, kViewAsListOption, 0, 1);
  EXPECT_EQ(Flags() & 0x4200, 0x0200);
  EXPECT_EQ(StoredFlags() & 0x4200, 0x0200);
  EXPECT_EQ(Calls(), (Lines{"DeactivateFieldEditor 1", "ComputeContentRect", "InvalidateStatusArea",
                            "ScrollToCurrentRecord"}));
  EXPECT_EQ(fakes::ScrollRangeUpdates(), ranges + 1);
  EXPECT_FALSE(LayoutStateOf(&file_)->changed);  // a local file takes no edit lock here
  SetLayoutViewOption(&file_, kViewAsListOption, 1, 0);
  EXPECT_EQ(StoredFlags() & 0x4200, 0);
}

TEST_F(ViewOptionsTest, TheTextRulerLeavesTheEditAndTheStatusAreaAlone) {
  // A toggle with value 0 still turns the ruler on, because the bit was off before.
  SetLayoutViewOption(&file_, kTextRulerOption, 1, 0);
  EXPECT_TRUE(Flags() & 0x1000);
  EXPECT_TRUE(StoredFlags() & 0x1000);
  EXPECT_EQ(Calls(), (Lines{"ComputeContentRect", "ScrollToCurrentRecord"}));
}

// The field editor is asked first. When it refuses, the work stops there: neither copy of the
// flags changes and no window update follows.
TEST_F(ViewOptionsTest, AnEditThatWillNotEndChangesNothing) {
  fakes::SetFieldEditorLetsGo(0);
  SetLayoutViewOption(&file_, kViewAsListOption, 0, 1);
  EXPECT_EQ(Flags() & 0x0200, 0);
  EXPECT_EQ(StoredFlags() & 0x0200, 0);
  EXPECT_EQ(Calls(), (Lines{"DeactivateFieldEditor 1"}));
}

TEST_F(ViewOptionsTest, AReadOnlyFileShowsTheChangeWithoutStoringIt) {
  file_.readOnly = 1;
  SetLayoutViewOption(&file_, kViewAsListOption, 0, 1);
  EXPECT_EQ(Flags() & 0x0200, 0x0200);
  EXPECT_EQ(StoredFlags() & 0x0200, 0);
  // Put back before TearDown closes the file's layouts.
  file_.readOnly = 0;
}

// In Layout mode the option changes the header in memory and marks the layout as changed; the
// store keeps the old word until LeaveLayout writes it.
TEST_F(ViewOptionsTest, LayoutModeTakesTheLockAndStoresOnlyOnLeaving) {
  file_.mode = kLayoutMode;
  SetLayoutViewOption(&file_, kViewAsListOption, 0, 1);
  EXPECT_TRUE(LayoutStateOf(&file_)->changed);
  EXPECT_EQ(Flags() & 0x0200, 0x0200);
  EXPECT_EQ(StoredFlags() & 0x0200, 0);
  EXPECT_TRUE(Calls().empty());  // only the bit
  LeaveLayout(&file_, 0);
  EXPECT_EQ(StoredFlags() & 0x0200, 0x0200);
  // Without the right to change layouts nothing happens.
  fakes::SetLayoutDesignAllowed(0);
  SetLayoutViewOption(&file_, kViewAsListOption, 0, 0);
  EXPECT_EQ(Flags() & 0x0200, 0x0200);
  // This permission is held by the fakes and not by the fixture, so it is put back before another
  // test runs.
  fakes::SetLayoutDesignAllowed(1);
}
