// A window's current layout: opening a file's layouts, switching (a missing key becomes its
// neighbour, a layout changed elsewhere is read again), leaving a changed layout, the edit
// lock and the host's notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "layout_clicks.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "scoped_file_number.h"
#include "lock_requests.h"
#include "stored_record_access.h"

namespace {

std::string Key(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

class LayoutSwitchingTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    OpenAsFile(&file_);
    objects_ = FixtureNamed("objects").stored;
    for (int n : {1, 2, 5}) keys_.push_back(MakeLayout(n, objects_));
    state_ = LayoutStateOf(&file_);
  }
  void TearDown() override {
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    LayoutStoreTest::TearDown();
  }
  // Whether the layout level of key in store holds its field index (made by the check that
  // follows every load of a layout).
  bool HasFieldIndex(FileNumber store, const std::string& key) {
    ScopedFileNumber layouts, level;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    KindKey indexKey;
    MakeKindKey(indexKey, 15);
    return DbFindPtr(store, levelsKey, layouts.n) && DbFindPtr(layouts.n, K(key), level.n) &&
           DbExists(level.n, indexKey);
  }
  void DropFieldIndex(FileNumber store, const std::string& key) {
    ScopedFileNumber layouts, level;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    KindKey indexKey;
    MakeKindKey(indexKey, 15);
    if (DbFindPtr(store, levelsKey, layouts.n) && DbFindPtr(layouts.n, K(key), level.n))
      DbDelete(level.n, indexKey);
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : fakes::Log()) n += l == line;
    return n;
  }
  FileRecord file_{};
  LayoutWindowState* state_ = nullptr;
  std::string objects_;
  std::vector<std::string> keys_;
};

}  // namespace

TEST_F(LayoutSwitchingTest, OpeningTakesTheGivenKeyElseTheLastCurrentElseTheFirst) {
  ASSERT_TRUE(OpenFileLayouts(nullptr, &file_));
  EXPECT_EQ(Key(state_->currentLayoutKey), keys_[0]);  // no last key yet: the first
  EXPECT_EQ(state_->position, 1);
  ASSERT_GE(state_->layoutSlot, 0);
  int16_t count = 0;
  EXPECT_NE(CachedLayoutObjects(state_->layoutSlot, &count), nullptr);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(state_->header.layoutWord6, 2);  // the new layout's header
  EXPECT_EQ(state_->header.margins.left, 36);
  EXPECT_NE(PartListOf(&file_)->parts, nullptr);
  SwitchToLayout(&file_, K(keys_[2]));
  EXPECT_EQ(state_->position, 3);
  CloseFileLayouts(&file_);  // keeps {2,1,5} as the last current layout
  EXPECT_EQ(state_->layoutSlot, -1);
  EXPECT_EQ(PartListOf(&file_)->parts, nullptr);
  ASSERT_TRUE(OpenFileLayouts(nullptr, &file_));
  EXPECT_EQ(Key(state_->currentLayoutKey), keys_[2]);
  CloseFileLayouts(&file_);
  ASSERT_TRUE(OpenFileLayouts(K(keys_[1]), &file_));
  EXPECT_EQ(Key(state_->currentLayoutKey), keys_[1]);
  EXPECT_EQ(state_->position, 2);
}

TEST_F(LayoutSwitchingTest, AMissingKeyBecomesItsNeighbourAndAChangedLayoutIsReadAgain) {
  ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
  std::string missing = std::string("\x02\x01", 2) + char(3);
  SwitchToLayout(&file_, K(missing));
  EXPECT_EQ(Key(state_->currentLayoutKey), keys_[2]);
  EXPECT_EQ(state_->position, 3);
  // The same key again: nothing is read.
  fakes::Log().clear();
  SwitchToLayout(&file_, state_->currentLayoutKey);
  EXPECT_EQ(Count("CountSelectedObjects"), 0);
  // To be read again: closed and loaded again, its missing field index made anew.
  DropFieldIndex(store.number(), keys_[2]);
  state_->reload = true;
  SwitchToLayout(&file_, state_->currentLayoutKey);
  EXPECT_EQ(Count("CountSelectedObjects"), 1);
  EXPECT_TRUE(HasFieldIndex(store.number(), keys_[2]));
  EXPECT_GE(state_->layoutSlot, 0);
  EXPECT_FALSE(state_->reload);
  // No key: nothing at all.
  fakes::Log().clear();
  SwitchToLayout(&file_, nullptr);
  EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(LayoutSwitchingTest, TheEditLockAndLeavingWithKeep) {
  ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
  fakes::SetLayoutDesignAllowed(false);
  EXPECT_EQ(LockLayoutForEditing(&file_, true), kLayoutNotPermitted);
  fakes::SetLayoutDesignAllowed(true);
  file_.readOnly = 1;
  EXPECT_EQ(LockLayoutForEditing(&file_, true), kLayoutNotPermitted);
  file_.readOnly = 0;
  state_->header.layoutFlags = kLayoutFromLaterVersion;
  EXPECT_EQ(LockLayoutForEditing(&file_, true), kLayoutFromLaterVersionResult);
  state_->header.layoutFlags = 0;
  EXPECT_EQ(LockLayoutForEditing(&file_, false), kLayoutInUse);  // not confirmed
  EXPECT_EQ(LockLayoutForEditing(&file_, true), kLayoutLocked);
  EXPECT_TRUE(state_->changed);
  EXPECT_EQ(LockLayoutForEditing(&file_, true), kLayoutLocked);  // held already
  // Kept: stored, still held and changed.
  state_->header.layoutFlags = kLayoutTextRuler;
  LeaveLayout(&file_, true);
  EXPECT_TRUE(state_->changed);
  // Left for good: published (the index entry's counter goes up) and released.
  LeaveLayout(&file_, false);
  EXPECT_FALSE(state_->changed);
  FileNumber index = kNoFileNumber, entry = kNoFileNumber;
  NewFileNumber(&index);
  NewFileNumber(&entry);
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  ASSERT_TRUE(DbFindPtr(store.number(), indexKey, index));
  ASSERT_TRUE(DbFindPtr(index, K(keys_[0]), entry));
  int16_t counter = 0;
  ASSERT_TRUE(DbGetWord(entry, K(KindKeyOf(0)), &counter));
  EXPECT_EQ(counter, 16384);
  FreeFileNumber(entry);
  FreeFileNumber(index);
  // The stored header carries what the window held.
  CloseCurrentLayout(&file_);
  state_->reload = true;
  SwitchToLayout(&file_, K(keys_[0]));
  EXPECT_EQ(state_->header.layoutFlags, kLayoutTextRuler);
}

TEST_F(LayoutSwitchingTest, LeavingLayoutModeStoresPublishesAndReleasesTheLayout) {
  ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
  ASSERT_EQ(LockLayoutForEditing(&file_, true), kLayoutLocked);
  state_->header.layoutFlags = kLayoutTextRuler;
  LeaveLayoutMode(&file_);
  EXPECT_FALSE(state_->changed);
  // Published: the index entry's counter went up.
  ScopedFileNumber index, entry;
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  ASSERT_TRUE(DbFindPtr(store.number(), indexKey, index.n));
  ASSERT_TRUE(DbFindPtr(index.n, K(keys_[0]), entry.n));
  int16_t counter = 0;
  ASSERT_TRUE(DbGetWord(entry.n, K(KindKeyOf(0)), &counter));
  EXPECT_EQ(counter, 16384);
  CloseCurrentLayout(&file_);
  state_->reload = true;
  SwitchToLayout(&file_, K(keys_[0]));
  EXPECT_EQ(state_->header.layoutFlags, kLayoutTextRuler);
}

TEST_F(LayoutSwitchingTest, NotificationsMarkWhatMustBeReadAgain) {
  ASSERT_TRUE(OpenFileLayouts(K(keys_[0]), &file_));
  state_->layoutCount = 3;
  state_->position = 3;
  file_.mode = kLayoutMode;
  struct Case {
    uint8_t kind;
    std::string key;
    int32_t count, position;
    uint8_t bits;
    int statusInvalidations;
  };
  const Case cases[] = {
      {8, keys_[1], 4, 3, kLayoutsMenuStale, 1},
      {10, keys_[1], 3, 3, kLayoutsMenuStale, 1},
      {10, keys_[2], 2, 2, kLayoutsMenuStale, 1},
      {11, keys_[0], 2, 2, kLayoutChangedElsewhere, 0},
      // A peer's notice naming no layout key (too long for one) changes nothing.
      {9, std::string("\x06\x01\x01\x01\x01\x01\x01", 7), 2, 2, 0, 0},
      {10, std::string("\x06\x01\x01\x01\x01\x01\x01", 7), 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    fakes::Log().clear();
    state_->stateBits = 0;
    LayoutChanged(&file_, c.kind, K(c.key));
    EXPECT_EQ(state_->layoutCount, c.count) << int(c.kind);
    EXPECT_EQ(state_->position, c.position) << int(c.kind);
    EXPECT_EQ(state_->stateBits, c.bits) << int(c.kind);
    EXPECT_EQ(Count("InvalidateStatusArea"), c.statusInvalidations) << int(c.kind);
  }
}

// Two windows on one file, each with a store of its own for its copies of the layouts.
TEST_F(LayoutSwitchingTest, APublishedLayoutReachesTheOtherWindowAfterTheNotice) {
  LocalStore firstCopies("layout_copies_1.kpl"), secondCopies("layout_copies_2.kpl");
  ASSERT_TRUE(firstCopies.created() && secondCopies.created());
  FileRecord second = file_;
  file_.userStateStore = firstCopies.number();
  second.userStateStore = secondCopies.number();
  ASSERT_TRUE(OpenFileLayouts(K(keys_[1]), &file_));
  ASSERT_TRUE(OpenFileLayouts(K(keys_[1]), &second));
  LayoutWindowState* other = LayoutStateOf(&second);
  EXPECT_GE(other->layoutSlot, 0);
  EXPECT_EQ(other->header.layoutFlags, 0);
  // The first window changes the layout and leaves it: published to the main store.
  ASSERT_EQ(LockLayoutForEditing(&file_, true), kLayoutLocked);
  state_->header.layoutFlags = kLayoutListView;
  LeaveLayout(&file_, false);
  // The second window still shows its own copy until it hears of the change.
  SwitchToLayout(&second, other->currentLayoutKey);
  EXPECT_EQ(other->header.layoutFlags, 0);
  LayoutChanged(&second, 11, K(keys_[1]));
  EXPECT_EQ(other->stateBits & kLayoutChangedElsewhere, kLayoutChangedElsewhere);
  fakes::Log().clear();
  SwitchToLayout(&second, other->currentLayoutKey);
  EXPECT_EQ(other->header.layoutFlags, kLayoutListView);
  EXPECT_EQ(other->stateBits & kLayoutChangedElsewhere, 0);
  EXPECT_TRUE(HasFieldIndex(secondCopies.number(), keys_[1]));
  EXPECT_EQ(LayoutChangeCounter(K(keys_[1]), &second), 16384);
  EXPECT_EQ(LayoutChangeCounter(K(keys_[2]), &second), 16383);
  std::string never = std::string("\x02\x01", 2) + char(9);
  EXPECT_EQ(LayoutChangeCounter(K(never), &second), 16383);
  // A layout the second window has not opened: copied on demand, its access bits set.
  EXPECT_FALSE(HasFieldIndex(secondCopies.number(), keys_[2]));
  EXPECT_TRUE(EnsureLayoutCopy(&second, K(keys_[2])));
  EXPECT_TRUE(EnsureLayoutCopy(&second, K(keys_[2])));  // already there
  EXPECT_FALSE(EnsureLayoutCopy(&second, K(never)));
  // Another layout changed elsewhere: the second window's copy of it goes.
  SwitchToLayout(&second, K(keys_[0]));
  LayoutChanged(&second, 11, K(keys_[1]));
  FileNumber layouts = kNoFileNumber;
  NewFileNumber(&layouts);
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  ASSERT_TRUE(DbFindPtr(secondCopies.number(), levelsKey, layouts));
  EXPECT_FALSE(DbExists(layouts, K(keys_[1])));
  EXPECT_TRUE(DbExists(layouts, K(keys_[0])));
  FreeFileNumber(layouts);
  CloseFileLayouts(&second);
  CloseFileLayouts(&file_);
  ForgetLayoutState(&second);
}
