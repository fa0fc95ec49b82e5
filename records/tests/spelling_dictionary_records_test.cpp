// A file's spelling-dictionaries record over real local stores: written byte for byte as
// Python's struct packs it, read back from such a record, round trips of any names and paths,
// and where ReadSpellingBlock looks and what it discards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "record_file_fixture.h"
#include "spelling_dictionary_records.h"
#include "stored_byte_order.h"
#include "tb_memory.h"

namespace {

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return out;
}

std::string PackedByPython() {
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  if (dir == nullptr) return "";
  std::ifstream in(std::string(dir) + "/records/tests/data/spelling_dictionaries_fixture.txt");
  std::string hex;
  std::getline(in, hex);
  return Unhex(hex);
}

// The values the fixture was packed from.
SpellingDictionaries FixtureValues() {
  SpellingDictionaries s{};
  s.dialogRect = Rect{10, 20, 300, 400};
  s.typingCheck = 7;
  s.placement = 10;
  s.contextPaneShown = 1;
  PathToFileSpec("C:\\Dict\\usenglsh.msp", s.mainDictionary);
  PathToFileSpec("C:\\Dict\\Users\\user.usp", s.userDictionary);
  return s;
}

std::string PathOf(const FileSpec& fileSpec) {
  char path[kFileSpecPathRoom];
  FileSpecToPath(fileSpec, path);
  return path;
}

std::string NameOf(const FileSpec& fileSpec) {
  return std::string(reinterpret_cast<const char*>(fileSpec.name + 1), fileSpec.name[0]);
}

void PutRaw(FileNumber store, const std::string& bytes) {
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand(bytes.data(), &h, Size(bytes.size())), 0);
  ASSERT_TRUE(DbBigPut(store, SpellingDictionariesKey, h, int32_t(bytes.size())));
  DisposeHandle(h);
}

std::string GetRaw(FileNumber store) {
  Handle h = nullptr;
  int32_t size = 0;
  if (!DbBigGet(store, SpellingDictionariesKey, &h, &size)) return "";
  std::string bytes(reinterpret_cast<char*>(*h), size_t(size));
  DisposeHandle(h);
  return bytes;
}

class SpellingRecord : public ::testing::Test {
 protected:
  void SetUp() override { InitKindKeys(); }
  EngineSession engine;
  LocalStore settings{recordtest::ProcessFileName("spelling_settings").c_str()};
  LocalStore written{recordtest::ProcessFileName("spelling_written").c_str()};
};

TEST_F(SpellingRecord, WrittenAsPythonsStructPacksIt) {
  ASSERT_TRUE(settings.created());
  const std::string expected = PackedByPython();
  ASSERT_EQ(expected.size(), size_t(kSpellingDictionariesSize));
  SpellingDictionaries s = FixtureValues();
  ASSERT_TRUE(DbPutSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s));
  EXPECT_EQ(GetRaw(settings.number()), expected);
}

TEST_F(SpellingRecord, ReadFromAPythonPackedRecord) {
  PutRaw(settings.number(), PackedByPython());
  SpellingDictionaries s{};
  ASSERT_TRUE(DbGetSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s));
  EXPECT_EQ(s.dialogRect.left, 10);
  EXPECT_EQ(s.dialogRect.top, 20);
  EXPECT_EQ(s.dialogRect.right, 300);
  EXPECT_EQ(s.dialogRect.bottom, 400);
  EXPECT_EQ(s.typingCheck, 7);
  EXPECT_EQ(s.placement, 10);
  EXPECT_EQ(s.contextPaneShown, 1);
  EXPECT_EQ(PathOf(s.mainDictionary), "C:\\Dict\\usenglsh.msp");
  EXPECT_EQ(NameOf(s.mainDictionary), "usenglsh.msp");
  EXPECT_EQ(PathOf(s.userDictionary), "C:\\Dict\\Users\\user.usp");
}

TEST_F(SpellingRecord, AnyNamesAndPathsComeBack) {
  std::mt19937 rng(1570);
  for (int round = 0; round < 40; ++round) {
    SpellingDictionaries s{};
    s.dialogRect = Rect{int16_t(rng()), int16_t(rng()), int16_t(rng()), int16_t(rng())};
    s.typingCheck = int16_t(rng());
    s.placement = int16_t(rng());
    s.unused = uint8_t(rng());
    s.contextPaneShown = uint8_t(rng());
    // Folders up to the 257 characters a FileSpec holds, names up to 255.
    std::string folder = "C:\\";
    size_t depth = rng() % 250;
    for (size_t i = 0; i < depth; ++i) folder += char('a' + rng() % 26);
    folder += '\\';
    std::string name(1 + rng() % 255, 'x');
    for (char& c : name) c = char('A' + rng() % 26);
    PathToFileSpec((folder + name).c_str(), s.mainDictionary);
    ASSERT_EQ(s.mainDictionary.kind, kLocalFileSpec);
    if (round % 3 == 0) {  // a dictionary known by its name alone
      std::memcpy(s.userDictionary.name, "\x08user.usp", 9);
    }
    ASSERT_TRUE(DbPutSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s));
    SpellingDictionaries back;
    std::memset(&back, 0xA5, sizeof back);
    ASSERT_TRUE(DbGetSpellingDictionaries(settings.number(), SpellingDictionariesKey, &back));
    SCOPED_TRACE(round);
    EXPECT_EQ(std::memcmp(&back.dialogRect, &s.dialogRect, sizeof s.dialogRect), 0);
    EXPECT_EQ(back.typingCheck, s.typingCheck);
    EXPECT_EQ(back.placement, s.placement);
    EXPECT_EQ(back.unused, s.unused);
    EXPECT_EQ(back.contextPaneShown, s.contextPaneShown);
    EXPECT_EQ(back.dictionaryWords[0], 0);
    EXPECT_EQ(PathOf(back.mainDictionary), folder + name);
    EXPECT_EQ(NameOf(back.userDictionary), round % 3 == 0 ? "user.usp" : "");
    EXPECT_EQ(back.userDictionary.location[0], 0);
  }
}

TEST_F(SpellingRecord, ARecordOfAnotherSizeIsNotRead) {
  for (size_t size : {size_t(0), size_t(100), size_t(1569), size_t(1571), size_t(4000)}) {
    PutRaw(settings.number(), std::string(size, 'x'));
    SpellingDictionaries s = FixtureValues();
    EXPECT_FALSE(DbGetSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s))
        << size;
    EXPECT_EQ(s.typingCheck, 7) << size;  // untouched
  }
  DbDelete(settings.number(), SpellingDictionariesKey);
  SpellingDictionaries s{};
  EXPECT_FALSE(DbGetSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s));
}

TEST_F(SpellingRecord, APathThatFillsItsRoomStopsAtItsEnd) {
  std::string bytes = PackedByPython();
  // The main path's 520 bytes with no zero among them.
  std::memset(&bytes[kSpellingHeadSize + kSpellingNameRoom], 'a', kSpellingPathRoom);
  PutRaw(settings.number(), bytes);
  SpellingDictionaries s{};
  ASSERT_TRUE(DbGetSpellingDictionaries(settings.number(), SpellingDictionariesKey, &s));
  EXPECT_EQ(s.mainDictionary.kind, kNoFileSpec);  // more than a FileSpec holds: none
  EXPECT_EQ(PathOf(s.userDictionary), "C:\\Dict\\Users\\user.usp");
}

// Where ReadSpellingBlock looks: the settings-write store first, the settings store when that
// has none; short records are removed from the settings-write store.
TEST_F(SpellingRecord, ReadSpellingBlockPlaces) {
  FileRecord file{};
  file.settingsStore = settings.number();
  file.settingsWriteStore = written.number();
  SpellingDictionaries own = FixtureValues(), other = FixtureValues();
  other.typingCheck = 6;
  SpellingDictionaries s{};

  // Neither store: false.
  EXPECT_FALSE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  // Only the settings store: taken from there.
  ASSERT_TRUE(DbPutSpellingDictionaries(settings.number(), SpellingDictionariesKey, &own));
  ASSERT_TRUE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  EXPECT_EQ(s.typingCheck, 7);
  // Both: the settings-write store's.
  ASSERT_TRUE(DbPutSpellingDictionaries(written.number(), SpellingDictionariesKey, &other));
  ASSERT_TRUE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  EXPECT_EQ(s.typingCheck, 6);
  // A short record where settings are written is discarded, and nothing is read.
  PutRaw(written.number(), std::string(100, 'x'));
  EXPECT_FALSE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  EXPECT_EQ(GetRaw(written.number()), "");
  EXPECT_EQ(GetRaw(settings.number()).size(), size_t(kSpellingDictionariesSize));  // kept
  // A long one is not read but kept.
  PutRaw(written.number(), std::string(1600, 'x'));
  EXPECT_FALSE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  EXPECT_EQ(GetRaw(written.number()).size(), 1600u);
  // One store for both (a local file): a short record there goes.
  file.settingsStore = written.number();
  PutRaw(written.number(), std::string(10, 'x'));
  EXPECT_FALSE(ReadSpellingBlock(&file, SpellingDictionariesKey, &s));
  EXPECT_EQ(GetRaw(written.number()), "");
}

}  // namespace
