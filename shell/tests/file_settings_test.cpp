// The records every database file keeps for the shell, written to and read from real stores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_globals.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_settings.h"
#include "preferences.h"
#include "stored_record_access.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {
// Each test gets slot 0 of the file table, backed by a new store on disk. What a test writes
// through file_ therefore goes through the real engine and can be read back as raw bytes with
// StoredValue. The process number and the test name in the path keep concurrent runs apart.
class FileSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    DbStartEngine();
    // The tables outlive a test, so only the first one in a process allocates them. Later tests
    // reuse slot 0, and the clearing below is what separates them.
    if (!FileTable) ASSERT_EQ(AllocDocumentTables(), 0);
    path_ = (fs::temp_directory_path() /
             ("tessory_settings_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".KPL"))
                .string();
    fs::remove(path_);
    file_ = &FileTable[0];
    std::memset(file_, 0, sizeof *file_);
    // The number is taken after the memset, which would otherwise wipe it.
    NewFileNumber(&file_->mainFile);
    FileSpec spec{};
    std::string folder = fs::path(path_).parent_path().string() + "/";
    std::strcpy(spec.location, folder.c_str());
    std::string name = fs::path(path_).filename().string();
    // The name is a Pascal string: the length goes in byte 0 and the characters follow without a
    // terminator.
    spec.name[0] = uint8_t(name.size());
    std::memcpy(spec.name + 1, name.data(), name.size());
    spec.kind = kLocalFileSpec;
    ASSERT_TRUE(CreateStoreSkeleton(file_->mainFile, &spec, 0, nullptr));
    // One store plays all three roles, so a record written in any of them lands in mainFile, where
    // StoredValue looks.
    file_->settingsStore = file_->userStateStore = file_->settingsWriteStore = file_->mainFile;
    file_->temporaryStore = kNoFileNumber;
    *WindowStateOf(file_) = DocumentWindowState{};
  }
  void TearDown() override {
    // The store is closed while its number is still valid. Only then is the number given back, the
    // engine stopped and the file removed.
    DbCloseFile(file_->mainFile);
    FreeFileNumber(file_->mainFile);
    file_->mainFile = kFreeFileSlot;
    DbStopEngine();
    fs::remove(path_);
  }
  // The stored bytes of a settings record, unconverted.
  std::string StoredValue(uint8_t kind) {
    unsigned char key[6], value[256] = {};
    MakeSettingsKey(kind, key);
    // A missing record gives an empty string. That differs from a record of length zero, which
    // would still give its one length byte.
    if (!DbGet(file_->mainFile, key, value)) return {};
    // Byte 0 counts the bytes after it, so a record of length 33 comes back as 34 bytes with the
    // length in front.
    return std::string(reinterpret_cast<char*>(value), size_t(value[0]) + 1);
  }
  std::string path_;
  FileRecord* file_ = nullptr;
};

std::string RunCommand(const std::string& command) {
  std::string out;
  // If the command cannot be started the result is empty, so the caller's comparison fails instead
  // of the test crashing.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST_F(FileSettings, NewWindowSettingsAsXxdReadsThem) {
  WindowSettings settings;
  InitWindowSettings(&settings);
  ASSERT_TRUE(StoreWindowSettings(file_->mainFile, &settings));
  const std::string stored = StoredValue(6);
  // One length byte and the 33 bytes it counts.
  ASSERT_EQ(stored.size(), 34u);
  const std::string dump = fs::path(path_).replace_extension(".ws").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before xxd opens it.
  std::ofstream(dump, std::ios::binary) << stored;
  // 33, sort 0, order 0, reserved 0; the MDI client (fake: 0, 0, 640, 400) stored top,
  // left, bottom, right twice; the view options; units 0 and 2, grid 6, T-square 50, 40.
  EXPECT_EQ(RunCommand("xxd -p -l 4 " + dump), "21000000\n");
  // Numbers are stored high byte first: 0x0190 is 400 for the bottom and 0x0280 is 640 for the
  // right, in both rectangles.
  EXPECT_EQ(RunCommand("xxd -p -s 4 -l 16 " + dump), "00000000019002800000000001900280\n");
  EXPECT_EQ(RunCommand("xxd -p -s 20 -l 4 " + dump), "02010283\n");
  // The first two bytes are the units, then come big-endian words: 0x0006 is 6, 0x0032 is 50 and
  // 0x0028 is 40.
  EXPECT_EQ(RunCommand("xxd -p -s 24 -l 10 " + dump), "00020006003200280000\n");
  fs::remove(dump);
  WindowSettings back{};
  ASSERT_TRUE(ReadWindowSettings(file_->mainFile, &back));
  // The whole structure is compared, so reading has to undo every change of byte order that
  // storing made.
  EXPECT_EQ(std::memcmp(&back, &settings, sizeof back), 0);
}

// Storing compares the new options with the record already in the file. With kViewFormatsDiffer
// set, bit 25 is worked out afresh: set if kViewUseSystemFormats changed, cleared if it did not,
// whatever the caller passed. The third row passes it set with no change and gets it back clear.
TEST_F(FileSettings, FormatChoiceBitFollowsAChangeOfTheSystemFormatsBit) {
  struct Case {
    uint32_t stored, next;
    bool bit25;
  } cases[] = {
      {0, kViewFormatsDiffer, false},
      {0, kViewFormatsDiffer | kViewUseSystemFormats, true},
      {kViewUseSystemFormats, kViewFormatsDiffer | kViewUseSystemFormats | kViewFormatChoiceDiffers,
       false},
      {0, kViewUseSystemFormats | kViewFormatChoiceDiffers, true},  // bit 17 clear: kept as given
  };
  for (const Case& c : cases) {
    WindowSettings settings;
    InitWindowSettings(&settings);
    settings.viewOptions = c.stored;
    // This first write is the record the second one is compared with. Its options have
    // kViewFormatsDiffer clear, so they are kept as given and nothing from the previous row leaks
    // in.
    ASSERT_TRUE(StoreWindowSettings(file_->mainFile, &settings));
    settings.viewOptions = c.next;
    // A nonzero value here shows that the reserved field is stored as 0 whatever the caller leaves
    // in it.
    settings.reserved = 9;
    ASSERT_TRUE(StoreWindowSettings(file_->mainFile, &settings));
    WindowSettings back{};
    ASSERT_TRUE(ReadWindowSettings(file_->mainFile, &back));
    EXPECT_EQ((back.viewOptions & kViewFormatChoiceDiffers) != 0, c.bit25) << std::hex << c.next;
    EXPECT_EQ(back.reserved, 0);
  }
}

TEST_F(FileSettings, RecordCountIsAPadByteAndABigEndianNumber) {
  // Four different bytes, so any wrong order would show.
  ASSERT_TRUE(StoreRecordCount(file_->mainFile, 0x01020304));
  // The length 5 covers the pad byte and the four bytes of the number.
  EXPECT_EQ(StoredValue(4).substr(0, 1), std::string("\x05"));
  // Skips the length and the pad byte, whose value is not checked.
  EXPECT_EQ(StoredValue(4).substr(2), std::string("\x01\x02\x03\x04"));
  int32_t count = 0;
  ASSERT_TRUE(ReadRecordCount(file_->mainFile, &count));
  EXPECT_EQ(count, 0x01020304);
}

TEST_F(FileSettings, DocumentPrefsDefaultsAreWrittenUnlessReadOnly) {
  // "PICT Default" (preference bit 3) leaves option bit 4 (graphics in the Windows form
  // only) clear: new files store Macintosh-compatible graphics.
  for (bool pictDefault : {false, true}) {
    PreferenceFlags = pictDefault ? kPrefPictDefault : 0;
    unsigned char key[6];
    MakeSettingsKey(24, key);
    // The first pass leaves a record behind. Without the deletion the second pass would read that
    // one and never build defaults for its own preference.
    DbDelete(file_->mainFile, key);
    file_->readOnly = 1;
    uint8_t prefs[kDocumentPrefsBytes];
    ReadDocumentPrefs(file_, prefs);
    EXPECT_EQ(StoredValue(24), "") << "a read-only file is not written";
    file_->readOnly = 0;
    ReadDocumentPrefs(file_, prefs);
    const std::string stored = StoredValue(24);
    ASSERT_EQ(stored.size(), 54u);
    EXPECT_EQ(uint8_t(stored[0]), 53);
    EXPECT_EQ(uint8_t(stored[2]), 0);
    // In the store the options word has its high byte at 2 and its low byte at 3. 0x13 is bits 0,
    // 1 and 4; with "PICT Default" bit 4 drops out and 3 remains.
    EXPECT_EQ(uint8_t(stored[3]), pictDefault ? 3 : 0x13);
    EXPECT_EQ(stored.substr(4), std::string(50, '\0'));
    EXPECT_EQ(WindowStateOf(file_)->documentOptions, pictDefault ? 3 : 0x13);
  }
  // The flags are global and would otherwise carry over into later tests.
  PreferenceFlags = 0;
}

// The options word reaches the file as it is read, before the window applies field access
// (its 0x40 withdraws the design rights there).
TEST_F(FileSettings, TheOptionsWordIsTheFilesOnceRead) {
  uint8_t prefs[kDocumentPrefsBytes] = {};
  prefs[0] = 53;
  // In memory the word is low byte first, so 0x40 goes into byte 2, unlike the stored form checked
  // in the defaults test.
  prefs[2] = 0x40;
  unsigned char key[6], record[256] = {};
  MakeSettingsKey(24, key);
  std::memcpy(record, prefs, sizeof prefs);
  ASSERT_TRUE(DbPutDocumentPrefs(file_->mainFile, key, record));
  // Cleared so that the 0x40 expected below can only come from the read.
  file_->documentOptions = 0;
  uint8_t read[kDocumentPrefsBytes] = {};
  ReadDocumentPrefs(file_, read);
  EXPECT_EQ(file_->documentOptions, 0x40);
}

TEST_F(FileSettings, ADefaultPasswordIsReadAndForgotten) {
  uint8_t prefs[kDocumentPrefsBytes] = {};
  prefs[0] = 53;
  prefs[2] = 0x20;
  // The password is a Pascal string at this offset: a length byte, then up to 31 characters.
  prefs[kPrefsDefaultPassword] = 6;
  std::memcpy(prefs + kPrefsDefaultPassword + 1, "secret", 6);
  unsigned char key[6], record[256] = {};
  MakeSettingsKey(24, key);
  std::memcpy(record, prefs, sizeof prefs);
  ASSERT_TRUE(DbPutDocumentPrefs(file_->mainFile, key, record));
  uint8_t read[kDocumentPrefsBytes] = {};
  ReadDocumentPrefs(file_, read);
  EXPECT_EQ(DocumentPrefsOptions(read), 0x20);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read + kPrefsDefaultPassword + 1), 6), "secret");
  ForgetPrefsPassword(read);
  // All 32 bytes must be zero, the length byte included, so no character of the password stays in
  // memory.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read + kPrefsDefaultPassword), 32),
            std::string(32, '\0'));
}

// The first three arguments are flags that choose the family, and the version then chooses within
// it: with the first flag 0x351 gives 4 and 0x400 gives 15. With no flag set the code is 0.
TEST(UsageStats, PlatformCodes) {
  EXPECT_EQ(PlatformCodeOf(1, 0, 0, 0x351), 4);
  EXPECT_EQ(PlatformCodeOf(1, 0, 0, 0x400), 15);
  EXPECT_EQ(PlatformCodeOf(0, 1, 0, 0x40A), 5);
  EXPECT_EQ(PlatformCodeOf(0, 1, 0, 0x500), 14);
  EXPECT_EQ(PlatformCodeOf(0, 0, 1, 0x30A), 6);
  EXPECT_EQ(PlatformCodeOf(0, 0, 0, 0x30A), 0);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned, since a negative char would index before the digits. 0xA3
  // gives "a3".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Statistics of one local file after an opening and a closing, and of a guest, written for
// the struct model in usage_stats_model.py (set TESSORY_STATS_DUMP to a path).
TEST_F(FileSettings, StatisticsAfterAnOpenAndACloseForTheModel) {
  // The platform is fixed here because the JSON below states it as constants: version 1281 is
  // 0x0501, and the platform code is 15.
  IsWindowsNT = 1;
  IsWindows95 = 0;
  IsWin32s = 0;
  WindowsVersion = 0x0501;
  std::string json = "{\"steps\": [";
  auto stored = [&] {
    unsigned char key[6], data[kEngMaxData] = {};
    MakeSettingsKey(252, key);
    int16_t length = 0;
    // Before the first step there is no record, so its "before" is empty. The length comes back
    // separately here, not in the first byte as in StoredValue.
    if (!DbGetData(file_->mainFile, key, data, &length)) return std::string();
    return std::string(reinterpret_cast<char*>(data), size_t(length));
  };
  struct Step {
    bool opening;
    bool known;
    int32_t count;
    // The times lie above 2147483647, so treating them as signed would turn them negative.
    uint32_t now;
  } steps[] = {{true, false, -1, 3000000000u}, {false, true, 12, 3000000125u},
               {true, true, 7, 3000000200u}, {false, true, 7, 3000000260u}};
  bool first = true;
  for (const Step& s : steps) {
    file_->recordCount = s.count;
    const std::string before = stored();
    UpdateFileStatisticsAt(file_, s.known, s.opening, s.now);
    const std::string after = stored();
    ASSERT_EQ(after.size(), 236u);
    if (!first) json += ", ";
    first = false;
    json += "{\"opening\": " + std::string(s.opening ? "true" : "false") +
            ", \"known\": " + (s.known ? "true" : "false") + ", \"count\": " +
            std::to_string(s.count) + ", \"now\": " + std::to_string(s.now) +
            ", \"version\": 1281, \"platform\": 15, \"before\": \"" + Hex(before) +
            "\", \"after\": \"" + Hex(after) + "\"}";
  }
  json += "]}\n";
  // A read-only file is left alone.
  const std::string kept = stored();
  file_->readOnly = 1;
  // A later time and another opening would change the record if the read-only flag were ignored.
  UpdateFileStatisticsAt(file_, 1, 1, 3000000300u);
  file_->readOnly = 0;
  EXPECT_EQ(stored(), kept);
  // The creation time is that of the first step; the three later updates leave it alone.
  EXPECT_EQ(WindowStateOf(file_)->creationTime, 3000000000u);
  if (const char* out = std::getenv("TESSORY_STATS_DUMP")) std::ofstream(out) << json;
}
}  // namespace

// The Document page's changes to the record: bits 3 and 5 replaced, the others kept, the
// password cut to 31 characters and the rest of the old one wiped.
TEST(DocumentPrefsPage, ReplacesItsBitsAndThePassword) {
  struct Case {
    uint16_t before;
    bool smart, tryPassword;
    uint16_t after;
  };
  // First row: 0x0003 with bit 3 (0x08) and bit 5 (0x20) added is 0x002B. Third row: only bit 3 is
  // taken from 0xFFFF, which leaves 0xFFF7.
  const Case cases[] = {{0x0003, true, true, 0x002B}, {0x002B, false, false, 0x0003}, {0xFFFF, false, true, 0xFFF7},
                        {0x0010, true, false, 0x0018}};
  for (const Case& c : cases) {
    uint8_t prefs[kDocumentPrefsBytes] = {};
    std::memcpy(prefs + 2, &c.before, 2);
    // The old password has 15 characters and the new one 3, so a plain overwrite would leave 12
    // old ones behind.
    std::memcpy(prefs + kPrefsDefaultPassword, "\x0Flong old secret", 16);
    unsigned char password[40] = {3, 'a', 'b', 'c'};
    UpdateDocumentPrefs(prefs, c.smart, c.tryPassword, password);
    EXPECT_EQ(DocumentPrefsOptions(prefs), c.after) << c.before;
    EXPECT_EQ(prefs[0], kDocumentPrefsBytes - 1);
    EXPECT_EQ(prefs[kPrefsDefaultPassword], 3);
    EXPECT_EQ(std::memcmp(prefs + kPrefsDefaultPassword + 1, "abc", 3), 0);
    // Starts after the length byte and the three new characters.
    for (int i = kPrefsDefaultPassword + 4; i < kDocumentPrefsBytes; ++i) EXPECT_EQ(prefs[i], 0) << i;
  }
  uint8_t prefs[kDocumentPrefsBytes] = {};
  // A length of 40 is above the limit, so the stored length must come out as 31.
  unsigned char longPassword[256] = {40};
  std::memset(longPassword + 1, 'p', 40);
  UpdateDocumentPrefs(prefs, 0, 1, longPassword);
  EXPECT_EQ(prefs[kPrefsDefaultPassword], 31);
}
