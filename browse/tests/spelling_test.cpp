// Spelling in Browse: the rule a dictionary path keeps, the stored record, the defaults found
// through HALVARD.INI and the two folders, a file's dictionaries falling back, and the
// signals of check-as-you-type, over a speller on Debian's word list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine.h"
#include "record_file_fixture.h"
#include "kind_keys.h"
#include "module_binding.h"
#include "spelling_dictionaries.h"
#include "spelling_fakes.h"
#include "spelling_typing.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "test_library.h"
#include "tb_identity.h"
#include "tb_menu_data.h"
#include "tb_profile.h"

namespace {

TEST(DictionaryPaths, OnlyLocalDictionaryFilesKeepTheRule) {
  struct Case {
    const char* path;
    uint32_t kind;
    bool ok;
  } const cases[] = {
      {"C:\\Dict\\usenglsh.msp", kMainDictionaryKind, true},
      {"c:\\dict\\USER.USP", kUserDictionaryKind, true},
      {"C:\\Dict\\user.usp", kMainDictionaryKind, false},  // the other kind
      {"C:\\Dict\\usenglsh.msp", kUserDictionaryKind, false},
      {"\\\\server\\share\\user.usp", kUserDictionaryKind, false},
      {"\\\\?\\C:\\Dict\\user.usp", kUserDictionaryKind, false},
      {"\\\\.\\C:\\user.usp", kUserDictionaryKind, false},
      {"//server/share/user.usp", kUserDictionaryKind, false},
      {"C:\\Dict\\..\\Windows\\user.usp", kUserDictionaryKind, false},
      {"C:\\Dict\\NUL.usp", kUserDictionaryKind, false},
      {"C:\\com1.usp", kUserDictionaryKind, false},
      {"C:\\Dict\\lpt9.msp", kMainDictionaryKind, false},
      {"C:\\Dict\\console.usp", kUserDictionaryKind, true},
      {"user.usp", kUserDictionaryKind, false},  // a bare name is no path
      {"Dict\\user.usp", kUserDictionaryKind, false},
      {"C:user.usp", kUserDictionaryKind, false},
      {"C:\\Dict\\user.usp:stream", kUserDictionaryKind, false},
      {"C:\\Dict\\user.usp.", kUserDictionaryKind, false},
      {"C:\\Dict\\\\user.usp", kUserDictionaryKind, false},
      {"C:\\Dict\\us*r.usp", kUserDictionaryKind, false},
      {"", kUserDictionaryKind, false},
  };
  // The path is streamed into the message because the loop shares one expectation, and a failure
  // would otherwise not say which row broke.
  for (const Case& c : cases) EXPECT_EQ(IsAcceptableDictionaryPath(c.path, c.kind), c.ok) << c.path;
  // The length is 3 + 253 + 4 = 260 characters before the terminator. Drive, characters and
  // extension all suit the user kind, so only length can be the reason for refusal.
  std::string longPath = "C:\\" + std::string(253, 'a') + ".usp";
  EXPECT_FALSE(IsAcceptableDictionaryPath(longPath.c_str(), kUserDictionaryKind));
  EXPECT_FALSE(IsAcceptableDictionaryPath(nullptr, kUserDictionaryKind));
}

// The record layer keeps what the file says; the rule is applied when a file's settings are
// taken (AFileNamingANetworkUserDictionaryFallsBackToTheDefault).
TEST(DictionaryPaths, TheStoredRecordIsBigEndianWithItsPaths) {
  SpellingDictionaries s{};
  // The initialiser runs left, top, right, bottom, while the stored form puts top before left.
  // Packing therefore has to place each field by itself; a plain memory copy would fail the byte
  // checks below.
  s.dialogRect = Rect{10, 20, 300, 400};
  s.typingCheck = kTypingCheckFlash;
  s.placement = kPlacementUser;
  s.contextPaneShown = 1;
  PathToFileSpec("C:\\Dict\\usenglsh.msp", s.mainDictionary);
  PathToFileSpec("\\\\server\\share\\user.usp", s.userDictionary);
  unsigned char stored[kSpellingDictionariesSize];
  PackSpellingDictionaries(&s, stored);
  // Stored big-endian, the rectangle top first.
  EXPECT_EQ(stored[0], 0);
  // Values take two bytes with the high one first, so top 20 is stored as 0, 20 and left 10 has
  // its low byte at offset 3. The typing check's low byte is at offset 9, after the eight bytes of
  // the rectangle.
  EXPECT_EQ(stored[1], 20);
  EXPECT_EQ(stored[3], 10);
  EXPECT_EQ(stored[9], kTypingCheckFlash);
  SpellingDictionaries back{};
  UnpackSpellingDictionaries(stored, &back);
  EXPECT_EQ(back.dialogRect.left, 10);
  EXPECT_EQ(back.dialogRect.bottom, 400);
  EXPECT_EQ(back.typingCheck, kTypingCheckFlash);
  EXPECT_EQ(back.placement, kPlacementUser);
  EXPECT_EQ(back.contextPaneShown, 1);
  char path[kFileSpecPathRoom];
  // The buffer is uninitialised until the conversion succeeds, so a failure has to end the test
  // before the string is compared.
  ASSERT_GT(FileSpecToPath(back.mainDictionary, path), 0);
  EXPECT_STREQ(path, "C:\\Dict\\usenglsh.msp");
  ASSERT_GT(FileSpecToPath(back.userDictionary, path), 0);
  EXPECT_STREQ(path, "\\\\server\\share\\user.usp");
}

// Runs the typing checks against the global Speller and one file's settings, with waits recorded
// instead of slept. Both outlive a single test, so set-up and tear-down each put them back to a
// blank state.
class TypingChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::ResetSpeller();
    // The state is cleared before the typing table is made, because the table hangs from Speller
    // and a later clear would lose it.
    Speller = SpellerState{};
    SpellerInitAYT(&Speller.typingTable);
    FileSpellingSettings(&file_)->typingCheck = kTypingCheckFlash;
    // The lambda captures nothing and reaches the list through the static Waits(), so no fixture
    // pointer is left behind in the global hook.
    SpellingWaitTicks = [](uint32_t ticks) { Waits().push_back(ticks); };
    Waits().clear();
  }
  void TearDown() override {
    // The table has to be destroyed while Speller still refers to it; the next line wipes that
    // reference.
    SpellerDestroyAYT(Speller.typingTable);
    Speller = SpellerState{};
    ForgetFileSpellingSettings(&file_);
  }
  // The list is shared by all tests of this fixture, which is why SetUp empties it.
  static std::vector<uint32_t>& Waits() {
    static std::vector<uint32_t> waits;
    return waits;
  }
  // Types text one character at a time; the number of words flagged.
  int Type(const std::string& text) {
    int flagged = 0;
    std::string typed;
    Speller.lastWordStart = 0;  // a field just entered
    for (char c : text) {
      // The character is appended before the check, so the checker sees it already in the text
      // with the caret just after it. The data pointer is fetched anew on each pass, since
      // appending may move the buffer.
      typed += c;
      flagged += SpellCheckTypedText(&file_, reinterpret_cast<unsigned char*>(typed.data()),
                                     int16_t(typed.size()), int16_t(typed.size()), uint8_t(c));
    }
    return flagged;
  }
  FileRecord file_{};
};

TEST_F(TypingChecks, AQuestionableWordFlashesTheMenuBarTwiceTenTicksApart) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  // The flash count is compared with its value at the start, so flashes from earlier tests don't
  // matter.
  const int before = tb::SeamFlashCount();
  EXPECT_EQ(Type("the cat "), 0);
  EXPECT_EQ(tb::SeamFlashCount(), before);
  // The space after qwzxv completes the word and gives the single flag; the letters before it give
  // none. The word starts at offset 4, after "the ", and is 5 long. The good word cat typed
  // afterwards leaves that record standing, as the last three checks show.
  EXPECT_EQ(Type("the qwzxv cat "), 1);
  EXPECT_EQ(tb::SeamFlashCount(), before + 2);
  // Two flashes need just one wait, the one between them.
  EXPECT_EQ(Waits(), std::vector<uint32_t>{10});
  EXPECT_TRUE(Speller.wordFlagged);
  EXPECT_EQ(Speller.flaggedStart, 4);
  EXPECT_EQ(Speller.flaggedLength, 5);
}

TEST_F(TypingChecks, SettingSixBeepsInsteadAndOffChecksNothing) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  const int before = tb::SeamFlashCount();
  // The settings are changed in place through the returned pointer, and the next keystroke check
  // sees the change.
  FileSpellingSettings(&file_)->typingCheck = kTypingCheckBeep;
  EXPECT_EQ(Type("qwzxv "), 1);
  EXPECT_EQ(tb::SeamFlashCount(), before);
  EXPECT_TRUE(Waits().empty());
  FileSpellingSettings(&file_)->typingCheck = kTypingCheckOff;
  EXPECT_EQ(Type("qwzxv "), 0);
}

TEST_F(TypingChecks, TheWordAtTheCaretIsCheckedAtCommitWhenASpaceFollows) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  const std::string text = "good qwzxv";
  Speller.lastWordStart = 5;
  // The word starts at 5 and the caret is at 10, the end of the text. No space is actually there,
  // so the end has to count as one.
  EXPECT_TRUE(CheckWordAtCommitText(&file_, reinterpret_cast<const unsigned char*>(text.data()),
                                    int32_t(text.size()), int32_t(text.size())));
  // The start is set again so that the second call begins from the same word, whatever the first
  // call left there.
  Speller.lastWordStart = 5;
  EXPECT_FALSE(CheckWordAtCommitText(&file_, reinterpret_cast<const unsigned char*>(text.data()),
                                     int32_t(text.size()), 7));  // "qw" then 'z': no space
  EXPECT_FALSE(Speller.wordFlagged);
}

// Under Wine, where dictionary paths are Windows paths: the defaults through HALVARD.INI and
// the folders, and a file naming a network user dictionary.
class DictionaryFiles : public recordtest::Records {
 protected:
  void SetUp() override {
    mainPath = "spelling_main.db";
    tempPath = "spelling_temp.db";
    Records::SetUp();
    ASSERT_TRUE(UseResourceLibrary());  // the section and key names of HALVARD.INI
    fakes::ResetSpeller();
    Speller = SpellerState{};
    char folder[260];
    // Without a drive-letter folder, folder_ stays empty. The tests take that as their sign to
    // skip, and TearDown as its sign that there are no files or profile keys to clean up.
    if (GetProgramFolder(folder, sizeof folder) <= 0 || folder[1] != ':') return;
    folder_ = folder;
    mainFile_ = folder_ + "\\copytest.msp";
    userFile_ = folder_ + "\\copytest.usp";
    // The lookups need files that exist, one of each kind; their content is just a placeholder.
    for (const std::string& p : {mainFile_, userFile_}) {
      FILE* f = std::fopen(p.c_str(), "wb");
      ASSERT_NE(f, nullptr) << p;
      std::fputs("dictionary", f);
      std::fclose(f);
    }
  }
  void TearDown() override {
    UnloadSpeller();
    ForgetFileSpellingSettings(&file);
    if (!folder_.empty()) {
      std::remove(mainFile_.c_str());
      std::remove(userFile_.c_str());
      // The profile outlasts the test, so both keys are blanked to keep one test's paths from
      // steering the next one's search.
      ML_WriteHalvardProfileString("3.0 Preferences", "Main Dictionary", "", nullptr);
      ML_WriteHalvardProfileString("3.0 Preferences", "User Dictionary", "", nullptr);
    }
    Records::TearDown();
  }
  FileSpec Named(const char* name) {
    FileSpec spec{};
    // The name is stored with its length in front: copytest.usp gives 12 followed by 12
    // characters. The length is a single byte, so names must stay within 255 characters.
    spec.name[0] = uint8_t(std::strlen(name));
    std::memcpy(spec.name + 1, name, spec.name[0]);
    return spec;
  }
  std::string PathOf(const FileSpec& spec) {
    char path[kFileSpecPathRoom];
    return FileSpecToPath(spec, path) > 0 ? path : "";
  }
  std::string Profile(const char* key) {
    char value[300];
    // The default is empty, so a missing key and a blanked one read the same.
    ML_GetHalvardProfileString("3.0 Preferences", key, "", value, sizeof value, nullptr);
    return value;
  }
  std::string folder_, mainFile_, userFile_;
};

TEST_F(DictionaryFiles, ANetworkPathInHalvardIniIsBlankedAndTheFolderUsed) {
  if (folder_.empty()) GTEST_SKIP() << "dictionary paths are Windows paths";
  ML_WriteHalvardProfileString("3.0 Preferences", "User Dictionary", "\\\\server\\share\\copytest.usp",
                               nullptr);
  FileSpec spec = Named("copytest.usp");
  // Starting from -1 shows that the search itself sets the error to 0 on success.
  ErrorNumber e = -1;
  ASSERT_TRUE(FindDictionaryPath(&spec, kUserDictionaryKind, &e));
  EXPECT_EQ(e, 0);
  EXPECT_EQ(PathOf(spec), userFile_);
  // The search also writes the path it found back to the profile, replacing the network path.
  EXPECT_EQ(Profile("User Dictionary"), userFile_);
  // A value naming an existing file of the right kind is taken as it is.
  ML_WriteHalvardProfileString("3.0 Preferences", "Main Dictionary", mainFile_.c_str(), nullptr);
  // The fixture makes no file of this name, so success can come only from the profile's path,
  // which also replaces the name in the spec.
  spec = Named("elsewhere.msp");
  ASSERT_TRUE(FindDictionaryPath(&spec, kMainDictionaryKind, &e));
  EXPECT_EQ(PathOf(spec), mainFile_);
  // A name that is no bare name, or a file of the other kind, is not found.
  ML_WriteHalvardProfileString("3.0 Preferences", "User Dictionary", "", nullptr);
  // With the key blank, only the name can lead anywhere. It would climb out of the folder, so it
  // is refused and the spec's name is emptied.
  spec = Named("..\\copytest.usp");
  EXPECT_FALSE(FindDictionaryPath(&spec, kUserDictionaryKind, &e));
  EXPECT_EQ(spec.name[0], 0);
  ML_WriteHalvardProfileString("3.0 Preferences", "Main Dictionary", userFile_.c_str(), nullptr);
  // The key names a real file, but of the user kind, and no folder file made here can stand in for
  // it. The search fails and the unsuitable value is blanked.
  spec = Named("nothere.msp");
  EXPECT_FALSE(FindDictionaryPath(&spec, kMainDictionaryKind, &e));
  EXPECT_EQ(Profile("Main Dictionary"), "");
}

TEST_F(DictionaryFiles, AFileNamingANetworkUserDictionaryFallsBackToTheDefault) {
  if (folder_.empty()) GTEST_SKIP() << "dictionary paths are Windows paths";
  PathToFileSpec(mainFile_.c_str(), DefaultDictionaries.mainDictionary);
  PathToFileSpec(userFile_.c_str(), DefaultDictionaries.userDictionary);
  SpellingDictionaries own = DefaultDictionaries;
  // This differs from the fixture's zeroed file settings on purpose: finding it after loading
  // proves the stored record was read.
  own.typingCheck = kTypingCheckBeep;
  PathToFileSpec("\\\\server\\share\\user.usp", own.userDictionary);
  unsigned char stored[kSpellingDictionariesSize];
  PackSpellingDictionaries(&own, stored);
  // The stored record is written by hand: the network path goes in as it is.
  unsigned char* userPath = stored + kSpellingHeadSize + kSpellingEntrySize + kSpellingNameRoom;
  // The offset passes the head, the whole main entry and the user entry's name. The room is zeroed
  // first so that nothing of an earlier path remains after the new string.
  std::memset(userPath, 0, kSpellingPathRoom);
  std::strcpy(reinterpret_cast<char*>(userPath), "\\\\server\\share\\user.usp");
  Handle record = nullptr;
  ASSERT_EQ(PtrToHand(stored, &record, kSpellingDictionariesSize), 0);
  ASSERT_TRUE(DbBigPut(file.settingsWriteStore, SpellingDictionariesKey, record, kSpellingDictionariesSize));
  DisposeHandle(record);
  LoadFileSpellingSettings(&file);
  SpellingDictionaries* s = FileSpellingSettings(&file);
  // The fallback replaces the refused path alone; the typing check still comes from the record.
  EXPECT_EQ(s->typingCheck, kTypingCheckBeep);
  EXPECT_EQ(PathOf(s->userDictionary), userFile_);
  EXPECT_EQ(PathOf(s->mainDictionary), mainFile_);
  // The speller is handed the default: learnt words never go to the network path.
  ASSERT_TRUE(LoadFileDictionaries(&file));
  // The count is asserted first because the checks below index the first load.
  ASSERT_EQ(fakes::SpellerLoads().size(), 1u);
  EXPECT_EQ(fakes::SpellerLoads()[0].userPath, userFile_);
  EXPECT_EQ(fakes::SpellerLoads()[0].mainPath, mainFile_);
}

}  // namespace
