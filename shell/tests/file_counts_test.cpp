// File command 23 over real stores: the stored record count and the layouts; the count is
// taken out while its first user has the file open, so an unclosed file is told apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "file_record.h"
#include "file_settings.h"
#include "lock_table.h"
#include "temp_files.h"
#include "window_loading.h"

namespace fs = std::filesystem;

// The layouts are the layout layer's to count (its own tests cover that); here they are a
// number the reply must carry.
int32_t CountStoredLayouts(FileNumber) { return 3; }

namespace {

class FileCounts : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    DbStartEngine();
    folder_ = fs::temp_directory_path() / ("tessory_counts_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    InstallFileCountsCommand();
  }
  void TearDown() override {
    Close();
    SetFileCommandHandler(kFileCountsCommand, nullptr);
    DbStopEngine();
    fs::remove_all(folder_);
  }
  // A new store with the record count given (none: no count), opened as a local file.
  void Make(const char* count, bool readOnly = false) {
    path_ = (folder_ / ("Counts" + std::to_string(++made_) + ".KPL")).string();
    FileSpec spec{};
    PathToFileSpec(path_.c_str(), spec);
    FileNumber number = kNoFileNumber;
    NewFileNumber(&number);
    ASSERT_TRUE(CreateStoreSkeleton(number, &spec, 0, nullptr));
    if (count) ASSERT_TRUE(StoreRecordCount(number, std::stoi(count)));
    DbCloseFile(number);
    Str255 name;
    name[0] = uint8_t(path_.size());
    std::memcpy(name + 1, path_.data(), path_.size());
    ASSERT_TRUE(DbOpenFile(number, name, 0, 0, readOnly ? 1 : 0));
    file_ = FileRecord{};
    file_.spec = spec;
    file_.mainFile = file_.settingsStore = file_.userStateStore = file_.settingsWriteStore = number;
    file_.readOnly = readOnly;
    file_.fileLockLevel = kFileLockNotHeld;
    context_ = NewLockContext(&LocalLockContexts);
    InitLockContext(context_, &file_, nullptr, number);
    file_.localLockContext = context_;
  }
  void Close() {
    if (file_.mainFile == kNoFileNumber || file_.mainFile == FileNumber(0)) return;
    if (context_) DisposeLockContext(&LocalLockContexts, context_);
    context_ = nullptr;
    DbCloseFile(file_.mainFile);
    FreeFileNumber(file_.mainFile);
    file_.mainFile = kNoFileNumber;
  }
  fs::path folder_;
  std::string path_;
  FileRecord file_{};
  LockContext* context_ = nullptr;
  int made_ = 0;
};

TEST_F(FileCounts, TheFirstUserTakesTheStoredCountOutOthersKeepIt) {
  struct Case {
    const char* stored;
    bool firstUser, readOnly;
    int32_t records;
    bool keptAfter;
  } cases[] = {
      {"42", true, false, 42, false},  // out until the window closes
      {"42", false, false, 42, true},  // a later user leaves it
      {"42", true, true, 42, true},    // a read-only store is never written
      {"0", true, false, 0, false},
      {nullptr, true, false, -1, false},  // not closed properly: unknown
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.stored ? c.stored : "none") +
                             (c.firstUser ? " first" : " later") + (c.readOnly ? " read-only" : "");
    Make(c.stored, c.readOnly);
    int32_t records = 99;
    int16_t layouts = 99;
    CountRecordsAndLayouts(&file_, c.firstUser, &records, &layouts);
    EXPECT_EQ(records, c.records) << what;
    EXPECT_EQ(layouts, 3) << what;
    EXPECT_EQ(FileClosedProperly(file_.mainFile), c.keptAfter) << what;
    Close();
  }
}

TEST_F(FileCounts, ALaterUserIsToldTheServedCountWhileTheFirstHasItOpen) {
  struct Case {
    const char* stored;
    int raised;  // records the host made meanwhile
    int32_t records;
  } cases[] = {{"42", 0, 42}, {"2", 1, 3}, {"0", 0, 0}, {nullptr, 0, -1}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.stored ? c.stored : "none") + " +" + std::to_string(c.raised);
    Make(c.stored);
    int32_t records = 99;
    int16_t layouts = 99;
    CountRecordsAndLayouts(&file_, true, &records, &layouts);
    file_.servedRecordCount += c.raised;
    CountRecordsAndLayouts(&file_, false, &records, &layouts);
    EXPECT_EQ(records, c.records) << what;
    EXPECT_EQ(file_.servedRecordCount, c.records) << what;
    EXPECT_FALSE(FileClosedProperly(file_.mainFile)) << what;
    Close();
  }
}

TEST_F(FileCounts, TheReplyIsTwo32BitCountsInEightBytes) {
  Make("7");
  unsigned char request[kFileRequestSize] = {};
  request[4] = 1;
  int16_t length = kFileRequestHeader + 1;
  SendFileCommand(request, file_.mainFile, kFileCountsCommand, &length);
  ASSERT_EQ(length, 8);
  int32_t records = 0, layouts = -5;
  std::memcpy(&records, request, 4);
  std::memcpy(&layouts, request + 4, 4);
  EXPECT_EQ(records, 7);
  EXPECT_EQ(layouts, 3);
  // A request without its keep flag is refused before the handler sees it.
  std::memset(request, 0, sizeof request);
  length = kFileRequestHeader;
  SendFileCommand(request, file_.mainFile, kFileCountsCommand, &length);
  EXPECT_EQ(length, 0);
  int32_t count = 0;
  EXPECT_TRUE(ReadRecordCount(file_.mainFile, &count));
  EXPECT_EQ(count, 7);
}

}  // namespace
