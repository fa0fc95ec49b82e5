// The New command's registration of a new file: its store made in a free slot and linked,
// an open file never made anew, a store that cannot be made leaving no number behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "copy_fixture.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_paths.h"
#include "lock_table.h"
#include "open_files.h"
#include "record_layer_services.h"

namespace {

int FreeNumbers() {
  int free = 0;
  for (int n = -127; n <= 127; ++n) {
    FileNumberEntry* e = GetFileNumberEntry(FileNumber(n));
    free += e != nullptr && e->Kind == kFileNumberFree;
  }
  return free;
}

class NewFileRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOpenFiles();
    // The shell's file table, free.
    saved_ = FileTable;
    FileTable = slots_;
    for (FileRecord& slot : slots_) slot.mainFile = kFreeFileSlot;
    path_ = "new_file_" + std::to_string(::getpid()) + ".db";
    OSDelete(path_.c_str());
  }
  void TearDown() override {
    while (FileRecord* f = OpenFileList) {
      DbCloseFile(f->mainFile);
      UnregisterOpenFile(f, nullptr);
    }
    OSDelete(path_.c_str());
    FileTable = saved_;
  }
  FileSpec Spec(const std::string& path) {
    FileSpec spec{};
    PathToFileSpec(path.c_str(), spec);
    return spec;
  }
  EngineSession engine;
  std::string path_;
  FileRecord* saved_ = nullptr;
  FileRecord slots_[kMaxOpenFiles]{};
};

TEST_F(NewFileRegistration, ANewFileIsCreatedLinkedAndMadeCurrent) {
  FileRecord* record = nullptr;
  ASSERT_TRUE(RegisterNewFile(Spec(path_), &record));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(OpenFileList, record);
  EXPECT_EQ(CurrentFileRecord, record);
  EXPECT_TRUE(OSExists(path_.c_str()));
  EXPECT_EQ(record->shared, 0);
  const FileNumberEntry* entry = GetFileNumberEntry(record->mainFile);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Kind, kFileNumberLocalStore);
  // Made anew while open: refused with 1, nothing taken.
  const int free = FreeNumbers();
  FileRecord* again = nullptr;
  EXPECT_FALSE(RegisterNewFile(Spec(path_), &again));
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(LastEngineError(), 1);
  EXPECT_EQ(FreeNumbers(), free);
  EXPECT_EQ(OpenFileList, record);
  EXPECT_EQ(record->nextOpenFile, nullptr);
}

TEST_F(NewFileRegistration, AStoreThatCannotBeMadeLeavesNoNumberAndNoOpenFile) {
  const int free = FreeNumbers();
  FileRecord* record = nullptr;
  EXPECT_FALSE(RegisterNewFile(Spec("no_such_folder_here/" + path_), &record));
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(OpenFileList, nullptr);
  EXPECT_EQ(FreeNumbers(), free);
}

}  // namespace
