// Single User and Multi-User on a file open here: the order of the steps, the stores the
// settings and per-user state come from, and the window store's records, on real stores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app_globals.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "field_index.h"
#include "file_record.h"
#include "file_settings.h"
#include "key_paths.h"
#include "layout_object_cache.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "open_files.h"
#include "pending_services.h"
#include "tb_window_record.h"

namespace fs = std::filesystem;

namespace {
// The recorders below append to this one list, so a test can compare the whole order of the steps.
// Calls logged by the shared fakes are kept apart, in fakes::Log().
std::vector<std::string> gCalls;
Boolean gGuestsStay = 0;         // the user gives up waiting for the guests
LayoutWindowState gLayout{};
}  // namespace

// The neighbours, recorded.
void SetFileSharing(Boolean singleUser, FileRecord* file) {
  gCalls.push_back(std::string("SetFileSharing ") + (singleUser ? "1" : "0"));
  // When the guests stay, the file remains shared. That unchanged flag is how the switch learns
  // that the wait was given up.
  if (!(singleUser && gGuestsStay)) file->shared = singleUser ? 0 : 1;
}
LayoutWindowState* LayoutStateOf(const FileRecord*) { return &gLayout; }
void CloseCurrentLayout(FileRecord* file) {
  // The store is logged as it is at the moment of the call, which shows that the layout is closed
  // while the file still reads from the old store.
  gCalls.push_back("CloseCurrentLayout " + std::to_string(file->settingsStore));
  gLayout.layoutSlot = -1;
}
void ResetCachedLayoutLevels() { gCalls.push_back("ResetCachedLayoutLevels"); }
void SwitchToLayout(FileRecord* file, ConstStr255Param key) {
  // Here the logged store must already be the new one, since the layout is to be read from it. The
  // key is a Pascal string.
  gCalls.push_back("SwitchToLayout " + std::to_string(file->settingsStore) + " " +
                   std::string(reinterpret_cast<const char*>(key + 1), key[0]));
}
void CheckLayoutFieldIndex(FileRecord*, Boolean recheck) {
  gCalls.push_back("CheckLayoutFieldIndex " + std::to_string(int(recheck)));
}
void MoveUserState(FileRecord*, FileNumber from, FileNumber to) {
  gCalls.push_back("MoveUserState " + std::to_string(from) + " " + std::to_string(to));
}

namespace {

// A path of four bytes: a one-byte part 4, then a one-byte part 5, the record that FillWindowStore
// puts below level 4.
const unsigned char kCacheKey[5] = {4, 1, 4, 1, 5};

// Two real stores stand for the file's main store and the window's store, while the layout and
// sharing calls are only recorded. Tests start with a file opened here in single user, with
// everything read from the main store.
class FileSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    fakes::Reset();
    gGuestsStay = 0;
    gLayout = LayoutWindowState{};
    // The current layout's key is the Pascal string "L1", which the switch has to hand on to
    // SwitchToLayout.
    gLayout.currentLayoutKey[0] = 2;
    gLayout.currentLayoutKey[1] = 'L';
    gLayout.currentLayoutKey[2] = '1';
    NetworkUp = 1;
    DbStartEngine();
    if (!FileTable) ASSERT_EQ(AllocDocumentTables(), 0);
    file_ = &FileTable[0];
    std::memset(file_, 0, sizeof *file_);
    *WindowStateOf(file_) = DocumentWindowState{};
    for (auto [store, name] : {std::pair{&file_->mainFile, "main"}, std::pair{&file_->temporaryStore, "temp"}}) {
      const std::string path = (fs::temp_directory_path() / ("tessory_sharing_" + std::to_string(getpid()) +
                                                             "_" + name)).string();
      // The path has no test name in it, so a file left by an earlier test must go before the
      // store is created.
      fs::remove(path);
      paths_.push_back(path);
      NewFileNumber(store);
      Str255 pascal;
      pascal[0] = uint8_t(path.size());
      std::memcpy(pascal + 1, path.data(), path.size());
      ASSERT_TRUE(DbCreateFile(*store, pascal, 0));
    }
    file_->settingsStore = file_->userStateStore = file_->settingsWriteStore = file_->mainFile;
    file_->window = &window_;
    main_ = file_->mainFile;
    temp_ = file_->temporaryStore;
  }
  void TearDown() override {
    for (FileNumber n : {file_->mainFile, file_->temporaryStore}) {
      DbCloseFile(n);
      FreeFileNumber(n);
    }
    file_->mainFile = kFreeFileSlot;
    DbStopEngine();
    for (const std::string& p : paths_) fs::remove(p);
    NetworkUp = 0;
  }
  // The window's store holds a cached-layout record and a per-user level.
  void FillWindowStore() {
    const unsigned char value[3] = {2, 'o', 'k'};
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    KindKey four;
    MakeKindKey(four, 4);
    // Makes the level below key 4 and ties the number to it, so that the put below writes inside
    // that level.
    DbGetOrPutPtr(temp_, four, level);
    KindKey five;
    MakeKindKey(five, 5);
    ASSERT_TRUE(DbPut(level, five, value));
    // Only the number is given back; the level and its record stay in the store, as the next check
    // confirms.
    FreeFileNumber(level);
    // Checked here so that a later "gone" means the switch removed it.
    ASSERT_TRUE(PathExists(temp_, kCacheKey));
  }
  static std::string S(FileNumber n) { return std::to_string(n); }
  // Counts exact matches in the log of the shared fakes, not in gCalls.
  static int Logged(const std::string& call) {
    int n = 0;
    for (const std::string& line : fakes::Log()) n += line == call;
    return n;
  }
  FileRecord* file_ = nullptr;
  WindowRecord window_{};
  FileNumber main_ = kNoFileNumber, temp_ = kNoFileNumber;
  std::vector<std::string> paths_;
};

TEST_F(FileSharing, MultiUserReadsTheLayoutFromTheWindowsStoreAndCopiesTheUserLevel) {
  FillWindowStore();
  // The main store's per-user level {13} with one record, copied into the window's store.
  KindKey thirteen;
  MakeKindKey(thirteen, 13);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  DbGetOrPutPtr(main_, thirteen, level);
  const unsigned char key[3] = {2, 1, 7}, value[4] = {3, 'a', 'b', 'c'};
  ASSERT_TRUE(DbPut(level, key, value));
  FreeFileNumber(level);
  // A second argument of 1 flips the present state and the third does not matter; with 0 the third
  // says whether single user is wanted.
  SetFileSingleUser(file_, 1, 0);  // the menu: single user → multi-user
  // Sharing is turned on last, once the layout and the user state already come from the window's
  // store.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"CloseCurrentLayout " + S(main_), "ResetCachedLayoutLevels",
                                              "SwitchToLayout " + S(temp_) + " L1",
                                              "MoveUserState " + S(main_) + " " + S(temp_),
                                              "SetFileSharing 0"}));
  EXPECT_EQ(Logged("RefreshFileScripts"), 1);
  EXPECT_EQ(file_->settingsStore, temp_);
  EXPECT_EQ(file_->userStateStore, temp_);
  EXPECT_TRUE(file_->shared);
  EXPECT_FALSE(file_->viewOptions & kViewSingleUser);
  EXPECT_FALSE(PathExists(temp_, kCacheKey)) << "the cached layout record is gone";
  // The path to key 7 below level 13. MoveUserState is only a recorder here, so this copy is not
  // its work.
  const unsigned char copiedPath[5] = {4, 1, 13, 1, 7};
  EXPECT_TRUE(PathExists(temp_, copiedPath)) << "the per-user level was copied";
}

// With no network the file is marked shared, but no layout is closed and both stores stay the main
// one.
TEST_F(FileSharing, WithoutANetworkOnlyTheSharingChanges) {
  NetworkUp = 0;
  SetFileSingleUser(file_, 0, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"SetFileSharing 0"}));
  EXPECT_EQ(file_->settingsStore, main_);
  EXPECT_EQ(file_->userStateStore, main_);
  EXPECT_TRUE(file_->shared);
}

TEST_F(FileSharing, SingleUserEmptiesTheQueueAndMovesEverythingBackToTheMainStore) {
  file_->shared = 1;
  // Set by hand to what a switch to multi-user leaves behind.
  file_->settingsStore = file_->userStateStore = temp_;
  FillWindowStore();
  KindKey thirteen;
  MakeKindKey(thirteen, 13);
  const unsigned char value[2] = {1, 'x'};
  ASSERT_TRUE(DbPut(temp_, thirteen, value));
  SetFileSingleUser(file_, 1, 0);  // toggle: the file is shared, so single user
  // Sharing is ended first, because that step can be given up; the stores are touched only after
  // it has succeeded. The layout is then closed on the old store and opened again from the main
  // one.
  EXPECT_EQ(gCalls, (std::vector<std::string>{
                        "SetFileSharing 1", "CloseCurrentLayout " + S(temp_), "ResetCachedLayoutLevels",
                        "SwitchToLayout " + S(main_) + " L1", "MoveUserState " + S(temp_) + " " + S(main_),
                        "CheckLayoutFieldIndex 0"}));
  EXPECT_EQ(Logged("RefreshFileScripts"), 1);
  // pendingWork is zero from SetUp, so there is nothing to process.
  EXPECT_EQ(Logged("ProcessRecordChangeQueue"), 0) << "no change of others was queued";
  EXPECT_EQ(file_->settingsStore, main_);
  EXPECT_EQ(file_->userStateStore, main_);
  EXPECT_TRUE(file_->viewOptions & kViewSingleUser);
  // The bit has to be set in both the file record and the window's state, which keep separate
  // copies of the options.
  EXPECT_TRUE(WindowStateOf(file_)->viewOptions & kViewSingleUser);
  EXPECT_FALSE(PathExists(temp_, kCacheKey));
  EXPECT_FALSE(PathExists(temp_, thirteen));
}

TEST_F(FileSharing, NothingWhenInThatStateOrTheGuestsStayOrTheFileIsAGuests) {
  // SetUp leaves shared at 0, so asking for single user changes nothing and no step may run.
  SetFileSingleUser(file_, 0, 1);  // single user already
  EXPECT_TRUE(gCalls.empty());
  file_->shared = 1;
  gGuestsStay = 1;
  SetFileSingleUser(file_, 0, 1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"SetFileSharing 1"})) << "the wait was given up";
  EXPECT_TRUE(file_->shared);
  EXPECT_EQ(file_->settingsStore, main_);
  // A file opened from a host (its settings from the window's store) is never shared by
  // this user.
  gCalls.clear();
  file_->shared = 0;
  // Not shared, yet reading its settings from the window's store: this combination marks a guest's
  // file.
  file_->settingsStore = temp_;
  SetFileSingleUser(file_, 0, 0);
  EXPECT_TRUE(gCalls.empty());
  file_->settingsStore = main_;
}

// After the switch to multi-user the settings store alone looks like a guest's. The shared flag
// tells the two apart, and without it the file could not be switched back.
TEST_F(FileSharing, ASharedFileReadingTheWindowsStoreIsStillOneOpenedHere) {
  SetFileSingleUser(file_, 0, 0);
  ASSERT_EQ(file_->settingsStore, temp_);
  ASSERT_TRUE(file_->shared);
  EXPECT_FALSE(FileIsLocal(file_)) << "its settings now come from the window's store";
  EXPECT_TRUE(FileOpenedHere(file_));
  gCalls.clear();
  SetFileSingleUser(file_, 1, 0);
  EXPECT_FALSE(file_->shared);
  EXPECT_EQ(file_->settingsStore, main_);
  EXPECT_TRUE(FileIsLocal(file_));
}

TEST_F(FileSharing, AQueueThatNeverEmptiesDoesNotHoldTheSwitchForEver) {
  file_->shared = 1;
  // The bit stays set however often the queue is processed, so only a limit on the attempts can
  // end the wait.
  file_->pendingWork = kPendingRecordChanges;  // an entry this user edits stays queued
  SetFileSingleUser(file_, 0, 1);
  EXPECT_GT(Logged("ProcessRecordChangeQueue"), 1);
  // The bounds ask for more than one attempt and at most 1000, leaving the exact limit open. The
  // switch must then go through with the entry still queued.
  EXPECT_LE(Logged("ProcessRecordChangeQueue"), 1000);
  EXPECT_FALSE(file_->shared);
  EXPECT_TRUE(file_->viewOptions & kViewSingleUser);
}

}  // namespace
