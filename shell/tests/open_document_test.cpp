// Opening database files into windows over real local stores and the record layer's real
// open-file table: the version classes, the undoing of a failure at every step, an open file
// brought forward, references given up, a busy file, and the documents of the command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_globals.h"
#include "document_open_fakes.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_numbers.h"
#include "file_settings.h"
#include "intl_formats.h"
#include "file_commands.h"
#include "kind_keys.h"
#include "window_loading.h"
#include "old_version_check.h"
#include "opened_file_state.h"
#include "lock_table.h"
#include "open_document.h"
#include "open_files.h"
#include "pending_services.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "temp_files.h"

namespace fs = std::filesystem;

// Layout mode is not linked: file command 23 answers one layout.
int32_t CountStoredLayouts(FileNumber) { return 1; }

namespace {
// Builds a Pascal string: byte 0 holds the length and the characters follow without a terminator,
// so "Dex 3.0" becomes 7 and then seven bytes. The length has one byte, so the text must be at
// most 255 characters, which also bounds the file paths passed through here.
void Pascal(const std::string& text, Str255 out) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

// Walks the signed range -127 to 127 and skips numbers without an entry. The result means
// something only against an earlier count: the fixture keeps one in baseNumbers_, and a higher
// count after an open was undone shows a number that was not given back.
int UsedFileNumbers() {
  int used = 0;
  for (int n = -127; n <= 127; ++n)
    if (const FileNumberEntry* e = GetFileNumberEntry(FileNumber(n)))
      if (e->Kind != kFileNumberFree) ++used;
  return used;
}

// A slot counts as used when either half is taken, its file record or its window record. An undo
// that releases the file but forgets the window, or the reverse, therefore still shows up.
int UsedSlots() {
  int used = 0;
  for (int i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile != kFreeFileSlot || WindowTable[i].kind != kWindowKindFree) ++used;
  return used;
}

// Compares whole lines, so "ApplyFileFormats 0" and "ApplyFileFormats 1" are counted apart.
int LogCount(const std::string& line) {
  return int(std::count(fakes::Log().begin(), fakes::Log().end(), line));
}

std::string NameOf(const FileRecord* file) {
  return std::string(reinterpret_cast<const char*>(file->spec.name + 1), file->spec.name[0]);
}

// Gives the first match, or -1 when the line is missing. Since -1 sorts before every real index, a
// less-than check between two indexes proves the later line present but says nothing about the
// earlier one; that needs its own check.
int LogIndex(const std::string& line) {
  auto it = std::find(fakes::Log().begin(), fakes::Log().end(), line);
  return it == fakes::Log().end() ? -1 : int(it - fakes::Log().begin());
}

// A step probe: the file being opened reads as the engine opened it read-only (as from a
// locked volume) from step 6 on.
ErrorNumber OpenedReadOnly(int16_t at) {
  // Returning 0 lets the open go on; a nonzero result would end it with that error. At step 6 the
  // flag is set on the main file of every slot in use, which includes documents opened earlier.
  if (at != 6) return 0;
  for (int i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile != kFreeFileSlot)
      if (FileNumberEntry* entry = GetFileNumberEntry(FileTable[i].mainFile)) entry->ReadOnly = 1;
  return 0;
}

// Runs each test against a live engine, empty document tables and a private folder. Tests build
// closed store files with MakeDatabase, open them with Open, take them down with CloseOpened and
// then ask ExpectNothingLeft whether slots, file numbers, locks, temporary files and counters are
// back where SetUp left them.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    openfakes::Reset();
    DbStartEngine();
    InitKindKeys();
    // The tables are allocated once for the process and TearDown does not free them, so the loop
    // below has to wipe what an earlier test left in the slots.
    if (!FileTable) ASSERT_EQ(AllocDocumentTables(), 0);
    for (int i = 0; i < kDocumentSlots; ++i) {
      std::memset(&FileTable[i], 0, sizeof FileTable[i]);
      // Must come after the memset, because a free slot is marked by this constant in mainFile and
      // the scans in UsedSlots and TearDown look for exactly that.
      FileTable[i].mainFile = kFreeFileSlot;
      WindowTable[i].kind = kWindowKindFree;
    }
    CurrentFile = nullptr;
    OpenFileList = nullptr;
    OpenWindowCount = 0;
    // The process id and the test name keep the folders of test programs running at the same time
    // apart.
    folder_ = fs::temp_directory_path() /
              ("tessory_open_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    // Temporary stores go into a subfolder of their own, so that ExpectNothingLeft can demand an
    // empty folder without tripping over the databases beside it.
    fs::create_directories(folder_ / "temp");
    std::memset(&TempFolderSpec, 0, sizeof TempFolderSpec);
    TempFolderSpec.kind = kLocalFileSpec;
    std::strcpy(TempFolderSpec.location, ((folder_ / "temp").string() + "/").c_str());
    // Counted after the engine has started, so numbers in use by then are not taken for leaks. A
    // test that holds a further number on purpose has to count again.
    baseNumbers_ = UsedFileNumbers();
  }
  // Several tests end with a document still open, and a failed ASSERT can leave one too. These are
  // closed while the engine still runs and their stores still exist; only then does the engine
  // stop and the folder go.
  void TearDown() override {
    for (int i = 0; i < kDocumentSlots; ++i)
      if (FileTable[i].mainFile != kFreeFileSlot) CloseOpened(&FileTable[i]);
    // The probe and the command handler are globals, so a value left here would act on the opens
    // of the next test.
    OpenStepProbe = nullptr;
    SetFileCommandHandler(kFileCountsCommand, nullptr);
    DbStopEngine();
    fs::remove_all(folder_);
  }
  // A store file whose version text is version (none: no version record).
  // Closed properly, it keeps its record count as every window's closing writes it.
  std::string MakeDatabase(const std::string& name, const char* version, bool multiUser = false,
                           bool closedProperly = true) {
    const std::string path = (folder_ / name).string();
    FileSpec spec{};
    PathToFileSpec(path.c_str(), spec);
    FileNumber number = kNoFileNumber;
    NewFileNumber(&number);
    // The skeleton alone is a store without a version, a record count or window settings; the
    // steps below add those the caller asked for, so that leaving one out produces the matching
    // defect.
    EXPECT_TRUE(CreateStoreSkeleton(number, &spec, 0, nullptr));
    if (version) {
      unsigned char key[6];
      Str255 text;
      MakeSettingsKey(5, key);
      Pascal(version, text);
      DbPut(number, key, text);
    }
    // The stored count is what tells a properly closed file from an unclosed one. Without it the
    // next open first runs the check that shows dialog 531.
    if (closedProperly) EXPECT_TRUE(StoreRecordCount(number, 0));
    if (multiUser) {
      WindowSettings settings;
      InitWindowSettings(&settings);
      // Starts from the default settings and clears a single bit, so the rest of the record stays
      // valid and the file differs from an unshared one in nothing else.
      settings.viewOptions &= ~1u;  // bit 0 clear: shared with guests
      EXPECT_TRUE(StoreWindowSettings(number, &settings));
    }
    // The file must be closed again before a test opens it, since a store held through another
    // number answers busy. Freeing the number keeps the count equal to baseNumbers_.
    DbCloseFile(number);
    FreeFileNumber(number);
    return path;
  }
  ErrorNumber Open(const std::string& path, FileRecord** file, uint8_t mode = kOpenNormal,
                   Boolean* wasOpen = nullptr) {
    FileSpec spec{};
    PathToFileSpec(path.c_str(), spec);
    Boolean open = 0;
    // Callers that do not care whether the file was already open pass no wasOpen, and the local
    // variable takes the answer instead.
    return OpenDocument(file, nullptr, &spec, mode, nullptr, 0, wasOpen ? wasOpen : &open, nullptr);
  }
  // What a window's close undoes of an open.
  void CloseOpened(FileRecord* file) {
    // Both calls are needed: one gives up what the file record holds, the other its window, and a
    // slot is free only when both halves are.
    ReleaseFileResources(file);
    DisposeFileWindow(file);
  }
  // Holds only while no document is open, because slots and windows are compared with zero. File
  // numbers are compared with the baseline instead, since some may be in use outside the
  // documents. The database file itself is not looked at.
  void ExpectNothingLeft(const std::string& what) {
    EXPECT_EQ(UsedSlots(), 0) << what;
    EXPECT_EQ(UsedFileNumbers(), baseNumbers_) << what;
    EXPECT_EQ(LocalLockContexts, nullptr) << what;
    EXPECT_TRUE(fs::is_empty(folder_ / "temp")) << what;
    EXPECT_EQ(OpeningDepth, 0) << what;
    EXPECT_EQ(OpenWindowCount, 0) << what;
  }
  fs::path folder_;
  int baseNumbers_ = 0;
};

// The rows mark the edges of the match. "ADex 3.1" still counts as version three, so neither an
// extra leading letter nor another digit after the point prevents it, while "Dex 3" without the
// point and "Pro Dex 3.0" with a word in front fall into the class of other words.
TEST_F(OpenDocumentTest, VersionClassesOfTheText) {
  struct Case {
    const char* text;
    int16_t cls;
  } cases[] = {{nullptr, kVersionMissing}, {"Dex3.0", kVersionNoBlank}, {"Dex 1.0", kVersionOne},
               {"Dex 2.0", kVersionTwo},   {"Dex 3.0", kVersionThree},  {"Foo 3.0", kVersionOtherWord},
               {"Dex 4.0", kVersionOtherWord}, {"Dex 3", kVersionOtherWord}, {"De 3.0", kVersionOtherWord},
               {"Pro Dex 3.0", kVersionOtherWord}, {"ADex 3.1", kVersionThree}};
  for (const Case& c : cases) {
    Str255 text;
    if (c.text) Pascal(c.text, text);
    // A null pointer, not an empty string, is how a missing version record is passed, so the first
    // row leaves text unset and never hands it over.
    EXPECT_EQ(FileVersionClass(c.text ? text : nullptr), c.cls) << (c.text ? c.text : "none");
  }
}

TEST_F(OpenDocumentTest, StoredVersionsDecideTheOpen) {
  // A file that is already current, named below as the result of the conversion. It lets the "Dex
  // 2.0" row end in a successful open without a real conversion taking place.
  const std::string converted = MakeDatabase("Converted.KPL", "Dex 3.0");
  struct Case {
    const char* version;
    ErrorNumber error;
    bool conversion;
  } cases[] = {{"Dex 1.0", 806, false}, {"Dex 2.0", 0, true}, {"Dex 3.0", 0, false},
               {nullptr, 806, false},   {"Foo 3.0", 806, false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string what = c.version ? c.version : "none";
    const std::string path = MakeDatabase("File" + std::to_string(n++) + ".KPL", c.version);
    fakes::Log().clear();
    openfakes::ConvertedSpecPath() = converted;
    FileRecord* file = nullptr;
    EXPECT_EQ(Open(path, &file), c.error) << what;
    // The question about converting belongs to "Dex 2.0" alone. "Dex 1.0", a missing version and a
    // foreign word are refused with 806 before any question is asked.
    EXPECT_EQ(LogCount("ConversionDialog 3"), c.conversion ? 1 : 0) << what;
    if (c.error == 0) {
      ASSERT_NE(file, nullptr) << what;
      // One window is shown in the converted case as well, so the old file does not get a window
      // of its own beside the new one.
      EXPECT_EQ(LogCount("ShowOpenedWindow 0"), 1) << what;
      EXPECT_EQ(LogCount("ConvertOldFile 3"), c.conversion ? 1 : 0) << what;
      CloseOpened(file);
    } else {
      EXPECT_EQ(file, nullptr) << what;
    }
    ExpectNothingLeft(what);
  }
}

TEST_F(OpenDocumentTest, AFailureAtAnyStepLeavesNothingBehind) {
  // Made as a shared file, so that the undo also has to deal with what such a file sets up.
  const std::string path = MakeDatabase("Steps.KPL", "Dex 3.0", true);
  {
    // A relationship, so that what the window loads of it must go again too.
    FileRecord* file = nullptr;
    ASSERT_EQ(Open(path, &file), 0);
    fakes::StoreRelationship(file, "self", std::string("\x02\x01\x21", 3), RelationshipRecord{});
    CloseOpened(file);
  }
  // The probe is called with the number of each step. Failing at one step after another makes the
  // undo start from every partial state between 2 and 15, for example at 15 with the window's
  // relationships already loaded.
  for (int16_t step = 2; step <= 15; ++step) {
    // The lambda captures nothing, so the step to fail at reaches it through openfakes::FailAt(),
    // set on the next line. The value 999 must come back from Open unchanged, which shows that the
    // undo does not overwrite the error.
    OpenStepProbe = [](int16_t at) -> ErrorNumber { return at == openfakes::FailAt() ? 999 : 0; };
    openfakes::FailAt() = step;
    FileRecord* file = nullptr;
    EXPECT_EQ(Open(path, &file), 999) << "step " << step;
    EXPECT_EQ(file, nullptr);
    ExpectNothingLeft("step " + std::to_string(step));
  }
  OpenStepProbe = nullptr;
  // Failures of the steps themselves; a cause may name the file to open instead.
  const std::string cwd = fs::current_path().string();
  // Each entry pairs a label with a function that arranges one failure and returns the path to
  // open. The functions run inside the loop, after the reset, so the causes do not add up.
  const std::pair<const char*, std::function<std::string()>> causes[] = {
      {"privileges", [&] { openfakes::Answer("VerifyPrivilegeRecords") = false; return path; }},
      {"password", [&] { openfakes::Answer("AskAndCheckPassword") = false; return path; }},
      {"network drive", [this] {
         // A folder of two leading backslashes is a network path; natively it is a plain
         // name, made here in the test's folder.
         const std::string share = "\\\\server\\share\\Net.KPL";
         // The name has no leading slash, so on this platform it joins the test's folder as one
         // odd file name. The same text is then opened as a relative path, which is why the
         // current directory has to move to that folder.
         MakeDatabase(share, "Dex 3.0", true);
         fs::current_path(folder_);
         NetworkUp = 1;
         // Item 2 is queued as the answer to the confirmation. The loop later expects the queue to
         // be empty, which proves that the question was really asked and that the open did not
         // fail for some other reason.
         fakes::ModalItems().push_back(2);  // the confirmation refused
         return share;
       }},
      {"window privileges", [&] { openfakes::Answer("ApplyFieldAccess") = false; return path; }},
      {"temporary store", [&] { std::strcpy(TempFolderSpec.location, "/nonexistent/"); return path; }},
  };
  for (const auto& [what, cause] : causes) {
    openfakes::Reset();
    // The last cause overwrites the temporary folder's location, so the value is kept here and put
    // back after each round, together with NetworkUp and the current directory.
    const FileSpec temp = TempFolderSpec;
    const std::string opened = cause();
    FileRecord* file = nullptr;
    // Asks only for some error, because the causes fail in different steps and report different
    // numbers.
    EXPECT_NE(Open(opened, &file), 0) << what;
    EXPECT_EQ(file, nullptr) << what;
    EXPECT_TRUE(fakes::ModalItems().empty()) << what << ": the question was asked";
    NetworkUp = 0;
    TempFolderSpec = temp;
    fs::current_path(cwd);
    ExpectNothingLeft(what);
    EXPECT_EQ(OpenFileList, nullptr) << what;
  }
}

// The file is made without its record count. The check must open its dialog and have CloseDialog
// as the very next log line, so nothing else is logged while the dialog is up. The document stays
// open and TearDown closes it.
TEST_F(OpenDocumentTest, AFileNotClosedProperlyIsCheckedFirst) {
  const std::string path = MakeDatabase("Unclosed.KPL", "Dex 3.0", false, false);
  fakes::Log().clear();
  FileRecord* file = nullptr;
  ASSERT_EQ(Open(path, &file), 0);
  const int check = LogIndex("OpenDialog 531");
  ASSERT_GE(check, 0);
  EXPECT_EQ(fakes::Log()[size_t(check) + 1], "CloseDialog");
}

TEST_F(OpenDocumentTest, DamagedWindowSettingsAreRefused) {
  const std::string path = MakeDatabase("Damaged.KPL", "Dex 3.0");
  FileRecord* file = nullptr;
  // The first open succeeds and serves to reach the store, so that bad settings can be written
  // through a regular document. They take effect at the second open, which reads them again.
  ASSERT_EQ(Open(path, &file), 0);
  WindowSettings settings;
  InitWindowSettings(&settings);
  // Replaces the whole option word with its top bit alone, a value the open answers with 2015.
  settings.viewOptions = 0x80000000u;
  ASSERT_TRUE(StoreWindowSettings(file->mainFile, &settings));
  CloseOpened(file);
  EXPECT_EQ(Open(path, &file), 2015);
  ExpectNothingLeft("damaged settings");
}

TEST_F(OpenDocumentTest, AnOpenFileIsBroughtForwardAndNothingOpens) {
  const std::string path = MakeDatabase("Twice.KPL", "Dex 3.0");
  FileRecord* first = nullptr;
  ASSERT_EQ(Open(path, &first), 0);
  // Taken with the file open once; equal counts after the second open show that it took neither a
  // slot nor a file number.
  const int slots = UsedSlots(), numbers = UsedFileNumbers();
  fakes::Log().clear();
  // Marks the file as waiting to be closed and the program as waiting to quit. Opening the file
  // again has to withdraw both, otherwise the window just brought forward would still be closed.
  first->pendingWork |= kPendingCloseWhenNoScript;
  QuitPending = 1;
  FileRecord* again = nullptr;
  Boolean wasOpen = 0;
  EXPECT_EQ(Open(path, &again, kOpenNormal, &wasOpen), 0);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(wasOpen);
  EXPECT_EQ(LogCount("BringWindowForward"), 1);
  EXPECT_EQ(LogCount("ShowOpenedWindow 0"), 0);
  EXPECT_EQ(UsedSlots(), slots);
  EXPECT_EQ(UsedFileNumbers(), numbers);
  EXPECT_EQ(first->pendingWork & kPendingCloseWhenNoScript, 0);
  EXPECT_FALSE(QuitPending);
  EXPECT_EQ(CurrentFile, first);
}

TEST_F(OpenDocumentTest, AClosedWindowsFileLeavesTheTableAndOpensAnew) {
  const std::string path = MakeDatabase("Closed.KPL", "Dex 3.0", true);
  FileRecord* file = nullptr;
  ASSERT_EQ(Open(path, &file), 0);
  ASSERT_NE(file->window, nullptr);
  // Goes through the window's own closing, not through CloseOpened, so the test covers the path
  // that has to take the file out of the open-file list. An entry left there would make the next
  // open bring forward a window that is gone.
  EXPECT_TRUE(CloseDocumentWindow(file->window, 0));
  ExpectNothingLeft("closed");
  EXPECT_EQ(OpenFileList, nullptr);
  fakes::Log().clear();
  FileRecord* again = nullptr;
  // Starts as 1 so that the false expected below must have been written by the open.
  Boolean wasOpen = 1;
  ASSERT_EQ(Open(path, &again, kOpenNormal, &wasOpen), 0);
  EXPECT_FALSE(wasOpen);
  EXPECT_EQ(LogCount("BringWindowForward"), 0);
  EXPECT_EQ(LogCount("ShowOpenedWindow 0"), 1);
  EXPECT_EQ(OpenFileList, again);
}

// An opened file's formats are set up with its window; only an open of mode 0 or 4 lets the
// window's choice ask the user. A change of the system's settings makes every open file with
// formats choose again, without asking.
TEST_F(OpenDocumentTest, AnOpenedFilesFormatsAreSetUpAndFollowASettingsChange) {
  const std::string shown = MakeDatabase("Shown.KPL", "Dex 3.0");
  const std::string hidden = MakeDatabase("Hidden.KPL", "Dex 3.0");
  const struct {
    uint8_t mode;
    const char* logged;
  } cases[] = {{kOpenNormal, "ApplyFileFormats 1"},     {kOpenHidden, "ApplyFileFormats 0"},
               {kOpenHiddenCopy, "ApplyFileFormats 0"}, {kOpenPrint, "ApplyFileFormats 0"},
               {kOpenHostsFirst, "ApplyFileFormats 1"}};
  for (const auto& c : cases) {
    fakes::Log().clear();
    FileRecord* file = nullptr;
    ASSERT_EQ(Open(shown, &file, c.mode), 0) << int(c.mode);
    EXPECT_EQ(LogCount(c.logged), 1) << int(c.mode);
    // The two counts add up to one: the formats are applied a single time per open, whichever form
    // the mode calls for.
    EXPECT_EQ(LogCount("ApplyFileFormats 0") + LogCount("ApplyFileFormats 1"), 1) << int(c.mode);
    EXPECT_EQ(file->formatsLoaded, 1) << int(c.mode);
    // Right after an open the file works from its own block, whose bytes equal the system's. After
    // the switch to the system's formats below, formatsInUse points at the shared system block
    // instead.
    EXPECT_EQ(file->formatsInUse, file->formatBlock) << int(c.mode);
    EXPECT_EQ(std::memcmp(file->formatBlock, SystemFormatBlock(), kFileFormatBlockSize), 0);
    CloseOpened(file);
  }

  FileRecord* first = nullptr;
  FileRecord* second = nullptr;
  ASSERT_EQ(Open(shown, &first), 0);
  ASSERT_EQ(Open(hidden, &second, kOpenHidden), 0);
  fakes::Log().clear();
  fakes::ChooseSystemFormats(true);
  ReloadSystemFormats();
  // One line for each of the two open files, both with 0. The first was opened in a mode that may
  // ask, yet a reload does not.
  EXPECT_EQ(LogCount("ApplyFileFormats 0"), 2);
  EXPECT_EQ(LogCount("ApplyFileFormats 1"), 0);
  EXPECT_EQ(first->formatsInUse, SystemFormatBlock());
  EXPECT_EQ(second->formatsInUse, SystemFormatBlock());

  // A closed file has left the open-file table: only the other one chooses again.
  CloseOpened(second);
  fakes::Log().clear();
  ReloadSystemFormats();
  EXPECT_EQ(LogCount("ApplyFileFormats 0"), 1);
  CloseOpened(first);
  ExpectNothingLeft("formats");
}

// A file the engine opened read-only cannot be given the formats it lacks: 804, and the open
// is undone. Once a writable open has stored them, a read-only open uses them.
TEST_F(OpenDocumentTest, AReadOnlyFileWithoutStoredFormatsIsRefused) {
  const std::string path = MakeDatabase("ReadOnly.KPL", "Dex 3.0");
  OpenStepProbe = OpenedReadOnly;
  FileRecord* file = nullptr;
  EXPECT_EQ(Open(path, &file), 804);
  EXPECT_EQ(file, nullptr);
  ExpectNothingLeft("read-only without formats");

  OpenStepProbe = nullptr;
  // A writable open of the same file, which stores the formats. It must come between the two
  // read-only opens: it is what turns the refusal with 804 into a success.
  ASSERT_EQ(Open(path, &file), 0);
  CloseOpened(file);
  OpenStepProbe = OpenedReadOnly;
  ASSERT_EQ(Open(path, &file), 0);
  EXPECT_TRUE(file->readOnly);
  EXPECT_EQ(file->formatsLoaded, 1);
  OpenStepProbe = nullptr;
}

TEST_F(OpenDocumentTest, PrintModePostsThePrintCommand) {
  const std::string path = MakeDatabase("Print.KPL", "Dex 3.0");
  FileRecord* file = nullptr;
  ASSERT_EQ(Open(path, &file, kOpenPrint), 0);
  EXPECT_GE(LogIndex("PostFrameCommand 532"), 0);
  // The print command has to be posted after the window is shown, since it works on an opened
  // document.
  EXPECT_LT(LogIndex("ShowOpenedWindow 3"), LogIndex("PostFrameCommand 532"));
}

TEST_F(OpenDocumentTest, CommandLineDocumentsOpenInOrderAndPrintEndsTheProgramAfter) {
  const std::string x = MakeDatabase("x.KPL", "Dex 3.0");
  const std::string y = MakeDatabase("y b.KPL", "Dex 3.0");
  // The second name contains a blank and is therefore quoted. The first is not, so the temporary
  // folder's own path must be free of blanks for the line to split into two documents.
  std::string line = x + " \"" + y + "\"";
  CommandLine = line.data();
  fakes::Log().clear();
  OpenCommandLineDocuments(1);
  ASSERT_EQ(LogCount("ShowOpenedWindow 0"), 2);
  EXPECT_EQ(LogCount("PostFrameClose"), 0);
  // The open-file table links the latest open first.
  ASSERT_NE(OpenFileList, nullptr);
  ASSERT_NE(OpenFileList->nextOpenFile, nullptr);
  EXPECT_EQ(NameOf(OpenFileList), y);
  EXPECT_EQ(NameOf(OpenFileList->nextOpenFile), x);
  EXPECT_EQ(OpenFileList->nextOpenFile->nextOpenFile, nullptr);
  for (int i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile != kFreeFileSlot) CloseOpened(&FileTable[i]);

  std::string print = "/p " + x;
  CommandLine = print.data();
  fakes::Log().clear();
  PrintOpensPending = 0;
  OpenCommandLineDocuments(1);
  // The close is left to the print command, once it has printed (a close queued behind it
  // would be taken by its Print dialog's loop).
  ASSERT_GE(LogIndex("PostFrameCommand 532"), 0);
  EXPECT_EQ(LogCount("PostFrameClose"), 0);
  EXPECT_EQ(PrintOpensPending, 1);
  EXPECT_TRUE(QuitAfterPrintOpens);
  // Closes the printed document and clears the two print globals, so the last part starts with
  // nothing pending and its false QuitAfterPrintOpens has a meaning.
  for (int i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile != kFreeFileSlot) CloseOpened(&FileTable[i]);
  PrintOpensPending = 0;
  QuitAfterPrintOpens = 0;

  // Nothing to print (the document is missing): the program ends at once.
  std::string missing = "/p " + x + ".missing";
  CommandLine = missing.data();
  fakes::Log().clear();
  OpenCommandLineDocuments(1);
  EXPECT_EQ(LogIndex("PostFrameCommand 532"), -1);
  // With no print command posted, nothing would be left to end the program later, so the close has
  // to be posted right here.
  EXPECT_EQ(LogCount("PostFrameClose"), 1);
  EXPECT_FALSE(QuitAfterPrintOpens);
  // CommandLine points into a local string, so it must be cleared before that string is destroyed.
  CommandLine = nullptr;
}

TEST_F(OpenDocumentTest, WithoutDocumentsTheOpenDialogAsksAfterTheMissingChooser) {
  CommandLine = nullptr;
  // A missing chooser must not stop the start: the open dialog is expected to follow. The switch
  // is global and is turned back on at the end.
  fakes::SetDialogAvailable(false);  // no dialog 8300 in the resource library
  fakes::Log().clear();
  OpenCommandLineDocuments(1);
  EXPECT_GE(LogIndex("GetNewDialog 8300 0"), 0);
  EXPECT_GE(LogIndex("OpenFileDialog 87"), 0);
  fakes::SetDialogAvailable(true);
}

TEST_F(OpenDocumentTest, AReferenceGivenUpIsNotAskedForAgain) {
  // No such file is created, so the reference cannot be opened and the user is asked to locate it.
  FileSpec missing{};
  PathToFileSpec((folder_ / "Gone.KPL").string().c_str(), missing);
  const std::string path = MakeDatabase("Referring.KPL", "Dex 3.0");
  FileRecord* referring = nullptr;
  ASSERT_EQ(Open(path, &referring), 0);
  fakes::Log().clear();
  fakes::ModalItems().push_back(2);  // Cancel in dialog 517
  Boolean wasOpen = 1;
  EXPECT_EQ(OpenReferencedFile(referring, &missing, kOpenHidden, &wasOpen, kRefLocateMissing), nullptr);
  EXPECT_FALSE(wasOpen);
  EXPECT_EQ(LogCount("OpenDialog 517"), 1);
  // Starts as a non-null pointer, so the null found below is a written answer. FindLocatedFile
  // returning true with null means the name was given up, whereas false means nothing is recorded
  // for it.
  FileRecord* located = referring;
  EXPECT_TRUE(FindLocatedFile(referring, missing.name, &located));
  EXPECT_EQ(located, nullptr) << "given up";
  fakes::Log().clear();
  EXPECT_EQ(OpenReferencedFile(referring, &missing, kOpenHidden, &wasOpen, kRefLocateMissing), nullptr);
  // The remembered answer is used before anything else: the second request neither asks nor looks
  // at the disk.
  EXPECT_EQ(LogCount("OpenDialog 517"), 0);
  EXPECT_EQ(LogCount("DetectFileType"), 0) << "no open is tried";
  // Closing the referring file forgets what its session gave up.
  CloseOpened(referring);
  EXPECT_EQ(referring->locatedFiles, nullptr);
  ExpectNothingLeft("given up");
}

TEST_F(OpenDocumentTest, ReferencesNestedTooDeeplyAreRefused) {
  FileSpec spec{};
  PathToFileSpec((folder_ / "Deep.KPL").string().c_str(), spec);
  const std::string path = MakeDatabase("Top.KPL", "Dex 3.0");
  FileRecord* referring = nullptr;
  ASSERT_EQ(Open(path, &referring), 0);
  // Sets the depth as if three references were already being opened inside one another, which is
  // enough to be refused. The zero count of DetectFileType shows that the refusal comes before the
  // file is looked for.
  ReferenceOpenNesting = 3;
  Boolean wasOpen = 0;
  fakes::Log().clear();
  EXPECT_EQ(OpenReferencedFile(referring, &spec, kOpenHidden, &wasOpen, kRefGiveUpWhenRefused), nullptr);
  FileRecord* located = referring;
  EXPECT_TRUE(FindLocatedFile(referring, spec.name, &located));
  EXPECT_EQ(located, nullptr) << "given up";
  EXPECT_EQ(LogCount("DetectFileType"), 0) << "no open is tried";
  // The depth is a global, so it is put back for the opens of later tests.
  ReferenceOpenNesting = 0;
}
}  // namespace

namespace {
TEST_F(OpenDocumentTest, ABusyFileIsTriedOnceMoreThroughAHost) {
  const std::string path = MakeDatabase("Busy.KPL", "Dex 3.0");
  FileSpec spec{};
  PathToFileSpec(path.c_str(), spec);
  // Another writer holds the store: the engine answers busy to every open of it.
  FileNumber holder = kNoFileNumber;
  NewFileNumber(&holder);
  Str255 name;
  Pascal(path, name);
  ASSERT_TRUE(DbOpenFile(holder, name, 0, 0, 0));
  // The holder keeps a file number of its own for the whole loop, so the baseline is counted again
  // with it included.
  baseNumbers_ = UsedFileNumbers();
  for (bool hostAnswers : {false, true}) {
    openfakes::Reset();
    openfakes::Answer("LocateFileHost") = hostAnswers;
    fakes::Log().clear();
    ErrorNumber error = 0;
    EXPECT_EQ(OpenChosenFile(&spec, kOpenNormal, nullptr, &error), nullptr);
    EXPECT_EQ(error, MapEngineError(kFileBusyOSError)) << hostAnswers;
    EXPECT_EQ(OpenFileOSError, kFileBusyOSError) << hostAnswers;
    EXPECT_EQ(LogCount("LocateFileHost"), 1) << hostAnswers;
    // One attempt fails as busy and a second follows only when a host was located, so the count is
    // 2 with a host and 1 without. The store is still held, so both cases end in the same error.
    EXPECT_EQ(LogCount("DetectFileType"), hostAnswers ? 2 : 1) << "opens, " << hostAnswers;
    ExpectNothingLeft("busy");
    EXPECT_EQ(OpenFileList, nullptr);
  }
  DbCloseFile(holder);
  FreeFileNumber(holder);
}

TEST_F(OpenDocumentTest, TheOpeningMessageOfAMultiUserFileIsUpUntilTheWindowShows) {
  const std::string path = MakeDatabase("Shared.KPL", "Dex 3.0", true);
  // The message needs a shared file and a running network together; the flag is cleared straight
  // after the open so that nothing later sees it.
  NetworkUp = 1;
  fakes::Log().clear();
  FileRecord* file = nullptr;
  EXPECT_EQ(Open(path, &file), 0);
  NetworkUp = 0;
  const int shown = LogIndex("OpenDialog 600"), window = LogIndex("ShowOpenedWindow 0");
  ASSERT_GE(shown, 0);
  // Looks for the first CloseDialog after dialog 600 went up. If there is none, closed stays -1
  // and the next check fails; otherwise its index must lie before the line that shows the window.
  int closed = -1;
  for (int i = shown; i < int(fakes::Log().size()); ++i)
    if (fakes::Log()[size_t(i)] == "CloseDialog") {
      closed = i;
      break;
    }
  EXPECT_GT(closed, shown);
  EXPECT_LT(closed, window);
}
}  // namespace

namespace {
// Collects the command's standard output. If the command cannot be started the result is empty,
// which then fails the comparison with the expected text.
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST_F(OpenDocumentTest, ANewFilesWindowSettingsAsXxdReadsThem) {
  FileSpec spec{};
  PathToFileSpec((folder_ / "New.KPL").string().c_str(), spec);
  fakes::Log().clear();
  CreateNewFile(&spec, 1, 0);
  ASSERT_EQ(LogCount("ShowOpenedWindow 0"), 1);
  FileRecord* file = CurrentFile;
  ASSERT_NE(file, nullptr);
  EXPECT_LT(LogIndex("ShowOpenedWindow 0"), LogIndex("DefineFields"));
  EXPECT_LT(LogIndex("DefineFields"), LogIndex("NewRecordCommand"));
  unsigned char key[6], value[256] = {};
  // Settings record 6 holds the window settings, while MakeDatabase writes the version text under
  // 5.
  MakeSettingsKey(6, key);
  ASSERT_TRUE(DbGet(file->mainFile, key, value));
  const std::string dump = (folder_ / "settings.bin").string();
  if (FILE* f = std::fopen(dump.c_str(), "wb")) {
    // Byte 0 is the length and is written too, hence the added one. With a length of 0x21, which
    // is 33, the dump has 34 bytes, so the four bytes read at offset 20 lie inside it.
    std::fwrite(value, 1, size_t(value[0]) + 1, f);
    std::fclose(f);
  }
  // The expected text is the length byte 0x21 followed by three zero bytes. Reading the bytes with
  // an outside tool checks the stored layout itself, which a round trip through the program's own
  // structure could not. The test needs xxd on the path.
  EXPECT_EQ(RunCommand("xxd -p -l 4 " + dump), "21000000\n");
  EXPECT_EQ(RunCommand("xxd -p -s 20 -l 4 " + dump), "02010283\n");
  // Starts at -1 so that a stored count of 0 can be told from a count that was not filled in.
  int32_t count = -1;
  ASSERT_TRUE(ReadRecordCount(file->mainFile, &count));
  EXPECT_EQ(count, 0);
  CloseOpened(file);
  ExpectNothingLeft("new file");
}

TEST_F(OpenDocumentTest, ANewFileGetsAQuietStandardLayoutBuiltOnceItsWindowIsOpen) {
  FileSpec spec{};
  PathToFileSpec((folder_ / "Layout.KPL").string().c_str(), spec);
  fakes::Log().clear();
  CreateNewFile(&spec, 1, 0);
  FileRecord* file = CurrentFile;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(LogCount("NewLayout quiet"), 1);
  // Kind 1 (a standard form) over every field, named by the kind-0 key.
  EXPECT_EQ(LogCount("BuildNewLayoutObjects 1 2.1.0"), 1) << ::testing::PrintToString(fakes::Log());
  EXPECT_LT(LogIndex("NewLayout quiet"), LogIndex("BuildNewLayoutObjects 1 2.1.0"));
  // Together with the line above this fixes the order: the layout is made, then its objects, then
  // the window is shown, so the window does not appear before its layout is complete.
  EXPECT_LT(LogIndex("BuildNewLayoutObjects 1 2.1.0"), LogIndex("ShowOpenedWindow 0"));
  CloseOpened(file);
  ExpectNothingLeft("new file with its layout");
}

// A file made for a conversion or an export: no Define Fields (its maker defines the
// fields), the first record still made.
TEST_F(OpenDocumentTest, ANewFileMadeForExchangeOpensNoDefineFields) {
  FileSpec spec{};
  PathToFileSpec((folder_ / "Converted.KPL").string().c_str(), spec);
  fakes::Log().clear();
  // The last argument is what differs from the ordinary new file, which passes 0 and does get
  // Define Fields.
  CreateNewFile(&spec, 1, 2);
  FileRecord* file = CurrentFile;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(LogCount("ShowOpenedWindow 0"), 1);
  EXPECT_EQ(LogCount("DefineFields"), 0) << ::testing::PrintToString(fakes::Log());
  EXPECT_EQ(LogCount("NewRecordCommand"), 1);
  CloseOpened(file);
  ExpectNothingLeft("new file for an exchange");
}

TEST_F(OpenDocumentTest, ANewFileWhoseLayoutCannotBeMadeIsUndone) {
  FileSpec spec{};
  PathToFileSpec((folder_ / "NoLayout.KPL").string().c_str(), spec);
  openfakes::Answer("NewLayout") = false;
  fakes::Log().clear();
  // Cleared beforehand, so the null checked after the call shows that the failed creation did not
  // leave its record as the current file.
  CurrentFile = nullptr;
  CreateNewFile(&spec, 1, 0);
  EXPECT_EQ(CurrentFile, nullptr);
  // The layout was attempted once and its refusal ended the work: no window, no Define Fields, and
  // the slot and file numbers taken so far are returned.
  EXPECT_EQ(LogCount("NewLayout quiet"), 1);
  EXPECT_EQ(LogCount("ShowOpenedWindow 0"), 0);
  EXPECT_EQ(LogCount("DefineFields"), 0);
  ExpectNothingLeft("layout refused");
  openfakes::Reset();
}
}  // namespace

namespace {
// A field definition {3}{5}{key} of the store with its name record {1}; no name: none.
void PutFieldName(FileNumber store, uint8_t serial, const std::string* name) {
  // Walks down the store one key at a time. The number fields is first pointed at class 3 and
  // then, from there, at kind 5 inside it, so it serves as both source and result. The number
  // field then stands on the definition for the given serial.
  FileNumber fields = kNoFileNumber, field = kNoFileNumber;
  NewFileNumber(&fields);
  NewFileNumber(&field);
  unsigned char classKey[4], kindKey[4];
  MakeKindKey(classKey, 3);
  MakeKindKey(kindKey, 5);
  DbGetOrPutPtr(store, classKey, fields);
  DbGetOrPutPtr(fields, kindKey, fields);
  const unsigned char key[] = {2, 1, serial};
  DbGetOrPutPtr(fields, key, field);
  if (name) {
    unsigned char nameKey[4];
    MakeKindKey(nameKey, 1);
    Str255 text;
    Pascal(*name, text);
    DbPut(field, nameKey, text);
  } else {
    // Gives the field a key of another kind, so the definition exists in the store while its name
    // record is missing.
    unsigned char other[4];
    MakeKindKey(other, 2);
    DbPutKey(field, other);
  }
  FreeFileNumber(field);
  FreeFileNumber(fields);
}
}  // namespace

// The previous version's file is converted only when every field keeps a name of at most 60
// characters; else 2001 and the conversion is not offered.
TEST_F(OpenDocumentTest, AnOldFileWithAFieldNameOver60CharactersIsNotConverted) {
  // One name exactly at the limit and one just past it.
  const std::string sixty(60, 'n'), sixtyOne(61, 'n');
  struct Case {
    const char* what;
    std::vector<const std::string*> names;
    bool tooLong;
  } cases[] = {{"no fields", {}, false},
               {"60", {&sixty, &sixty}, false},
               {"61 after 60", {&sixty, &sixtyOne}, true},
               {"no name record", {&sixty, nullptr}, true}};
  const std::string converted = MakeDatabase("Converted.KPL", "Dex 3.0");
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = MakeDatabase("Old" + std::to_string(n++) + ".KPL", "Dex 2.0");
    Str255 name;
    Pascal(path, name);
    FileNumber number = kNoFileNumber;
    NewFileNumber(&number);
    ASSERT_TRUE(DbOpenFile(number, name, 0, 0, 0)) << c.what;
    uint8_t serial = 1;
    for (const std::string* field : c.names) PutFieldName(number, serial++, field);
    EXPECT_EQ(bool(OldFieldNamesTooLong(number)), c.tooLong) << c.what;
    // The number must be closed before the document is opened, because a store still held by
    // another number would answer busy instead of reaching the test of the names.
    DbCloseFile(number);
    FreeFileNumber(number);
    fakes::Log().clear();
    openfakes::ConvertedSpecPath() = converted;
    FileRecord* file = nullptr;
    const ErrorNumber error = Open(path, &file);
    // The rule is checked twice, directly on the store above and here through the open. The row
    // "61 after 60" shows that a good first name does not end the search, and a field without a
    // name is refused like one that is too long.
    EXPECT_EQ(error, c.tooLong ? 2001 : 0) << c.what;
    EXPECT_EQ(LogCount("ConversionDialog 3"), c.tooLong ? 0 : 1) << c.what;
    // Alert 1534 names the file.
    if (c.tooLong) EXPECT_NE(fakes::ParamText0().find("Old"), std::string::npos) << c.what;
    if (file) CloseOpened(file);
    ExpectNothingLeft(c.what);
  }
}

// The window loads its file's relationships; closing it frees the table, and the entries of
// other files that led to it go back to unresolved. A failed open frees them too.
TEST_F(OpenDocumentTest, RelationshipsComeWithTheWindowAndGoWithIt) {
  const std::string kLink = std::string("\x02\x01\x21", 3);
  const std::string orders = MakeDatabase("Orders.KPL", "Dex 3.0");
  const std::string lines = MakeDatabase("Lines.KPL", "Dex 3.0");
  FileRecord* o = nullptr;
  ASSERT_EQ(Open(orders, &o), 0);
  EXPECT_EQ(o->relationshipCount, 0);
  RelationshipRecord record{};
  fakes::StoreRelationship(o, "lines", kLink, record);
  // Nothing is loaded for a relationship stored while the window is open, at least not relied on
  // here: the file is closed and opened again, and the count of 1 is expected from that later
  // open.
  CloseOpened(o);
  ExpectNothingLeft("stored");

  // Step 15 comes after the window has loaded its relationships, so the undo has a table to free.
  // The loop below looks at the slots directly, since ExpectNothingLeft does not cover that table.
  OpenStepProbe = [](int16_t at) -> ErrorNumber { return at == 15 ? 999 : 0; };
  ASSERT_EQ(Open(orders, &o), 999);
  OpenStepProbe = nullptr;
  ExpectNothingLeft("failed after the window");
  for (int i = 0; i < kDocumentSlots; ++i) EXPECT_EQ(FileTable[i].relationshipTable, nullptr);

  ASSERT_EQ(Open(orders, &o), 0);
  ASSERT_EQ(o->relationshipCount, 1);
  ASSERT_NE(o->relationshipTable, nullptr);
  FileRecord* l = nullptr;
  ASSERT_EQ(Open(lines, &l), 0);
  // Resolved as following the relationship would.
  RelationshipEntry* entry = reinterpret_cast<RelationshipEntry*>(*o->relationshipTable);
  entry->related = l;
  entry->state = kRelationshipResolved;
  // Rebuilds the lists of who refers to whom from the entry just set by hand, so that the related
  // file knows one file leads to it.
  UpdateReferringLists(true, true, nullptr);
  EXPECT_EQ(l->relatingFileCount, 1);
  // Closes the related file first while the other stays open. The entry lives in the table of the
  // file still open, so it can be read afterwards, and its pointer must be null because the record
  // it led to has been released.
  CloseOpened(l);
  EXPECT_EQ(entry->related, nullptr);
  EXPECT_EQ(entry->state, kRelationshipKnown);
  CloseOpened(o);
  EXPECT_EQ(o->relationshipTable, nullptr);
  EXPECT_EQ(o->relationshipCount, 0);
  ExpectNothingLeft("closed");
}

// An interrupted change of definitions is finished when the window is made, for a file this
// machine may write.
TEST_F(OpenDocumentTest, AStructureChangeIsRecoveredForAWritableLocalFile) {
  const std::string path = MakeDatabase("Changed.KPL", "Dex 3.0");
  // The writable round must come first: it stores the formats that the file lacks, and without
  // them the read-only round would be refused with 804.
  for (bool readOnly : {false, true}) {
    fakes::Log().clear();
    OpenStepProbe = readOnly ? OpenedReadOnly : nullptr;
    FileRecord* file = nullptr;
    ASSERT_EQ(Open(path, &file), 0) << readOnly;
    OpenStepProbe = nullptr;
    EXPECT_EQ(LogCount("RecoverStructureChange"), readOnly ? 0 : 1) << readOnly;
    CloseOpened(file);
  }
}

// Values cached for an earlier session's found set do not outlive it: the new window shows
// all records, with every summary to compute.
TEST_F(OpenDocumentTest, SummariesCachedByAnEarlierSessionAreComputedAfresh) {
  const std::string path = MakeDatabase("Totals.KPL", "Dex 3.0");
  FileRecord* file = nullptr;
  ASSERT_EQ(Open(path, &file), 0);
  FileNumber cache = kNoFileNumber;
  NewFileNumber(&cache);
  // Plants a cached summary in the store by hand, as an earlier session would have left it. If the
  // value were still there after reopening, a total for another found set could be shown.
  DbGetOrPutPtr(file->settingsWriteStore, SummaryCacheKey, cache);
  Str255 total;
  Pascal("42", total);
  const unsigned char key[] = {2, 1, 0};
  DbPut(cache, key, total);
  FreeFileNumber(cache);
  file->summariesCached = 1;
  CloseOpened(file);
  ASSERT_EQ(Open(path, &file), 0);
  EXPECT_FALSE(DbExists(file->settingsWriteStore, SummaryCacheKey));
  EXPECT_EQ(file->summariesCached, 0);
  EXPECT_EQ(file->summariesChanged[1], 1);
}

// The dependency table is rebuilt for a writable file without records or without the table's
// summary list; a complete table of a file with records is kept as it is.
TEST_F(OpenDocumentTest, TheDependencyTableIsRebuiltWhenMissingOrWithoutRecords) {
  struct Case {
    const char* what;
    int32_t records;
    bool table;
    bool readOnly;
    bool markerKept;
    bool completeAfter;
  } cases[] = {{"no records", 0, true, false, false, true},
               {"no table", 3, false, false, false, true},
               {"complete", 3, true, false, true, true}};
  InstallFileCountsCommand();  // the stored record count, as the program serves it
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = MakeDatabase("Deps" + std::to_string(n++) + ".KPL", "Dex 3.0");
    Str255 name;
    Pascal(path, name);
    FileNumber number = kNoFileNumber, table = kNoFileNumber;
    NewFileNumber(&number);
    NewFileNumber(&table);
    ASSERT_TRUE(DbOpenFile(number, name, 0, 0, 0)) << c.what;
    // Replaces the count of 0 that MakeDatabase stored, so that the rows with 3 records count as
    // files with records.
    EXPECT_TRUE(StoreRecordCount(number, c.records));
    // A key added by the test itself. A rebuild starts the table anew and loses it, so its
    // presence after the open tells a kept table from a rebuilt one, which completeness alone
    // cannot.
    const unsigned char marker[] = {2, 1, 0x7F};
    if (c.table) {
      DbGetOrPutPtr(number, DependencyTableKey, table);
      // The summary list is what makes the table complete. In the row "no records" the table is
      // therefore complete as well, and yet the marker must be gone, because a file without
      // records is rebuilt regardless.
      DbPutKey(table, DependencyRootKey);
      DbPutKey(table, marker);
    }
    FreeFileNumber(table);
    DbCloseFile(number);
    FreeFileNumber(number);
    // The earlier number was given back before the file was closed, so the lookup after the open
    // takes a new one.
    NewFileNumber(&table);
    OpenStepProbe = c.readOnly ? OpenedReadOnly : nullptr;
    FileRecord* file = nullptr;
    ASSERT_EQ(Open(path, &file), 0) << c.what;
    OpenStepProbe = nullptr;
    EXPECT_EQ(bool(DependencyTableComplete(file)), c.completeAfter) << c.what;
    const bool kept = DbFindPtr(file->settingsStore, DependencyTableKey, table) && DbExists(table, marker);
    EXPECT_EQ(kept, c.markerKept) << c.what;
    FreeFileNumber(table);
    CloseOpened(file);
    ExpectNothingLeft(c.what);
  }
}

// A file opened tells the other open files: a name they gave up locating is now answered by
// it; a name answered by another file stays so.
TEST_F(OpenDocumentTest, AnOpenedFileAnswersANameOthersGaveUpOn) {
  const std::string referring = MakeDatabase("Invoices.KPL", "Dex 3.0");
  const std::string lost = MakeDatabase("Lost.KPL", "Dex 3.0");
  const std::string other = MakeDatabase("Other.KPL", "Dex 3.0");
  FileRecord* invoices = nullptr;
  FileRecord* answer = nullptr;
  ASSERT_EQ(Open(referring, &invoices), 0);
  ASSERT_EQ(Open(other, &answer), 0);
  // The names as the files' specs hold them.
  FileSpec lostSpec{};
  PathToFileSpec(lost.c_str(), lostSpec);
  const unsigned char* lostName = lostSpec.name;
  const unsigned char* otherName = answer->spec.name;
  // A null file records the name as given up; the next line records one that was found. Opening
  // the lost file may change the first entry but must leave the second alone.
  RememberLocatedFile(invoices, nullptr, lostName);   // given up
  RememberLocatedFile(invoices, answer, otherName);   // located
  FileRecord* opened = nullptr;
  ASSERT_EQ(Open(lost, &opened), 0);
  // Starts as an address that belongs to no record, so a result left unwritten cannot pass for the
  // opened file.
  FileRecord* located = reinterpret_cast<FileRecord*>(1);
  ASSERT_TRUE(FindLocatedFile(invoices, lostName, &located));
  EXPECT_EQ(located, opened);
  ASSERT_TRUE(FindLocatedFile(invoices, otherName, &located));
  EXPECT_EQ(located, answer);
  // Closing the answering file takes its entry away again.
  CloseOpened(opened);
  // False means the entry is gone altogether. The name does not return to being given up, which
  // would answer true with a null file.
  EXPECT_FALSE(FindLocatedFile(invoices, lostName, &located));
}
