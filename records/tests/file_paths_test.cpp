// File specs, colon paths and the open-file table. The splitting and the relative paths are
// judged by Python's ntpath (path_fixtures.inc, made by data/make_path_fixtures.py).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_numbers.h"
#include "file_paths.h"
#include "file_references.h"
#include "host_record.h"
#include "local_store.h"
#include "error_numbers.h"
#include "open_files.h"
#include "record_layer_services.h"

namespace {

// Checks how paths become file specs and back, how Mac-style colon paths are built and resolved,
// and how the open-file table hands out and takes back its slots. The path tests run tables of
// cases, two of them from the included fixtures, through small helpers that turn C strings into
// specs and length-prefixed names into std::string. The table tests share a fixture that makes
// real database files on disk before each test. They work on process-wide state, the open-file
// list and the file numbers, so each must leave records either closed and unregistered or fit for
// the fixture's teardown to close.
struct PathSplitCase {
  const char* path;
  const char* folder;
  const char* name;
};
struct RelativePathCase {
  const char* referring;
  const char* target;
  const char* colonPath;
  const char* resolved;
};
#include "path_fixtures.inc"

// The first byte is the length and no terminator is promised, so the length is passed to the
// constructor.
std::string Name(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The result of PathToFileSpec is dropped here; a refused path shows in the spec as kNoFileSpec.
FileSpec Spec(const char* path) {
  FileSpec spec;
  PathToFileSpec(path, spec);
  return spec;
}

// The length is one byte, so a name may have at most 255 characters. No terminator is written.
void SetName(FileSpec& spec, const std::string& name) {
  spec.name[0] = uint8_t(name.size());
  std::memcpy(spec.name + 1, name.data(), name.size());
}

TEST(FilePaths, PathsSplitAsNtpathSplitsThem) {
  for (const PathSplitCase& c : kPathSplitCases) {
    FileSpec spec = Spec(c.path);
    EXPECT_EQ(std::string(spec.location), c.folder) << c.path;
    EXPECT_EQ(Name(spec.name), c.name) << c.path;
    EXPECT_EQ(spec.kind, kLocalFileSpec) << c.path;
    char back[kFileSpecPathRoom];
    // A path ending in its folder has no name, and FileSpecToPath gives nothing for such a spec,
    // so the way back is tested for named files alone.
    if (spec.name[0] != 0) {
      FileSpecToPath(spec, back);
      EXPECT_EQ(std::string(back), c.path);
    }
  }
}

TEST(FilePaths, EmptyPathsAndNamesGiveNothing) {
  FileSpec spec = Spec("");
  EXPECT_EQ(spec.kind, kNoFileSpec);
  EXPECT_EQ(spec.name[0], 0);
  // Starts non-empty so that the check for an empty string proves that FileSpecToPath wrote to the
  // buffer.
  char path[kFileSpecPathRoom] = "x";
  spec = Spec("C:\\DATA\\");
  EXPECT_EQ(FileSpecToPath(spec, path), 0);
  EXPECT_EQ(path[0], 0);
  // A folder longer than a FileSpec holds gives none, never a cut one.
  std::string longPath = "C:\\" + std::string(300, 'a') + "\\x";
  EXPECT_EQ(Spec(longPath.c_str()).kind, kNoFileSpec);
}

TEST(FilePaths, RelativeColonPathsAgreeWithNtpathBothWays) {
  for (const RelativePathCase& c : kRelativePathCases) {
    Str255 colon;
    ASSERT_TRUE(MakeRelativePath(Spec(c.referring), Spec(c.target), colon)) << c.referring;
    EXPECT_EQ(Name(colon), c.colonPath) << c.referring << " -> " << c.target;
    // The colon path takes the place of the referring file's name while its folder stays as the
    // base; MacPathToFileSpec then rewrites location and name in place.
    FileSpec back = Spec(c.referring);
    SetName(back, Name(colon));
    EXPECT_EQ(MacPathToFileSpec(back), 0) << c.colonPath;
    char path[kFileSpecPathRoom];
    FileSpecToPath(back, path);
    EXPECT_EQ(std::string(path), c.resolved) << c.referring << " + " << c.colonPath;
  }
  // A colon path can climb and descend within one drive but cannot name another, so C: to D: must
  // fail.
  Str255 colon;
  EXPECT_FALSE(MakeRelativePath(Spec("C:\\A\\R"), Spec("D:\\A\\X"), colon));
}

TEST(FilePaths, ColonPathsAreClassified) {
  struct {
    const char* folder;
    const char* name;
    // A leading colon gives 1, with or without a folder. A colon further in gives 0 when the
    // folder is empty, but 2 when there is one, as "A:B" shows; a bare name gives 2.
    int16_t kind;
  } cases[] = {{"C:\\DATA\\", ":SUB:X", 1}, {"C:\\DATA\\", "X", 2}, {"C:\\DATA\\", "A:B", 2},
               {"", "WORK:DATA:X", 0}, {"", "X", 2}, {"", ":X", 1}};
  for (const auto& c : cases) {
    FileSpec spec{};
    spec.kind = kLocalFileSpec;
    std::strcpy(spec.location, c.folder);
    SetName(spec, c.name);
    EXPECT_EQ(ClassifyMacPath(spec), c.kind) << c.folder << c.name;
  }
}

TEST(FilePaths, AColonPathFromAFileNeverLeavesItsDriveOrFolders) {
  const char* refused[] = {
      ":::::X",           // above the drive's root
      "::::::::WINDOWS:X",
      ":..:..:WINDOWS:X",  // a component that is not a plain name
      ":.:X", ":A\\..\\..\\B:X", ":A/../B:X", ":*:X", ":SUB:X?", ":SUB:", ":C\x01:X",
  };
  for (const char* name : refused) {
    // Made anew for each name, since MacPathToFileSpec works in place and needs the original
    // folder as its base.
    FileSpec spec = Spec("C:\\DATA\\SUB\\REF.ZT");
    SetName(spec, name);
    EXPECT_EQ(MacPathToFileSpec(spec), kPathFileNotFound) << name;
  }
  // A path that reaches the Windows limit is refused too.
  FileSpec spec = Spec("C:\\DATA\\REF.ZT");
  std::string deep = ":";
  while (deep.size() < 250) deep += "FOLDER:";
  deep += "X";
  SetName(spec, deep);
  EXPECT_EQ(MacPathToFileSpec(spec), kPathFileNotFound);
  // Up to the root and no further is fine.
  spec = Spec("C:\\DATA\\SUB\\REF.ZT");
  // The first colon stands for the file's own folder and each further one climbs a level: SUB to
  // DATA, then DATA to the root.
  SetName(spec, ":::X");
  EXPECT_EQ(MacPathToFileSpec(spec), 0);
  EXPECT_EQ(std::string(spec.location), "C:\\");
}

TEST(FilePaths, TheRuntimeExtensionIsToggled) {
  std::memcpy(SolutionExtension, "\x04.KPL", 5);
  // A missing extension is added and a present one removed, whatever its case. A lone trailing dot
  // is completed, and LONGER is too long to count as an extension, so .KPL goes after it. Another
  // short extension, as in SALES.DOC or A.B.C, refuses the toggle and leaves the name alone.
  struct {
    const char* name;
    bool toggled;
    const char* result;
  } cases[] = {{"SALES", true, "SALES.KPL"},     {"SALES.KPL", true, "SALES"},
               {"sales.kpl", true, "sales"},     {"SALES.DOC", false, "SALES.DOC"},
               {"SALES.", true, "SALES.KPL"},    {"SALES.LONGER", true, "SALES.LONGER.KPL"},
               {"A.B.C", false, "A.B.C"}};
  for (const auto& c : cases) {
    Str255 name;
    name[0] = uint8_t(std::strlen(c.name));
    std::memcpy(name + 1, c.name, name[0]);
    EXPECT_EQ(bool(ToggleSolutionExtension(name)), c.toggled) << c.name;
    EXPECT_EQ(Name(name), c.result);
  }
  // The extension is a global, so it is emptied to keep it out of later tests.
  SolutionExtension[0] = 0;
}

TEST(FilePaths, SpecsOfTheSamePlaceAndName) {
  FileSpec a = Spec("C:\\Data\\Sales.ZT"), b = Spec("c:\\DATA\\SALES.zt"), c = Spec("C:\\Other\\Sales.ZT");
  EXPECT_TRUE(SameFileSpec(a, b));
  EXPECT_FALSE(SameFileSpec(a, c));
  FileSpec none{};
  EXPECT_FALSE(SameFileSpec(a, none));
  FileSpec remote{};
  remote.kind = kRemoteFileSpec;
  SetName(remote, "Sales.ZT");
  // Location is compared apart from kind: a remote spec without a zone or host matches a local
  // one.
  EXPECT_TRUE(SameFileLocation(remote, c));
  FileSpec copy{};
  CopyFileSpecLocation(a, copy);
  EXPECT_EQ(std::string(copy.location), "C:\\Data\\");
  EXPECT_EQ(copy.name[0], 0);
}

// --- the open-file table ---------------------------------------------------------------

int FreeNumbers() {
  // Tests compare this count before and after a failed open to see that no file number was kept.
  int free = 0;
  for (int n = -127; n <= 127; ++n) {
    FileNumberEntry* e = GetFileNumberEntry(FileNumber(n));
    // Numbers without an entry give null, which must be tested before Kind is read.
    free += e != nullptr && e->Kind == kFileNumberFree;
  }
  return free;
}

class OpenFileTable : public ::testing::Test {
 protected:
  // Lives from before SetUp until after TearDown, so the files are created and closed while the
  // engine session exists.
  EngineSession engine;
  std::vector<std::string> paths;
  void SetUp() override {
    InitOpenFiles();
    // The bound is inclusive: one file more than the table holds, for the open that must be
    // refused.
    for (int i = 0; i <= kMaxOpenFiles; ++i) {
      std::string path = "open_table_" + std::to_string(i) + ".db";
      OSDelete(path.c_str());
      FileNumber n = kNoFileNumber;
      NewFileNumber(&n);
      Str255 name;
      name[0] = uint8_t(path.size());
      std::memcpy(name + 1, path.data(), path.size());
      ASSERT_TRUE(DbCreateFile(n, name, 0));
      // Closed and its number given back, so that every test starts with these files shut and
      // their numbers free.
      DbCloseFile(n);
      FreeFileNumber(n);
      paths.push_back(path);
    }
  }
  void TearDown() override {
    while (OpenFileList != nullptr) {
      FileRecord* f = OpenFileList;
      // Must come before UnregisterOpenFile, which overwrites mainFile with kFreeFileSlot.
      // Unregistering also takes the record off the list, which is what ends the loop.
      DbCloseFile(f->mainFile);
      UnregisterOpenFile(f, nullptr);
    }
    for (const std::string& path : paths) OSDelete(path.c_str());
  }
};

TEST_F(OpenFileTable, TheFiftyFirstFileIsRefusedAndLeavesNoFileNumber) {
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    FileSpec spec = Spec(paths[size_t(i)].c_str());
    FileRecord* record = nullptr;
    // Set to the opposite of the expected answer, so the check shows that OpenFileEntry wrote it.
    Boolean already = true;
    ASSERT_EQ(OpenFileEntry(&record, spec, &already), 0) << i;
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(already);
    EXPECT_EQ(OpenFileList, record);
  }
  int freeBefore = FreeNumbers();
  FileSpec last = Spec(paths.back().c_str());
  FileRecord* record = nullptr;
  Boolean already = false;
  EXPECT_EQ(OpenFileEntry(&record, last, &already), MapEngineError(kTooManyFilesOpen));
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(FreeNumbers(), freeBefore);

  // A file already open is no error: the same record comes back.
  FileSpec again = Spec(paths[3].c_str());
  ASSERT_EQ(OpenFileEntry(&record, again, &already), 0);
  EXPECT_TRUE(already);
  EXPECT_EQ(FindOpenFileByName(again.name), record);
  EXPECT_EQ(FreeNumbers(), freeBefore);

  // Closing one frees its slot: the refused file opens now.
  DbCloseFile(record->mainFile);
  UnregisterOpenFile(record, nullptr);
  EXPECT_EQ(record->mainFile, kFreeFileSlot);
  EXPECT_EQ(FindOpenFileByName(again.name), nullptr);
  ASSERT_EQ(OpenFileEntry(&record, last, &already), 0);
}

TEST_F(OpenFileTable, AFileInTheCurrentFolderIsFoundOpenByItsName) {
  static FileRecord here{};
  here = FileRecord{};
  CurrentFolderSpec(here.spec);
  SetName(here.spec, "Orders.KPL");
  NewFileNumber(&here.mainFile);
  // Linked by hand with a number but no database behind it, so it must be unregistered before
  // TearDown, which would close its number as a real file.
  LinkOpenFile(here.mainFile, &here);
  EXPECT_TRUE(IsOpenInCurrentFolder(reinterpret_cast<const unsigned char*>("\x0A" "ORDERS.kpl")));
  EXPECT_FALSE(IsOpenInCurrentFolder(reinterpret_cast<const unsigned char*>("\x09" "Lines.KPL")));
  UnregisterOpenFile(&here, nullptr);
  EXPECT_FALSE(IsOpenInCurrentFolder(reinterpret_cast<const unsigned char*>("\x0A" "Orders.KPL")));
}

TEST_F(OpenFileTable, AMissingFileIsReportedAndLeavesNothingBehind) {
  int freeBefore = FreeNumbers();
  FileSpec spec = Spec("no_such_file_here.db");
  FileRecord* record = nullptr;
  Boolean already = false;
  EXPECT_NE(OpenFileEntry(&record, spec, &already), 0);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(OpenFileList, nullptr);
  EXPECT_EQ(FreeNumbers(), freeBefore);
}

TEST_F(OpenFileTable, OpeningALocalFileClearsAHostRecordLeftInItsHeader) {
  auto header = [this] {
    std::ifstream in(paths[0], std::ios::binary);
    // Filled with a non-zero byte so that a short read cannot pass for a cleared record.
    std::string bytes(460, '\x7f');
    in.seekg(1024);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  };
  FileSpec spec = Spec(paths[0].c_str());
  FileRecord* record = nullptr;
  Boolean already = false;
  ASSERT_EQ(OpenFileEntry(&record, spec, &already), 0);
  // As a host that ended while sharing the file leaves it.
  WriteHostRecord(record->mainFile, reinterpret_cast<const unsigned char*>("\x06Orders"));
  // Closing brings the record to disk, where header() reads it through a stream of its own.
  DbCloseFile(record->mainFile);
  UnregisterOpenFile(record, nullptr);
  ASSERT_EQ(header().substr(0, 7), "\x06Orders");
  ASSERT_EQ(OpenFileEntry(&record, spec, &already), 0);
  // The file is still open here, so the zeros must have reached the disk during the open itself.
  EXPECT_EQ(header(), std::string(460, '\0'));
}

TEST_F(OpenFileTable, LocatedFilesAreForgottenWhenEitherFileCloses) {
  static FileRecord a{}, b{}, c{};
  for (FileRecord* f : {&a, &b, &c}) {
    *f = FileRecord{};
    NewFileNumber(&f->mainFile);
    LinkOpenFile(f->mainFile, f);
  }
  // The literals are split after the length byte because the F of FOUND is a hex digit and would
  // be read as part of the escape.
  const unsigned char kLost[] = "\x04" "LOST", kFound[] = "\x05" "FOUND";
  // A null file records that the search failed. FindLocatedFile then returns true with null, which
  // differs from false for a name not yet looked for.
  RememberLocatedFile(&a, nullptr, kLost);
  RememberLocatedFile(&a, &c, kFound);
  RememberLocatedFile(&b, &c, kFound);
  RememberLocatedFile(&a, &b, kFound);  // already known: kept as it was
  FileRecord* located = nullptr;
  ASSERT_TRUE(FindLocatedFile(&a, kFound, &located));
  EXPECT_EQ(located, &c);
  ASSERT_TRUE(FindLocatedFile(&a, kLost, &located));
  EXPECT_EQ(located, nullptr);
  ForgetLocatedFileEverywhere(kLost);  // the user opened it by hand
  EXPECT_FALSE(FindLocatedFile(&a, kLost, &located));
  UnregisterOpenFile(&c, nullptr);  // closing c drops every entry that names it
  EXPECT_FALSE(FindLocatedFile(&a, kFound, &located));
  EXPECT_FALSE(FindLocatedFile(&b, kFound, &located));
  // The hand-linked records leave the list here, so TearDown finds nothing of theirs to close.
  UnregisterOpenFile(&b, nullptr);
  UnregisterOpenFile(&a, nullptr);
}

}  // namespace
