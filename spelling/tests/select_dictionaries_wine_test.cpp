// Under Wine, on a display: the Select Dictionaries dialog (the old style of Wine's NT
// versions) driven step by step through the entry the host binds.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "front_end_fixture.h"

namespace {

using namespace front_end_test;

// Control identifiers in the dialog: the first two are pressed as buttons, the third shows the
// path of the current dictionary.
constexpr int kNone = 1024, kNew = 1025, kCurrent = 1092;

// A control of the dialog or of its child (the explorer style puts ours in a child dialog).
HWND Control(HWND dialog, int item) {
  // GetDlgItem sees direct children only, so the dialog itself is tried first and then each child
  // dialog in turn. The result is null when none of them has the control.
  if (HWND own = GetDlgItem(dialog, item)) return own;
  for (HWND child = FindWindowExA(dialog, nullptr, "#32770", nullptr); child;
       child = FindWindowExA(dialog, child, "#32770", nullptr))
    if (HWND found = GetDlgItem(child, item)) return found;
  return nullptr;
}
// Click sends its command to the top dialog; this sends it to the control's own parent, which may
// be the child dialog. If the control is missing, the assertion leaves only the inner function:
// the failure is recorded and the step still counts as done.
Step Press(int item) {
  return Do([item](HWND d) {
    HWND control = Control(d, item);
    ASSERT_NE(control, nullptr) << item;
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(control));
  });
}
// The file name: edt1 in the old style, cmb13 in the explorer style.
Step Name(const std::string& path) {
  // The choice is made when the step runs, since only then does the dialog exist to show which
  // style it has.
  return Do([path](HWND d) { SetWindowTextA(Control(d, GetDlgItem(d, 1152) ? 1152 : 1148), path.c_str()); });
}
std::string Current(HWND d) {
  char text[512] = {};
  GetWindowTextA(Control(d, kCurrent), text, sizeof text);
  return text;
}
const char kTitle[] = "Select Dictionaries";

// The file dialog has the same window class as a message box, so the hook tells it apart by title.
// Without this it could be recorded and answered as one.
bool OwnDialog(HWND dialog) {
  char title[64] = {};
  GetWindowTextA(dialog, title, sizeof title);
  return std::strcmp(title, kTitle) == 0;
}

// A shortcut made with the system's shell link object.
bool MakeShortcut(const std::string& link, const std::string& target) {
  CoInitialize(nullptr);
  IShellLinkA* shell = nullptr;
  bool ok = false;
  static const CLSID kShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  static const IID kShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  static const IID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  if (SUCCEEDED(CoCreateInstance(kShellLink, nullptr, CLSCTX_INPROC_SERVER, kShellLinkA,
                                 reinterpret_cast<void**>(&shell)))) {
    shell->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t wide[MAX_PATH];
      // IPersistFile takes a wide path. The length of -1 converts the terminating NUL as well.
      MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
      ok = SUCCEEDED(file->Save(wide, TRUE));
      file->Release();
    }
    // Both interfaces are released before CoUninitialize, which must come after the last use of a
    // COM object on this thread.
    shell->Release();
  }
  CoUninitialize();
  return ok;
}

// The driver may say which system the prefix reports: 2 (the old-style dialog) or 1 (explorer).
TEST(SelectDictionariesSystem, IsTheOneTheDriverSet) {
  const char* platform = std::getenv("TESSORY_EXPECT_PLATFORM");
  if (!platform) GTEST_SKIP() << "no system named";
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  EXPECT_EQ(version.dwPlatformId, DWORD(std::atoi(platform)));
}

// Every test gets its own folder and freshly loaded library, and Select runs the modal dialog
// while a timer plays the user's steps. The two path buffers are passed in as the current choice
// and read afterwards for the new one.
class SelectDictionariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body, but TearDown still runs, which is why it must cope
    // with a null hook and an empty fe_.
    if (!CanShowWindows()) GTEST_SKIP() << "no display";
    gShown.clear();
    gAnswerNo = false;
    gOnDialog = OwnDialog;
    gHook = SetWindowsHookExA(WH_CBT, CatchMessageBoxes, nullptr, GetCurrentThreadId());
    dir_ = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyInto("HVLNGENU.dll", dir_);
    CopyInto("hvspell.dll", dir_);
    CopyInto("usenglsh.msp", dir_);
    std::strcpy(main_, (dir_ + "\\usenglsh.msp").c_str());
    fe_ = std::make_unique<FrontEnd>(dir_);
    ASSERT_EQ(fe_->Init(), 1);
  }
  void TearDown() override {
    // The library is released while the hook is still installed, so a message box raised during
    // the unload would still be answered.
    fe_.reset();
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gOnDialog = nullptr;
    gAnswerNo = false;
  }
  int Select(std::vector<Step> steps) {
    // The timer must be started first, because the call below returns only when the dialog has
    // closed. Its ticks arrive through the dialog's own message loop.
    const UINT_PTR timer = DriveDialog(kTitle, std::move(steps));
    int16_t first = 0, second = 0;
    const int result = fe_->Call<int(__stdcall*)(char*, char*, int16_t*, int16_t*, int, int)>(
        "SP_InstallDictionariesFull")(main_, user_, &first, &second, 0, 0);
    // RunStep stops the timer only if it finds the dialog still open after the last step. When the
    // last step closes the dialog, the timer has to be stopped here.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Driven()) << "the dialog ended before its steps";
    return result;
  }
  std::string dir_;
  char main_[256] = {}, user_[256] = {};
  std::unique_ptr<FrontEnd> fe_;
};

TEST_F(SelectDictionariesTest, TheCurrentMainDictionaryOrAnotherFileIsRefused) {
  WriteBytes(dir_ + "\\notes.msp", "not a dictionary");
  std::string shown;
  // Each refusal leaves the dialog open, so the steps go on to the next name and finally cancel.
  // Capturing shown by reference works because Select does not return before the steps are over.
  EXPECT_EQ(Select({Do([&](HWND d) { shown = Current(d); }), Name(main_), Click(IDOK),
                    Name(dir_ + "\\notes.msp"), Click(IDOK), Click(IDCANCEL)}),
            0);
  EXPECT_EQ(shown, main_);
  EXPECT_TRUE(ShownAre({"Dictionary is already installed.", "Invalid Dictionary"}));
  EXPECT_STREQ(main_, (dir_ + "\\usenglsh.msp").c_str());
}

TEST_F(SelectDictionariesTest, AShortcutSelectsItsTarget) {
  const std::string current = dir_ + "\\current.usp", target = dir_ + "\\other.usp";
  // The shortcut stays beside the test for lnkinfo to read afterwards.
  const std::string link = BinFolder() + "\\select_dictionaries_shortcut.lnk";
  WriteBytes(current, kEmptyUserDictionary);
  WriteBytes(target, kEmptyUserDictionary);
  ASSERT_TRUE(MakeShortcut(link, target));
  std::strcpy(user_, current.c_str());
  // The path that comes back is the shortcut's target, not the .lnk file that was named.
  EXPECT_EQ(Select({Name(link), Click(IDOK)}), 0);
  EXPECT_STREQ(user_, target.c_str());
  EXPECT_TRUE(ShownAre({}));
  std::ofstream(BinFolder() + "\\select_dictionaries_shortcut.txt") << target;
}

// The callers' buffers hold 255 characters and the NUL: a path one longer is refused (the
// file dialog itself takes up to 259), one that fits is taken.
TEST_F(SelectDictionariesTest, APathTooLongForTheCallersBuffersIsRefused) {
  const std::string current = dir_ + "\\current.usp";
  WriteBytes(current, kEmptyUserDictionary);
  std::strcpy(user_, current.c_str());
  auto dictionaryAt = [&](size_t length, char padding) {
    const std::string folder = dir_ + "\\" + std::string(length - dir_.size() - 1 - 6, padding);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\u.usp";
    WriteBytes(path, kEmptyUserDictionary);
    EXPECT_EQ(path.size(), length);
    return path;
  };
  const std::string tooLong = dictionaryAt(256, 'a'), longest = dictionaryAt(255, 'b');
  // Reading the longer file back proves that it exists, so its refusal below comes from the length
  // and not from a missing file.
  ASSERT_EQ(FileBytes(tooLong), kEmptyUserDictionary);
  EXPECT_EQ(Select({Name(tooLong), Click(IDOK), Name(longest), Click(IDOK)}), 0);
  EXPECT_TRUE(ShownAre({"Invalid Dictionary"}));
  EXPECT_STREQ(user_, longest.c_str());
}

TEST_F(SelectDictionariesTest, NewAsksBeforeReplacingAndNoneEmptiesTheUserPath) {
  // The extra bytes make this file differ from a new empty dictionary, so an overwrite would show.
  const std::string old = dir_ + "\\old.usp", words = kEmptyUserDictionary + "kept";
  WriteBytes(old, words);
  std::strcpy(user_, (dir_ + "\\current.usp").c_str());
  WriteBytes(user_, kEmptyUserDictionary);
  gAnswerNo = true;
  // Answering No returns to the open dialog, which then needs the Cancel step to close.
  EXPECT_EQ(Select({Name(old), Press(kNew), Click(IDCANCEL)}), 0);
  EXPECT_EQ(FileBytes(old), words);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_NE(gShown[0].find("This file already exists."), std::string::npos);
  gAnswerNo = false;

  // A new name: an empty user dictionary made and chosen.
  EXPECT_EQ(Select({Name(dir_ + "\\fresh"), Press(kNew)}), 0);
  // The name was typed without an extension, and .usp was added. No OK step is needed: New closes
  // the dialog itself.
  EXPECT_STREQ(user_, (dir_ + "\\fresh.usp").c_str());
  EXPECT_EQ(FileBytes(dir_ + "\\fresh.usp").substr(0, 8), "HVUSP1\r\n");

  // None is told apart by its result: 1, where the other selections and Cancel give 0.
  EXPECT_EQ(Select({Press(kNone)}), 1);
  EXPECT_STREQ(user_, "");
}

}  // namespace
