// Under Wine, in-process: the Save a Copy As dialog on the library's template 5037 with its
// hook. The kind pop-up shows the three kinds with the caller's selected; switching to the
// clone and back changes the suggested name, a typed name stays, and the kind chosen last is
// the one the command takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_paths.h"
#include "file_record.h"
#include "save_copy.h"
#include "tb_resources.h"

namespace {

constexpr int kKindPopUp = 1138, kNameField = 1152;

struct Seen {
  bool found = false;
  std::vector<std::string> kinds;
  int selected = -2;
  std::vector<std::string> names;  // the name field after each step
  std::string title;
};
Seen gSeen;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string NameField(HWND d) {
  char text[MAX_PATH] = "";
  GetDlgItemTextA(d, kNameField, text, sizeof text);
  return text;
}

// The kind chosen as the user does it: the selection, then the pop-up's notice.
void ChooseKind(HWND d, int kind) {
  HWND popUp = GetDlgItem(d, kKindPopUp);
  SendMessageA(popUp, CB_SETCURSEL, WPARAM(kind), 0);
  SendMessageA(d, WM_COMMAND, MAKEWPARAM(kKindPopUp, CBN_SELCHANGE), LPARAM(popUp));
}

BOOL CALLBACK FindFileDialog(HWND w, LPARAM out) {
  if (IsWindowVisible(w) && GetDlgItem(w, kKindPopUp) != nullptr) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, LPARAM(&d));
  if (d == nullptr) return;  // not up yet
  KillTimer(nullptr, timer);
  gSeen.found = true;
  char text[256] = "";
  GetWindowTextA(d, text, sizeof text);
  gSeen.title = text;
  HWND popUp = GetDlgItem(d, kKindPopUp);
  const int count = int(SendMessageA(popUp, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    SendMessageA(popUp, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    gSeen.kinds.push_back(text);
  }
  gSeen.selected = int(SendMessageA(popUp, CB_GETCURSEL, 0, 0));
  gSeen.names.push_back(NameField(d));
  ChooseKind(d, 2);  // to the clone
  gSeen.names.push_back(NameField(d));
  ChooseKind(d, 0);  // back to a plain copy
  gSeen.names.push_back(NameField(d));
  SetDlgItemTextA(d, kNameField, "Mine.KPL");  // the user's own name
  ChooseKind(d, 2);
  gSeen.names.push_back(NameField(d));
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(d, IDOK)));
}

class SaveCopyDialog : public ::testing::Test {
 protected:
  // The dialog's template and texts come from the built resource library.
  static void SetUpTestSuite() {
    library_ = LoadLibraryA("ZTRSRC.dll");
    SetZTToolsResourceInstance(library_);
  }
  static void TearDownTestSuite() {
    SetZTToolsResourceInstance(nullptr);
    if (library_) FreeLibrary(library_);
    library_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (!std::getenv("DISPLAY") && !std::getenv("TESSORY_REQUIRE_DISPLAY")) GTEST_SKIP() << "no display";
    gSeen = Seen{};
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    path = std::string(folder) + "\\Data.KPL";
    DeleteFileA((std::string(folder) + "\\Mine.KPL").c_str());
    PathToFileSpec(path.c_str(), file.spec);
  }
  static inline HMODULE library_ = nullptr;
  FileRecord file{};
  std::string path;
};

TEST_F(SaveCopyDialog, TheKindPopUpFollowsTheChoiceAndTheSuggestedNameFollowsTheKind) {
  FileSpec fileSpec = file.spec;
  int16_t kind = 1;
  SetTimer(nullptr, 0, 50, Drive);
  const Boolean chosen = SaveACopyAs(&file, &fileSpec, &kind, false, true);
  ASSERT_TRUE(gSeen.found) << "the dialog with the kind pop-up never came up";
  EXPECT_EQ(gSeen.title, "Create Copy");
  EXPECT_EQ(gSeen.kinds, (std::vector<std::string>{"copy of current file",
                                                   "compressed copy (smaller)",
                                                   "clone (no records)"}));
  EXPECT_EQ(gSeen.selected, 1);  // the caller's kind
  ASSERT_EQ(gSeen.names.size(), 4u);
  EXPECT_EQ(Lower(gSeen.names[0]), "data copy.kpl");
  EXPECT_EQ(gSeen.names[1], "data clone.kpl");  // put there by the hook, in lower case
  EXPECT_EQ(gSeen.names[2], "data copy.kpl");
  EXPECT_EQ(gSeen.names[3], "Mine.KPL");  // a typed name is never replaced
  EXPECT_TRUE(chosen);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(CopyKindChoice, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fileSpec.name + 1), fileSpec.name[0]), "Mine.KPL");
}

}  // namespace
