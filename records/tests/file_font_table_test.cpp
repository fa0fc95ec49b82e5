// The per-file font table: stored names mapped to this machine's fonts through the
// substitution section of HALVARD.INI (at most two steps), new fonts appended under the
// table's lock, and damaged counts read safely.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_font_table.h"
#include "file_record.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "local_store.h"
#include "lock_table.h"
#include "stored_record_access.h"
#include "tb_fonts.h"
#include "tb_profile.h"
#include "test_resources.h"

namespace {

constexpr const char* kSection = "3.0 FontSubstitutes";

int16_t Font(const char* name) {
  Str255 text;
  text[0] = uint8_t(std::strlen(name));
  std::memcpy(text + 1, name, text[0]);
  int16_t number = 0;
  GetFNum(text, &number);
  return number;
}

class FileFontTable : public ::testing::Test {
 protected:
  EngineSession engine;
  LocalStore store{"font_table.db"};
  FileRecord file{};
  std::string iniPath = "font_table_halvard.ini";
  const char* keys[6] = {"Frobnitz Sans", "Gone One", "Gone Two", "Deep One", "Deep Two", "Deep Three"};

  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    InitLocaleStrings();
    ASSERT_TRUE(store.created());
    file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore =
        file.temporaryStore = store.number();
    file.fileLockLevel = kFileLockNotHeld;
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file, nullptr, store.number());
    file.localLockContext = local;
    // Natively the settings are this scratch file; under Wine the prefix's HALVARD.INI.
    std::remove(iniPath.c_str());
    SetHalvardProfilePathForHost(iniPath.c_str());
    const char* values[6] = {"Arial", "Gone Two", "Courier New", "Deep Two", "Deep Three", "Arial"};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(ML_WriteHalvardProfileString(kSection, keys[i], values[i], nullptr));
  }
  void TearDown() override {
    for (const char* key : keys) ML_WriteHalvardProfileString(kSection, key, "", nullptr);
    SetHalvardProfilePathForHost(nullptr);
    std::remove(iniPath.c_str());
    DisposeFileFontTable(&file);
    DisposeLockContexts(&LocalLockContexts);
  }

  FileNumber Level(TemporaryNumber& level) {
    unsigned char key[4];
    MakeKindKey(key, 25);
    MakePathLevel(store.number(), key, level.n);
    return level.n;
  }
  void StoreName(int16_t index, const std::string& name) {
    TemporaryNumber level;
    unsigned char key[4];
    MakeWordKeyOf(index, key);
    Str255 text;
    text[0] = uint8_t(name.size());
    std::memcpy(text + 1, name.data(), name.size());
    DbPut(Level(level), key, text);
  }
  void StoreHighest(int16_t highest) {
    TemporaryNumber level;
    unsigned char key[4];
    MakeKindKey(key, 0);
    DbPutWord(Level(level), key, highest);
  }
  int16_t StoredHighest() {
    TemporaryNumber level;
    unsigned char key[4];
    MakeKindKey(key, 0);
    int16_t highest = -99;
    DbGetWord(Level(level), key, &highest);
    return highest;
  }
};

TEST_F(FileFontTable, StoredNamesMapThroughTheSubstitutionSection) {
  const int16_t defaultFont = GetLocaleStrings()->textFont;
  struct Case {
    std::string stored;
    int16_t number;
    bool available;
  } cases[] = {
      {"Arial", Font("Arial"), true},
      {std::string("Courier New") + char(1), Font("Courier New"), true},  // a code-set byte
      {"Frobnitz Sans", Font("Arial"), false},                            // one substitution
      {"Gone One", Font("Courier New"), false},                           // two
      {"Deep One", defaultFont, false},                                   // a third is not tried
      {"Never Heard Of", defaultFont, false},                             // no substitute
  };
  int16_t index = 0;
  for (const Case& c : cases) StoreName(index++, c.stored);
  StoreHighest(int16_t(index - 1));
  LoadFileFontTable(&file);
  for (int16_t i = 0; i < index; ++i) {
    SCOPED_TRACE(cases[i].stored);
    EXPECT_EQ(FileFontNumber(i, &file), cases[i].number);
    EXPECT_EQ(bool(FileFontAvailable(i, &file)), cases[i].available);
  }
  // Beyond the table: the default text font, and not available.
  EXPECT_EQ(FileFontNumber(index, &file), defaultFont);
  EXPECT_FALSE(FileFontAvailable(index, &file));
  EXPECT_FALSE(FileFontAvailable(-1, &file));
  // A font already there gives its index; a substituted entry is not the font itself.
  EXPECT_EQ(FileFontIndex(Font("Courier New"), &file), 1);
  EXPECT_EQ(FileFontIndex(Font("Arial"), &file), 0);
}

TEST_F(FileFontTable, NewFontsAreAppendedAndOtherUsersAdditionsRead) {
  LoadFileFontTable(&file);
  EXPECT_EQ(file.fontTableHighest, -1);
  EXPECT_EQ(StoredHighest(), -1);  // the level is made for a writable file
  // A second window on the same store, loaded now.
  FileRecord other = file;
  other.fontTable = nullptr;
  LoadFileFontTable(&other);

  EXPECT_EQ(FileFontIndex(Font("Arial"), &file), 0);
  EXPECT_EQ(FileFontIndex(Font("Times New Roman"), &other), 1);  // reads the count again first
  EXPECT_EQ(FileFontIndex(Font("Arial"), &file), 0);
  EXPECT_EQ(StoredHighest(), 1);
  // Each sees the other's addition on demand.
  EXPECT_EQ(FileFontNumber(1, &file), Font("Times New Roman"));
  EXPECT_EQ(FileFontNumber(0, &other), Font("Arial"));
  EXPECT_EQ(FileFontIndex(Font("Arial"), &other), 0);
  DisposeFileFontTable(&other);

  // A read-only file never gets new entries.
  file.readOnly = 1;
  EXPECT_EQ(FileFontIndex(Font("Courier New"), &file), 0);
  EXPECT_EQ(StoredHighest(), 1);
  file.readOnly = 0;

  // Reloaded, the stored names give the same numbers.
  ReloadFileFontTable(&file);
  EXPECT_EQ(file.fontTableHighest, 1);
  EXPECT_EQ(FileFontNumber(0, &file), Font("Arial"));
  EXPECT_EQ(FileFontNumber(1, &file), Font("Times New Roman"));
}

TEST_F(FileFontTable, ADamagedCountIsMendedFromTheNames) {
  StoreName(0, "Arial");
  StoreName(5, "Courier New");
  StoreHighest(1);  // fewer than the names there
  LoadFileFontTable(&file);
  EXPECT_EQ(file.fontTableHighest, 5);
  EXPECT_EQ(StoredHighest(), 5);
  EXPECT_EQ(FileFontNumber(5, &file), Font("Courier New"));
  EXPECT_EQ(FileFontNumber(3, &file), 0);  // a gap holds no font
  DisposeFileFontTable(&file);

  StoreHighest(-30000);  // nonsense: read as an empty table, the names still count
  LoadFileFontTable(&file);
  EXPECT_EQ(file.fontTableHighest, 5);
  EXPECT_EQ(FileFontNumber(0, &file), Font("Arial"));
}

TEST_F(FileFontTable, WithoutATableIndexesMapToFontOne) {
  EXPECT_EQ(FileFontNumber(0, &file), 1);
  EXPECT_EQ(FileFontIndex(Font("Arial"), &file), 0);
  EXPECT_FALSE(FileFontAvailable(0, &file));
}

}  // namespace
