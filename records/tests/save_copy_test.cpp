// Save a Copy over real files: the raw copy is byte-identical (judged by cmp), the three
// kinds reopen with the file's records (the clone with none and the same structure), a
// replaced target survives every failure, and the disk-space question as a table.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "copy_fakes.h"
#include "copy_fixture.h"
#include "error_numbers.h"
#include "file_settings.h"
#include "key_paths.h"
#include "open_files.h"
#include "save_copy.h"
#include "script_engine.h"

using namespace copytest;

namespace {

// Natively the free space the copy sees is the test's; under Windows it is the disk's own.
void SetRoom(int64_t bytes) {
#ifndef _WIN32
  copyfakes::SetFreeSpace(bytes);
#else
  (void)bytes;
#endif
}

// Starts each test with no script running, error capture off and room to spare, because the tests
// change these globals and a leftover value would alter how the next copy answers a shortage. The
// engine session is a member, so it is built before SetUp runs and outlives TearDown.
class SaveCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    copyfakes::Calls().clear();
    // 2 to the power 40 bytes, far more than the sources here need, so the space question stays
    // out of tests that are not about it.
    SetRoom(int64_t(1) << 40);
    ErrorCaptureOn = 0;
    ScriptEngine.running = 0;
    ScriptLastError = 0;
  }
  void TearDown() override { ScriptEngine.running = 0; ErrorCaptureOn = 0; }
  EngineSession engine;
};

// Natively cmp judges; under Windows the bytes are compared here.
bool Cmp(const std::string& a, const std::string& b) {
#ifndef _WIN32
  // cmp -s prints nothing and exits 0 just when the contents match; a missing file gives another
  // status and so counts as different.
  return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
#else
  return ReadBytes(a) == ReadBytes(b);
#endif
}

bool Exists(const std::string& path) { return OSExists(path.c_str()); }

// No work file is left beside the targets.
bool NoWorkFiles() {
  // Both names are relative, so this looks in the current directory; a target in another folder
  // needs a check of its own, as the small-disk test makes.
  return !Exists("~TSC0001.TMP") && !Exists("~TSB0001.TMP");
}

}  // namespace

TEST_F(SaveCopy, RawCopiesOfEverySizeAreByteIdentical) {
  // The sizes sit on and around the 4096-byte block: nothing, one byte, one short of a block,
  // exactly one, one over, exactly two, and two with a partial third.
  for (int size : {0, 1, 4095, 4096, 4097, 8192, 10000}) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The size shifts the pattern, so bytes left over from the previous round would not match: the
    // first byte is 0 for 4096 and 1 for 4097.
    for (int i = 0; i < size; ++i) bytes[size_t(i)] = uint8_t((i * 7 + size) & 0xFF);
    WriteBytes("sc_raw_in.bin", bytes);
    OSDelete("sc_raw_out.bin");
    int16_t source = 0;
    ASSERT_EQ(0, OSOpen("sc_raw_in.bin", 1, &source));
    int32_t counter = 0;
    EXPECT_TRUE(RawFileCopy(source, "sc_raw_out.bin", nullptr, &counter)) << size;
    OSClose(source);
    EXPECT_EQ(LastEngineError(), 0) << size;
    EXPECT_TRUE(Cmp("sc_raw_in.bin", "sc_raw_out.bin")) << size;
    // One step per block read, the closing read at the end of file included.
    EXPECT_EQ(counter, size / 4096 + 1) << size;
  }
  OSDelete("sc_raw_in.bin");
  OSDelete("sc_raw_out.bin");
}

TEST_F(SaveCopy, RawCopyStopsWhenTheUserCancelsAndSaysSo) {
  WriteBytes("sc_raw_in.bin", std::vector<uint8_t>(20000, 0x41));
  OSDelete("sc_raw_out.bin");
  int16_t source = 0;
  ASSERT_EQ(0, OSOpen("sc_raw_in.bin", 1, &source));
  fakes::StopProgressAfter(1);
  int32_t counter = 0;
  EXPECT_FALSE(RawFileCopy(source, "sc_raw_out.bin", nullptr, &counter));
  // The whole 20000 bytes would take five steps. The first is let through and the second refused,
  // and the refused one has already been counted.
  EXPECT_EQ(counter, 2);
  OSClose(source);
  OSDelete("sc_raw_in.bin");
  OSDelete("sc_raw_out.bin");
}

TEST_F(SaveCopy, EveryKindReopensWithTheFilesRecordsAndTheCloneWithNone) {
  OpenDatabase db("sc_source.db", 30);
  ASSERT_TRUE(db.created());
  std::vector<std::string> records;
  std::vector<std::string> structure;
  {
    // Taken from the source before any copy is made, so each copy is measured against the same
    // records and structure.
    records = RecordLines(db.file()->mainFile);
    structure = Dump(db.file()->mainFile, {0, 2, 5, 13});
  }
  ASSERT_EQ(records.size(), 30u);
  struct Case {
    int16_t kind;
    const char* target;
    bool hasRecords;
  } cases[] = {{kPlainCopy, "sc_plain.db", true},
               {kCompressedCopy, "sc_compressed.db", true},
               {kCloneCopy, "sc_clone.db", false}};
  for (const Case& c : cases) {
    OSDelete(c.target);
    FileSpec spec = OpenDatabase::SpecOf(c.target);
    int16_t kind = c.kind;
    fakes::Log().clear();
    // These flags are the reverse of those in the dialog test: the target and kind passed in are
    // used as they stand. The kind goes in by address, so the next line checks that it comes back
    // unchanged.
    EXPECT_TRUE(SaveACopyAs(db.file(), &spec, &kind, true, false)) << c.target;
    EXPECT_EQ(kind, c.kind);
    EXPECT_TRUE(NoWorkFiles()) << c.target;
    for (const std::string& line : fakes::Log())
      EXPECT_EQ(line.find("ShowErrorAlert"), std::string::npos) << line << c.target;
    // Lives for one pass of the loop, so the copy has been let go before the targets are deleted
    // at the end.
    Opened copy(c.target);
    ASSERT_TRUE(copy.open()) << c.target;
    EXPECT_EQ(0, DbVerify(copy.number()) ? 0 : 1) << c.target;
    EXPECT_EQ(RecordLines(copy.number()),
              c.hasRecords ? records : std::vector<std::string>{}) << c.target;
    EXPECT_EQ(Dump(copy.number(), {0, 2, 5, 13}), structure) << c.target;
    // Starts at -1 so that a count never filled in cannot pass for the clone's 0.
    int32_t count = -1;
    ASSERT_TRUE(ReadRecordCount(copy.number(), &count)) << c.target;
    EXPECT_EQ(count, c.hasRecords ? 30 : 0) << c.target;
    WindowSettings settings;
    ASSERT_TRUE(ReadWindowSettings(copy.number(), &settings)) << c.target;
    if (c.kind == kCloneCopy) {
      EXPECT_EQ(settings.sortState, 0);
      FileUsageStats stats;
      ReadFileStatistics(copy.number(), &stats, 0);
      // A clone's statistics start afresh: words 0 to 9 are zero and word 10 is one, while word 12
      // must already hold something.
      for (int w = 0; w < 10; ++w) EXPECT_EQ(stats.words[w], 0u) << w;
      EXPECT_EQ(stats.words[10], 1u);
      EXPECT_NE(stats.words[12], 0u);
    } else {
      EXPECT_EQ(settings.viewOptions & 1u, 1u) << c.target;  // the file was Single User
    }
  }
  // One call for each of the three kinds, the clone included.
  EXPECT_EQ(copyfakes::Calls(), (std::vector<std::string>(3, "SetFileSharing 1")));
  for (const Case& c : cases) OSDelete(c.target);
}

TEST_F(SaveCopy, APlainCopyOfAMultiUserFileIsMarkedMultiUser) {
  OpenDatabase db("sc_source.db", 3);
  // Set on the open source before copying. It turns round both results seen for an unshared file:
  // bit 0 of the copy's view options is clear instead of set, and SetFileSharing gets 0 instead of
  // 1.
  db.file()->shared = 1;
  FileSpec spec = OpenDatabase::SpecOf("sc_shared.db");
  OSDelete("sc_shared.db");
  int16_t kind = kPlainCopy;
  SaveACopyAs(db.file(), &spec, &kind, true, false);
  {
    Opened copy("sc_shared.db");
    ASSERT_TRUE(copy.open());
    WindowSettings settings;
    ASSERT_TRUE(ReadWindowSettings(copy.number(), &settings));
    EXPECT_EQ(settings.viewOptions & 1u, 0u);
  }
  EXPECT_EQ(copyfakes::Calls(), std::vector<std::string>{"SetFileSharing 0"});
  OSDelete("sc_shared.db");
}

TEST_F(SaveCopy, AReplacedTargetIsReplacedWholeOnSuccess) {
  OpenDatabase db("sc_source.db", 5);
  for (int16_t kind : {int16_t(kPlainCopy), int16_t(kCompressedCopy), int16_t(kCloneCopy)}) {
    // A hundred letters are no database, so the target opening afterwards proves that the old
    // contents are gone.
    WriteBytes("sc_old.db", std::vector<uint8_t>(100, 'o'));
    FileSpec spec = OpenDatabase::SpecOf("sc_old.db");
    int16_t k = kind;
    SaveACopyAs(db.file(), &spec, &k, true, false);
    Opened copy("sc_old.db");
    EXPECT_TRUE(copy.open()) << kind;
    EXPECT_TRUE(NoWorkFiles()) << kind;
  }
  OSDelete("sc_old.db");
}

TEST_F(SaveCopy, NothingIsWrittenOverAnOpenFileTheSourceIncluded) {
  OpenDatabase db("sc_source.db", 5);
  FileRecord* list = OpenFileList;
  // Makes a list holding the source alone; the link is cleared first so that the walk ends there.
  // The real list is put back right after the copy.
  db.file()->nextOpenFile = nullptr;
  OpenFileList = db.file();
  const auto before = ReadBytes("sc_source.db");
  FileSpec spec = db.file()->spec;
  int16_t kind = kPlainCopy;
  fakes::Log().clear();
  // The call returns true although nothing is copied, so the refusal has to be read from the
  // unchanged bytes and the absence of a sharing call.
  EXPECT_TRUE(SaveACopyAs(db.file(), &spec, &kind, true, false));
  OpenFileList = list;
  EXPECT_EQ(ReadBytes("sc_source.db"), before);
  EXPECT_TRUE(copyfakes::Calls().empty());
}

TEST_F(SaveCopy, ACancelledCopyLeavesNeitherAHalfFileNorAChangedTarget) {
  OpenDatabase db("sc_source.db", 200);
  for (int16_t kind : {int16_t(kPlainCopy), int16_t(kCompressedCopy)}) {
    const std::vector<uint8_t> old(300, 'k');
    WriteBytes("sc_kept.db", old);
    OSDelete("sc_new.db");
    for (const char* target : {"sc_kept.db", "sc_new.db"}) {
      FileSpec spec = OpenDatabase::SpecOf(target);
      int16_t k = kind;
      // Refuses the first progress step, so the copy is broken off at its start; the -1 afterwards
      // takes the stop back.
      fakes::StopProgressAfter(0);
      SaveACopyAs(db.file(), &spec, &k, true, false);
      fakes::StopProgressAfter(-1);
      EXPECT_TRUE(NoWorkFiles()) << kind << target;
    }
    EXPECT_EQ(ReadBytes("sc_kept.db"), old) << kind;
    EXPECT_FALSE(Exists("sc_new.db")) << kind;
  }
  OSDelete("sc_kept.db");
}

#ifndef _WIN32  // the free space is the test's own natively
TEST_F(SaveCopy, TheDiskSpaceQuestion) {
  OpenDatabase db("sc_source.db", 5);
  int32_t size = 0;
  ASSERT_EQ(0, OSGetFileSize("sc_source.db", &size));
  FileSpec target = OpenDatabase::SpecOf("sc_target.db");
  // The question comes up when the free space is below the source's size; equal is enough. An
  // unavailable figure lets the copy go on even though the free value is 0. Capture suppresses the
  // dialog and declines, and leaves 809 just when a script is running.
  struct Case {
    int64_t free;
    bool unavailable;
    bool capture;
    bool script;
    int16_t answer;  // item of dialog 6928, 0: no dialog expected
    bool goOn;
    ErrorNumber scriptError;
  } cases[] = {
      {int64_t(size) + 512, false, false, false, 0, true, 0},   // room: no question
      {int64_t(size), false, false, false, 0, true, 0},         // exactly the size
      {0, true, false, false, 0, true, 0},                      // the disk cannot say
      {int64_t(size) - 512, false, false, false, 1, true, 0},   // asked, OK
      {int64_t(size) - 512, false, false, false, 2, false, 0},  // asked, Cancel
      {0, false, false, true, 2, false, kCancelled},            // a script's user cancels
      {0, false, true, true, 0, false, 809},                    // captured: no dialog
      {0, false, true, false, 0, false, 0},                     // captured outside a script
  };
  for (const Case& c : cases) {
    copyfakes::SetFreeSpace(c.free, c.unavailable);
    ErrorCaptureOn = c.capture;
    ScriptEngine.running = c.script;
    ScriptLastError = 0;
    fakes::Log().clear();
    fakes::ModalItems().clear();
    // An answer is queued just for the rows that expect the dialog, and the log is then searched
    // for its number to see whether it was shown.
    if (c.answer) fakes::ModalItems().push_back(c.answer);
    EXPECT_EQ(bool(CheckCopyDiskSpace(db.file(), &target)), c.goOn) << c.free << c.answer;
    bool asked = false;
    for (const std::string& line : fakes::Log()) asked = asked || line.find("6928") != std::string::npos;
    EXPECT_EQ(asked, c.answer != 0) << c.free << c.answer;
    EXPECT_EQ(ScriptLastError, c.scriptError) << c.free << c.answer;
  }
}

TEST_F(SaveCopy, ADeclinedQuestionLeavesTheTargetAlone) {
  OpenDatabase db("sc_source.db", 5);
  const std::vector<uint8_t> old(64, 'q');
  WriteBytes("sc_target.db", old);
  copyfakes::SetFreeSpace(0);
  // Capture together with a running script is the table's row that declines without a dialog and
  // reports 809.
  ErrorCaptureOn = 1;
  ScriptEngine.running = 1;
  for (int16_t kind : {int16_t(kPlainCopy), int16_t(kCompressedCopy)}) {
    FileSpec spec = OpenDatabase::SpecOf("sc_target.db");
    int16_t k = kind;
    SaveACopyAs(db.file(), &spec, &k, true, false);
    EXPECT_EQ(ScriptLastError, 809);
    EXPECT_EQ(ReadBytes("sc_target.db"), old);
  }
  OSDelete("sc_target.db");
}

// A real small disk: the copy does not fit, the script sees 809 after the question was
// answered for it, and the file it was to replace is still whole.
TEST_F(SaveCopy, OnAFullDiskTheReplacedTargetStaysWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const std::string dir = "sc_small_disk";
  mkdir(dir.c_str(), 0700);
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no tmpfs";
  // The destructor also runs when a failed ASSERT returns early, so the disk does not stay
  // mounted. The database sits in an inner block and is gone before the unmount, and the folder
  // can be removed only once nothing is mounted on it.
  struct Unmount {
    std::string dir;
    ~Unmount() {
      umount(dir.c_str());
      rmdir(dir.c_str());
    }
  } unmount{dir};
  {
    OpenDatabase db("sc_big_source.db", 5);
    ASSERT_TRUE(db.created());
    const std::string filler(900, 'f');
    // 1500 records of 900 bytes are 1350000 bytes of data, more than the 1048576 the small disk
    // holds in all.
    for (int i = 1; i <= 1500; ++i)
      DbPutData(db.file()->mainFile, U(Join(Key1(40), Serial(uint64_t(i)))), filler.data(), 900);
    // Written out first, so that the size read next includes the records just added.
    DbFlushBuffers();
    int32_t size = 0;
    OSGetFileSize("sc_big_source.db", &size);
    ASSERT_GT(size, 1 << 20);
    const std::string target = dir + "/kept.db";
    const std::vector<uint8_t> old(50000, 'z');
    WriteBytes(target, old);
    copyfakes::SetFreeSpace(-1);  // the real free space of the small disk
    ErrorCaptureOn = 1;
    ScriptEngine.running = 1;
    FileSpec spec = OpenDatabase::SpecOf(target);
    int16_t kind = kPlainCopy;
    SaveACopyAs(db.file(), &spec, &kind, true, false);
    EXPECT_EQ(ScriptLastError, 809);
    EXPECT_EQ(ReadBytes(target), old);
    // Told to go on anyway, the copy fails on the full disk and still keeps the target.
    ErrorCaptureOn = 0;
    ScriptEngine.running = 0;
    fakes::ModalItems().clear();
    // With capture off the question is put again, and item 1 is its OK.
    fakes::ModalItems().push_back(1);
    SaveACopyAs(db.file(), &spec, &kind, true, false);
    EXPECT_EQ(ReadBytes(target), old);
    // The work file is looked for in the target's own folder, here the small disk.
    EXPECT_FALSE(Exists(dir + "/~TSC0001.TMP"));
  }
}

#endif

TEST_F(SaveCopy, ACloneKeepsNoGlobalValuesAndNoHalfFileWhenItFails) {
  OpenDatabase db("sc_source.db", 4);
  TemporaryNumber globals;
  // Gives the source a level under key 3, 8 with a value in it, so that the clone has something to
  // leave out.
  MakePathLevel(db.file()->mainFile, U(Join(Key1(3), Key1(8))), globals.n);
  DbPut(globals.n, U(Serial(1)), U(Str("a global")));
  FileSpec spec = OpenDatabase::SpecOf("sc_clone.db");
  OSDelete("sc_clone.db");
  int16_t kind = kCloneCopy;
  SaveACopyAs(db.file(), &spec, &kind, true, false);
  {
    Opened clone("sc_clone.db");
    ASSERT_TRUE(clone.open());
    TemporaryNumber level;
    // Level 3, 8 must be missing while its neighbour 3, 5 and the definition of field 2 are still
    // there: the values go, the structure stays.
    EXPECT_FALSE(FindPathLevel(clone.number(), U(Join(Key1(3), Key1(8))), level.n));
    EXPECT_TRUE(FindPathLevel(clone.number(), U(Join(Key1(3), Key1(5))), level.n));
    uint8_t definition[12];
    EXPECT_TRUE(FD_GetFieldDefinition(records::EngineId(clone.number()), U(Serial(2)), definition));
  }
  OSDelete("sc_clone.db");
  // A target in a folder that does not exist: the store cannot be made and nothing is left.
  FileSpec nowhere = OpenDatabase::SpecOf("sc_no_such_folder/clone.db");
  SaveACopyAs(db.file(), &nowhere, &kind, true, false);
  EXPECT_FALSE(Exists("sc_no_such_folder/clone.db"));
}

// The dialog's hook hands every message on to the installed tracker first, and with none
// installed it hands nothing on.
namespace {
struct Tracked {
  uint32_t message;
  uintptr_t flag;
  void* dialog;
};
std::vector<Tracked> gTracked;
void RecordTracked(uint32_t message, uintptr_t flag, void* dialog) {
  gTracked.push_back({message, flag, dialog});
}
}  // namespace

TEST(SaveCopyDialog, EveryMessageIsHandedToTheTrackerFirst) {
  // Serves as the dialog by its address alone, which the tracker must receive unchanged.
  int window = 0;
  gTracked.clear();
  SetSystemDialogTracker(RecordTracked);
  // The Win32 values of WM_ACTIVATEAPP and WM_DESTROY, written out because this file does not
  // include windows.h.
  const uint32_t kActivateApp = 0x001C, kDestroy = 0x0002;
  EXPECT_EQ(SaveCopyHook(&window, kActivateApp, 1, 0), 0u);
  EXPECT_EQ(SaveCopyHook(&window, kDestroy, 0, 0), 0u);
  SetSystemDialogTracker(nullptr);
  EXPECT_EQ(SaveCopyHook(&window, kDestroy, 0, 0), 0u);
  // Three messages went to the hook, but the last came after the tracker was removed, so two are
  // recorded.
  ASSERT_EQ(gTracked.size(), 2u);
  EXPECT_EQ(gTracked[0].message, kActivateApp);
  EXPECT_EQ(gTracked[0].flag, 1u);
  EXPECT_EQ(gTracked[0].dialog, &window);
  EXPECT_EQ(gTracked[1].message, kDestroy);
}
