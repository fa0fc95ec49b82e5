// Under Wine, on a display: the User Dictionary dialog driven step by step from a timer, over
// the real library and engine. Cancel puts the dictionary file back byte for byte, with the
// dialog's own session and with the host's; Remove takes the exact entry; imports refuse
// files that are not text and stop at Escape; a word list imported and exported comes back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "front_end_fixture.h"

namespace {

using namespace front_end_test;

constexpr int kEntry = 205, kWords = 202, kAdd = 203, kRemove = 204, kTextFile = 206, kExport = 207,
              kImport = 208;

std::string gChosenFile;  // what the Import or Export file dialog is answered with

// The User Dictionary dialog is driven by the steps; the file dialogs (the old style under
// Wine's NT versions) are answered with gChosenFile.
bool AnswerFileDialog(HWND dialog) {
  char title[64] = {};
  GetWindowTextA(dialog, title, sizeof title);
  const std::string t = title;
  if (t == "User Dictionary") return true;
  // The file name: edt1 in the old style, cmb13 in the explorer style (a Windows 95 system);
  // message boxes of those captions have neither.
  const int nameItem = GetDlgItem(dialog, 0x480) ? 0x480 : GetDlgItem(dialog, 0x47C) ? 0x47C : 0;
  if ((t != "Import" && t != "Export") || nameItem == 0) return false;
  SetDlgItemTextA(dialog, nameItem, gChosenFile.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  return true;
}

Step Type(const std::string& text) { return front_end_test::Type(kEntry, text); }
Step Pick(const std::string& word) {
  return [word](HWND d) {
    HWND list = GetDlgItem(d, kWords);
    const auto words = ListItems(d, kWords);
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] != word) continue;
      SendMessageA(list, LB_SETCURSEL, WPARAM(i), 0);
      SendMessageA(d, WM_COMMAND, MAKEWPARAM(kWords, LBN_SELCHANGE), LPARAM(list));
      return true;
    }
    ADD_FAILURE() << "no entry " << word;
    return true;
  };
}
// The text-file panel opens as last left: shown, so that Import and Export are enabled.
Step OpenPanel() {
  return Do([](HWND d) {
    if (!IsWindowEnabled(GetDlgItem(d, kImport))) Click(kTextFile)(d);
  });
}
Step ReadList(std::vector<std::string>* out) {
  return [out](HWND d) {
    *out = ListItems(d, kWords);
    return true;
  };
}

// Once words arrive in the watched file, Escape is pressed and let go (a few times, in case
// the import had not reached its loop yet).
std::string gWatched;
size_t gStartSize = 0;
HWND gTarget = nullptr;
DWORD WINAPI PressEscapeOnceWordsArrive(void*) {
  for (int i = 0; i < 600 && FileBytes(gWatched).size() <= gStartSize; ++i) Sleep(20);
  for (int i = 0; i < 50; ++i) {
    PostMessageA(gTarget, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    Sleep(50);
  }
  return 0;
}

class UserDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanShowWindows()) GTEST_SKIP() << "no display";
    gShown.clear();
    gOnDialog = AnswerFileDialog;
    gHook = SetWindowsHookExA(WH_CBT, CatchMessageBoxes, nullptr, GetCurrentThreadId());
    dir_ = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyInto("HVLNGENU.dll", dir_);
    CopyInto("hvspell.dll", dir_);
    CopyInto("usenglsh.msp", dir_);
    main_ = dir_ + "\\usenglsh.msp";
    user_ = dir_ + "\\personal.usp";
    WriteBytes(user_, kEmptyUserDictionary);
    fe_ = std::make_unique<FrontEnd>(dir_);
    ASSERT_EQ(fe_->Init(), 1);
  }
  void TearDown() override {
    fe_.reset();
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gOnDialog = nullptr;
  }
  // Runs the dialog over the steps, which must end it.
  int Edit(std::vector<Step> steps, bool ownSession, uint8_t& mainFlag, uint8_t& userFlag) {
    const UINT_PTR timer = DriveDialog("User Dictionary", std::move(steps));
    const int result = fe_->Call<int(__stdcall*)(const char*, const char*, int, int, uint8_t*, uint8_t*, int, int)>(
        "SP_EditUserDictionary")(main_.c_str(), user_.c_str(), 0, 0, &mainFlag, &userFlag, ownSession, 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Driven()) << "the dialog ended before its steps";
    return result;
  }
  int Edit(std::vector<Step> steps) {
    uint8_t mainFlag = 1, userFlag = 1;
    return Edit(std::move(steps), true, mainFlag, userFlag);
  }
  std::string dir_, main_, user_;
  std::unique_ptr<FrontEnd> fe_;
};

TEST_F(UserDictionaryTest, AddsAndRefusesAsTheRulesSay) {
  std::vector<std::string> words;
  EXPECT_EQ(Edit({Type("qwertyx"), Click(kAdd), Type("two words"), Click(kAdd), Type(" lead"), Click(kAdd),
                  Type("house"), Click(kAdd), Type("Zorblat"), Click(kAdd), Type("qwertyx"), Click(kAdd),
                  ReadList(&words), Click(IDOK)}),
            0);
  EXPECT_EQ(words, (std::vector<std::string>{"qwertyx", "Zorblat"}));
  EXPECT_TRUE(ShownAre({"Entry contains multiple words.", "Entry contains multiple words.",
                        "Word already in Main or User Dictionary.", "Word already in Main or User Dictionary."}));
  // The dialog opens again over what was kept.
  EXPECT_EQ(Edit({ReadList(&words), Click(IDOK)}), 0);
  EXPECT_EQ(words, (std::vector<std::string>{"qwertyx", "Zorblat"}));
}

// A copy of the dictionary as it is now, into the folder the test's driver named, for it to
// compare with its own tools.
void KeepForTheDriver(const std::string& file, const char* as) {
  if (const char* folder = std::getenv("TESSORY_KEEP_DICTIONARIES"))
    EXPECT_TRUE(CopyFileA(file.c_str(), (std::string(folder) + "\\" + as).c_str(), FALSE)) << as;
}

TEST_F(UserDictionaryTest, CancelPutsTheFileBackWithEitherSession) {
  ASSERT_EQ(Edit({Type("qwertyx"), Click(kAdd), Type("Zorblat"), Click(kAdd), Click(IDOK)}), 0);
  const std::string before = FileBytes(user_);
  KeepForTheDriver(user_, "before.usp");
  gShown.clear();
  EXPECT_EQ(Edit({Type("frobnitz"), Click(kAdd), Pick("qwertyx"), Click(kRemove), Click(IDCANCEL)}), 0);
  EXPECT_EQ(FileBytes(user_), before);
  KeepForTheDriver(user_, "own_session.usp");
  EXPECT_TRUE(ShownAre({"You have modified the user dictionary.  Are you sure you want to cancel?"}));

  // The host's own session: it is closed while the copy goes back, then opened again.
  uint8_t mainFlag = 1, userFlag = 1;
  ASSERT_EQ(fe_->Load(main_, user_.c_str(), mainFlag, userFlag), 0);
  const int edited =
      Edit({Type("frobnitz"), Click(kAdd), Pick("Zorblat"), Click(kRemove), Click(IDCANCEL)}, false, mainFlag, userFlag);
  EXPECT_EQ(edited, 0);
  EXPECT_EQ(FileBytes(user_), before);
  EXPECT_EQ(mainFlag, 1);
  EXPECT_EQ(userFlag, 1);
  int32_t checked = 0, offset = -1, length = -1;
  char text[] = "qwertyx Zorblat frobnitz";
  EXPECT_NE(fe_->FindBadWord(text, int(sizeof text - 1), checked, offset, length), 0);
  EXPECT_EQ(offset, 16);  // the restored dictionary is the session's again
  fe_->Unload(mainFlag, userFlag);
  KeepForTheDriver(user_, "host_session.usp");  // as the closed session left it
}

// No backup can be made: Cancel keeps the dictionary, changes and all, and says so.
TEST_F(UserDictionaryTest, WithoutABackupCancelKeepsTheDictionary) {
  char savedTmp[MAX_PATH] = {}, savedTemp[MAX_PATH] = {};
  GetEnvironmentVariableA("TMP", savedTmp, MAX_PATH);
  GetEnvironmentVariableA("TEMP", savedTemp, MAX_PATH);
  const std::string nowhere = dir_ + "\\no such folder";
  SetEnvironmentVariableA("TMP", nowhere.c_str());
  SetEnvironmentVariableA("TEMP", nowhere.c_str());
  std::vector<std::string> words;
  const int edited = Edit({Type("qwertyx"), Click(kAdd), Click(IDCANCEL)});
  SetEnvironmentVariableA("TMP", savedTmp[0] ? savedTmp : nullptr);
  SetEnvironmentVariableA("TEMP", savedTemp[0] ? savedTemp : nullptr);
  EXPECT_EQ(edited, 0);
  EXPECT_TRUE(ShownAre({"You have modified the user dictionary.  Are you sure you want to cancel?",
                        "The user dictionary could not be backed up first, so the changes made to it stay."}));
  EXPECT_EQ(Edit({ReadList(&words), Click(IDOK)}), 0);
  EXPECT_EQ(words, (std::vector<std::string>{"qwertyx"}));
}

TEST_F(UserDictionaryTest, RemoveTakesTheExactEntryAndCancelWithoutChangesAsksNothing) {
  std::vector<std::string> words;
  ASSERT_EQ(Edit({Type("Polishx"), Click(kAdd), Type("polishx"), Click(kAdd), Pick("polishx"), Click(kRemove),
                  ReadList(&words), Click(IDOK)}),
            0);
  EXPECT_EQ(words, (std::vector<std::string>{"Polishx"}));
  gShown.clear();
  const std::string before = FileBytes(user_);
  EXPECT_EQ(Edit({Type("notthere"), Click(kRemove), Click(IDCANCEL)}), 0);
  EXPECT_TRUE(ShownAre({"Word not found in User Dictionary."}));
  EXPECT_EQ(FileBytes(user_), before);
}

TEST_F(UserDictionaryTest, ImportRefusesAFileThatIsNotText) {
  gChosenFile = dir_ + "\\binary.txt";
  WriteBytes(gChosenFile, std::string("words\r\nmore") + '\x03' + "words");
  std::vector<std::string> words;
  EXPECT_EQ(Edit({OpenPanel(), Click(kImport), ReadList(&words), Click(IDOK)}), 0);
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(ShownAre({"This is not a valid text file."}));
}

// A word cut by the end of the first 2048-byte block of the file arrives whole.
TEST_F(UserDictionaryTest, AWordAcrossABlockBoundaryArrivesWhole) {
  gChosenFile = dir_ + "\\boundary.txt";
  std::string text = "qzfirst\r\n";
  text += std::string(2045 - text.size(), ' ');
  text += "qzacrossblocks qzlast\r\n";  // "qza" ends the first block
  WriteBytes(gChosenFile, text);
  std::vector<std::string> words;
  EXPECT_EQ(Edit({OpenPanel(), Click(kImport), ReadList(&words), Click(IDOK)}), 0);
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"qzacrossblocks", "qzfirst", "qzlast"}));
  EXPECT_TRUE(ShownAre({"Import Complete."}));
}

// Escape released during a long import stops it; the words added so far stay, in the list
// and in the file.
TEST_F(UserDictionaryTest, EscapeStopsALongImportAndKeepsWhatWasAdded) {
  gChosenFile = dir_ + "\\long.txt";
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    std::string w = "qz";
    for (int n = i; n > 0 || w.size() == 2; n /= 26) w += char('a' + n % 26);
    text += w + "\r\n";
  }
  WriteBytes(gChosenFile, text);
  const size_t emptySize = FileBytes(user_).size();
  gWatched = user_;
  gStartSize = emptySize;
  std::vector<std::string> words;
  EXPECT_EQ(Edit({OpenPanel(), Do([](HWND d) {
                    gTarget = d;
                    CloseHandle(CreateThread(nullptr, 0, PressEscapeOnceWordsArrive, nullptr, 0, nullptr));
                  }),
                  Click(kImport), ReadList(&words), Click(IDOK)}),
            0);
  EXPECT_GT(words.size(), 0u);
  EXPECT_LT(words.size(), 20000u);
  std::vector<std::string> kept;
  EXPECT_EQ(Edit({ReadList(&kept), Click(IDOK)}), 0);
  std::sort(words.begin(), words.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, words);
}

// A word list named by the test's driver is imported into an empty dictionary and exported
// again, for the driver to compare.
TEST_F(UserDictionaryTest, AWordListImportedIsExportedAgain) {
  const char* input = std::getenv("TESSORY_IMPORT_WORDS");
  const char* output = std::getenv("TESSORY_EXPORT_WORDS");
  if (!input || !output) GTEST_SKIP() << "no word list named";
  const std::string in = input, out = output;
  EXPECT_EQ(Edit({OpenPanel(), Do([in](HWND) { gChosenFile = in; }), Click(kImport),
                  Do([out](HWND) { gChosenFile = out; }), Click(kExport), Click(IDOK)}),
            0);
  EXPECT_TRUE(ShownAre({"Import Complete.", "Export Complete."}));
  // The driver says which system the prefix reports: 2 (old-style file dialogs) or 1.
  if (const char* platform = std::getenv("TESSORY_EXPECT_PLATFORM")) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    EXPECT_EQ(version.dwPlatformId, DWORD(std::atoi(platform)));
  }
}

}  // namespace
