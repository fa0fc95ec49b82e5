// The temporary folder: names, the empty store, the window's store and the clean-up at
// start-up, over real stores in a scratch folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_numbers.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {
// Exercises temporary store names, creation, deletion and clean-up against a real folder and the
// real engine. The fixture points the global TempFolderSpec at a scratch folder, and the calls
// under test take their folder from it or are handed its location. Stores made by MakeStore are
// closed again at once, so a later clean-up finds them unused unless a test holds one open on
// purpose. Text and Pascal convert between C++ strings and strings with a leading length byte.
std::string Text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// The length must fit in the single leading byte, so text may have at most 255 characters; the
// copy itself does not shorten it.
void Pascal(const std::string& text, Str255 out) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    DbStartEngine();
    // Process id and test name together keep runs at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("tessory_temp_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::memset(&TempFolderSpec, 0, sizeof TempFolderSpec);
    TempFolderSpec.kind = kLocalFileSpec;
    std::string location = folder_.string() + "/";
    std::strcpy(TempFolderSpec.location, location.c_str());
  }
  void TearDown() override {
    DbStopEngine();
    fs::remove_all(folder_);
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  // Returns with the file closed and its number released. A number still in use would make the
  // store count as held in the clean-up tests.
  void MakeStore(const std::string& name) {
    FileNumber number = kNoFileNumber;
    NewFileNumber(&number);
    FileSpec spec = TempFolderSpec;
    Pascal(name, spec.name);
    ASSERT_TRUE(CreateStoreSkeleton(number, &spec, 0, nullptr));
    DbCloseFile(number);
    FreeFileNumber(number);
  }
  fs::path folder_;
};

// A name is at most seven characters of the title up to its first dot, then the unique character,
// then the ending. "My data.txt" gives "My data", whose space becomes an underscore, and
// "Verylongname" is cut to "Verylon". An empty title leaves just the unique character.
TEST_F(TempFolder, NamesFromWindowTitles) {
  struct Case {
    const char* title;
    const char* name;
  } cases[] = {
      {"My data.txt", "My_data-.TMP"}, {"Contacts", "Contact-.TMP"},  {"", "-.TMP"},
      {"A.B.C", "A-.TMP"},             {"Verylongname", "Verylon-.TMP"}, {"\x8a\x9a!", "___-.TMP"},
  };
  for (const Case& c : cases) {
    Str255 title, name;
    Pascal(c.title, title);
    // With the third argument 1 the call searches for a free character and hands it back through
    // unique.
    uint8_t unique = 0;
    MakeTempFileName(title, &unique, 1, name);
    EXPECT_EQ(Text(name), c.name) << c.title;
    EXPECT_EQ(unique, '-');
    EXPECT_FALSE(fs::exists(PathOf(c.name))) << "the probe file is deleted";
  }
  Str255 title, name;
  Pascal("Contacts", title);
  // With the third argument 0 nothing is searched: the caller's character goes into the name as it
  // is.
  uint8_t unique = 'Q';
  MakeTempFileName(title, &unique, 0, name);
  EXPECT_EQ(Text(name), "ContactQ.TMP");
}

TEST_F(TempFolder, TakenNamesMoveOnAndAllTakenGivesTheCharacterPastZ) {
  Str255 title, name;
  Pascal("Contacts", title);
  std::ofstream(PathOf("Contact-.TMP")) << "x";
  std::ofstream(PathOf("Contact0.TMP")) << "x";
  uint8_t unique = 0;
  // '-' and '0' are taken by the two files above, so the search stops at its third candidate.
  MakeTempFileName(title, &unique, 1, name);
  EXPECT_EQ(Text(name), "Contact1.TMP");
  EXPECT_EQ(unique, '1');
  std::string all = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // One dash, ten digits and 26 letters make the 37 candidates, in the order they are tried.
  ASSERT_EQ(all.size(), 37u);
  for (char c : all) std::ofstream(PathOf(std::string("Contact") + c + ".TMP")) << "x";
  MakeTempFileName(title, &unique, 1, name);
  // '[' follows 'Z' in ASCII, so this character tells the caller that no candidate was free.
  EXPECT_EQ(Text(name), "Contact[.TMP");
  EXPECT_EQ(unique, '[');
}

TEST_F(TempFolder, TheEmptyStoreHasTheLevelsEveryStoreNeeds) {
  MakeStore("skeleton.TMP");
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  Str255 name;
  Pascal(PathOf("skeleton.TMP"), name);
  ASSERT_TRUE(DbOpenFile(number, name, 0, 0, 1));
  // The first byte of each key counts the bytes after it, so a four-byte key starts with 3. The
  // lengths are given explicitly because some keys contain zero bytes, which would end a plain C
  // string.
  const std::string expected[] = {
      std::string("\x03\x01\x01\x00", 4), std::string("\x02\x01\x02", 3),
      std::string("\x02\x01\x03", 3),     std::string("\x03\x01\x05\x00", 4),
      std::string("\x02\x01\x04", 3),     std::string("\x05\x01\x06\x01\x05\x00", 6),
      std::string("\x03\x01\x0A\x00", 4), std::string("\x03\x01\x0B\x00", 4),
      std::string("\x05\x01\x0C\x01\x01\x00", 6), std::string("\x03\x02\xFF\xFE", 4),
  };
  for (const std::string& key : expected)
    EXPECT_TRUE(DbExists(number, reinterpret_cast<const unsigned char*>(key.data())))
        << "key of " << key.size() << " bytes, kind " << int(uint8_t(key[2]));
  // {2}{1} holds the kind-0 key; {4} and {3} hold their markers.
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  const unsigned char settings[] = {2, 1, 2}, item[] = {2, 1, 1};
  // Binds level to the place below this key; the calls through level that follow use keys relative
  // to it. The same number is bound again for the other two places.
  ASSERT_TRUE(DbFindPtr(number, settings, level));
  unsigned char value[256] = {};
  ASSERT_TRUE(DbGet(level, item, value));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value), 3), std::string("\x02\x01\x00", 3));
  const unsigned char layouts[] = {2, 1, 4}, definitions[] = {2, 1, 3};
  const unsigned char kind5Zero[] = {3, 1, 5, 0}, kind1Zero[] = {3, 1, 1, 0};
  ASSERT_TRUE(DbFindPtr(number, layouts, level));
  EXPECT_TRUE(DbExists(level, kind5Zero));
  ASSERT_TRUE(DbFindPtr(number, definitions, level));
  EXPECT_TRUE(DbExists(level, kind5Zero));
  EXPECT_TRUE(DbExists(level, kind1Zero));
  // Unbound before the store it points into is closed.
  DbUnbind(level);
  FreeFileNumber(level);
  DbCloseFile(number);
  FreeFileNumber(number);
}

TEST_F(TempFolder, WindowStoreMadeAndDeletedByTitle) {
  Str255 title;
  Pascal("Orders.KPL", title);
  uint8_t unique = 0;
  FileNumber number = kNoFileNumber;
  // The stem "Orders" is shorter than seven characters and is used whole, giving "Orders-.TMP".
  ASSERT_EQ(CreateWindowTempStore(nullptr, title, &unique, &number), 0);
  EXPECT_NE(number, kNoFileNumber);
  EXPECT_TRUE(fs::exists(PathOf("Orders-.TMP")));
  // A second window of the same title gets the next character.
  uint8_t second = 0;
  FileNumber other = kNoFileNumber;
  ASSERT_EQ(CreateWindowTempStore(nullptr, title, &second, &other), 0);
  EXPECT_EQ(second, '0');
  EXPECT_TRUE(fs::exists(PathOf("Orders0.TMP")));
  // Both stores are closed before the deletion, which then works on files that are no longer open.
  for (FileNumber n : {number, other}) {
    DbCloseFile(n);
    FreeFileNumber(n);
  }
  DeleteWindowTempStore(nullptr, title);  // no window state: the first name
  EXPECT_FALSE(fs::exists(PathOf("Orders-.TMP")));
  EXPECT_TRUE(fs::exists(PathOf("Orders0.TMP")));
}

TEST_F(TempFolder, AStoreThatCannotBeMadeKeepsNoFileNumber) {
  std::strcpy(TempFolderSpec.location, (folder_.string() + "/missing/").c_str());
  Str255 title;
  Pascal("Orders", title);
  uint8_t unique = 0;
  // Starts at a value other than kNoFileNumber, so the check below proves that the failing call
  // reset it.
  FileNumber number = 5;
  EXPECT_NE(CreateWindowTempStore(nullptr, title, &unique, &number), 0);
  EXPECT_EQ(number, kNoFileNumber);
  EXPECT_EQ(fakes::ParamText0(), "Orders[.TMP");  // no name could be probed
}

// A file that cannot be opened reads as an empty string, so existence is checked separately where
// it matters.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TempFolder, CleanUpDeletesOnlyStaleStores) {
  MakeStore("stale.TMP");
  MakeStore("held.TMP");
  MakeStore("keep.db");
  std::string notAStore = "plain text, not a store\n";
  std::ofstream(PathOf("notes.TMP"), std::ios::binary) << notAStore;

  // A helper process holds held.TMP open for writing until told to stop.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // The store is held by another process, so the clean-up meets a file in use outside its own
  // process.
  pid_t helper = fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) {
    int16_t id = 0;
    char ok = LocalGetNewId(&id) == 0 && LocalOpen(id, PathOf("held.TMP").c_str(), 0, 0) == 0;
    (void)!write(ready[1], &ok, 1);
    char stop;
    (void)!read(done[0], &stop, 1);
    // Leaves without running the exit handlers or the rest of the test run, which the child
    // inherited from its parent.
    _exit(0);
  }
  char ok = 0;
  // Blocks until the helper has reported, so the clean-up cannot start before held.TMP is open.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_TRUE(ok);
  const std::string heldBefore = Bytes(PathOf("held.TMP"));

  CleanUpTempFolder(TempFolderSpec.location);
  // Read while the helper still has the file open, so nothing done at its exit can hide a change
  // made by the clean-up.
  const std::string heldAfter = Bytes(PathOf("held.TMP"));

  char stop = 1;
  (void)!write(done[1], &stop, 1);
  int status = 0;
  waitpid(helper, &status, 0);
  EXPECT_FALSE(fs::exists(PathOf("stale.TMP")));
  ASSERT_TRUE(fs::exists(PathOf("held.TMP")));
  EXPECT_EQ(heldAfter, heldBefore);
  EXPECT_EQ(Bytes(PathOf("notes.TMP")), notAStore);
  EXPECT_TRUE(fs::exists(PathOf("keep.db")));
}

TEST_F(TempFolder, AtQuitAStaleStoreGoesAndAFileThatIsNoStoreStays) {
  MakeStore("left.TMP");
  const std::string notAStore = "no store here\r\n";
  std::ofstream(PathOf("other.TMP"), std::ios::binary) << notAStore;
  DeleteTempFiles();
  EXPECT_FALSE(fs::exists(PathOf("left.TMP")));
  EXPECT_EQ(Bytes(PathOf("other.TMP")), notAStore);

  // Before a folder was chosen nothing is searched.
  MakeStore("again.TMP");
  // A zeroed spec has an empty location, which stands for no folder chosen.
  std::memset(&TempFolderSpec, 0, sizeof TempFolderSpec);
  DeleteTempFiles();
  EXPECT_TRUE(fs::exists(PathOf("again.TMP")));
}
}  // namespace
