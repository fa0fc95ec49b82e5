// Under Wine: the WinHelp calls of the Help menu, F1 and context-help mode (recorded, as no
// help file can be built here), and the status bar's menu help with no STATBARTEXT shipped.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "help.h"
#include "help_ids.h"
#include "dialogs.h"
#include "document_tables.h"
#include "fake_ole_frame.h"
#include "menu_setup.h"
#include "tb_resources.h"

// The menus and the dialog manager as the help sees them here: no menus, no dialog up.
MenuHandle MenuTable[kLastTableMenu + 1] = {};
DialogPtr CurrentDialog = nullptr;
// The hook through which the dialog manager reads the help contexts.
HelpContextSource gInstalledSource = nullptr;
void SetWindowHelpContextSource(HelpContextSource source) { gInstalledSource = source; }
FileRecord* CurrentFile = nullptr;
// No dialog is up: the dialog manager knows no help context.
bool GetDialogHelpContext(int32_t* context) {
  *context = 0;
  return false;
}
// What the status text asks of other owners.
void GetCurrentFileTitle(unsigned char* title) {
  std::memcpy(title, "\x08" "Contacts", 9);
}

namespace {

struct Call {
  std::string file;
  uint32_t command;
  std::string key;
  uintptr_t data;
};
std::vector<Call> gCalls;

int32_t Record(void*, const char* file, uint32_t command, uintptr_t data) {
  const bool keyed = command == HELP_KEY || command == HELP_PARTIALKEY;
  gCalls.push_back({file, command, keyed ? reinterpret_cast<const char*>(data) : "", keyed ? 0 : data});
  return 1;
}

std::string Folder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  return path;
}

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryA((Folder() + "\\ZTRSRC.DLL").c_str());
    ASSERT_NE(library_, nullptr);
    ResourceInstance = library_;
    SetWinHelpCall(Record);
    InitHelp(LoadCursor(nullptr, IDC_HELP));
    gCalls.clear();
  }
  void TearDown() override {
    QuitHelp(nullptr);
    SetWinHelpCall(nullptr);
    ResourceInstance = nullptr;
    FreeLibrary(library_);
  }
  HMODULE library_ = nullptr;
};

TEST_F(Help, TheHelpMenuAsksWinHelpForTheFileBesideTheProgram) {
  const std::string file = Folder() + "\\ZTDB30.hlp";
  EXPECT_STREQ(HelpFilePath, file.c_str());
  for (int16_t item = 1; item <= 4; ++item) ShowHelpTopic(item);
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(gCalls[0].command, uint32_t(HELP_CONTENTS));
  EXPECT_EQ(gCalls[0].data, 0u);
  EXPECT_EQ(gCalls[1].command, uint32_t(HELP_PARTIALKEY));
  EXPECT_EQ(gCalls[1].key, "");
  EXPECT_EQ(gCalls[2].command, uint32_t(HELP_KEY));
  EXPECT_EQ(gCalls[2].key, "Keyboard shortcuts");
  for (const Call& c : gCalls) EXPECT_EQ(c.file, file);
  EXPECT_TRUE(HelpMode);  // item 4
  SetContextHelpMode(0);
}

// The dialog manager sees the top of the help-context stack, from start-up to shutdown.
TEST_F(Help, StartUpHandsTheContextStackToTheDialogManager) {
  ASSERT_EQ(gInstalledSource, &TopHelpContext);
  PushHelpContext(515);
  EXPECT_EQ(gInstalledSource(), 515);
  PopHelpContext();
  EXPECT_EQ(gInstalledSource(), 0);
  QuitHelp(nullptr);
  EXPECT_EQ(gInstalledSource, nullptr);
}

TEST_F(Help, ShiftF1TwiceEntersTheModeOnceAndEscapeLeavesIt) {
  EXPECT_TRUE(HandleHelpKey(VK_F1, 1, nullptr));
  EXPECT_FALSE(HandleHelpKey(VK_F1, 1, nullptr));  // already on: nothing changes
  EXPECT_TRUE(HelpMode);
  EXPECT_TRUE(HandleHelpKey(VK_ESCAPE, 0, nullptr));
  EXPECT_FALSE(HelpMode);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(HandleHelpKey(VK_F1, 0, nullptr));
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].command, uint32_t(HELP_CONTENTS));
  ShowHelpContext(nullptr, 0x50208);
  EXPECT_EQ(gCalls.back().command, uint32_t(HELP_CONTEXT));
  EXPECT_EQ(gCalls.back().data, 0x50208u);
  QuitHelp(nullptr);
  EXPECT_EQ(gCalls.back().command, uint32_t(HELP_QUIT));
}

// An object active in place in a field hears the help mode and the F1 state; without one
// nothing is passed on.
TEST_F(Help, AnObjectActiveInPlaceHearsTheHelpModeAndF1State) {
  FakeOleFrameCalls.clear();
  SetContextHelpMode(1);
  SetF1HelpState(1);
  SetContextHelpMode(0);
  SetF1HelpState(0);
  EXPECT_TRUE(FakeOleFrameCalls.empty());
  FileRecord window{};
  FakeInPlaceWindow = &window;
  SetContextHelpMode(1);
  SetContextHelpMode(1);  // unchanged: nothing to pass on
  SetF1HelpState(1);
  SetContextHelpMode(0);
  FakeInPlaceWindow = nullptr;
  EXPECT_EQ(FakeOleFrameCalls, (std::vector<std::string>{"ContextSensitiveHelp 1", "SetF1HelpState 1",
                                                         "ContextSensitiveHelp 0"}));
}

TEST_F(Help, IdsWithoutAStatusBarTextLeaveTheBarEmptyAndOwnTextsReadLeftToRight) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  HWND frame = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  if (frame == nullptr) GTEST_SKIP() << "no display";
  HWND bar = CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  ShowWindow(frame, SW_SHOWNA);
  StatusBarWindow = bar;
  char text[300] = {0};
  SetStatusText("Closes ^1^0");
  LRESULT got = SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Closes Contacts");
  EXPECT_EQ(HIWORD(got) & SBT_RTLREADING, 0);
  for (const uint32_t id : {0x304u, 0x50208u, 0xB000u}) {
    for (int16_t state = 1; state <= 3; ++state) {
      EXPECT_FALSE(LoadStatusBarText(id, state));
      SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, "") << id << " " << state;
      SetStatusText("x");
    }
  }
  SuppressStatusText(1);
  SetStatusText("hidden");
  SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "x");
  SuppressStatusText(0);
  StatusBarWindow = nullptr;
  DestroyWindow(frame);
}

// While the status area's colour and pattern palettes are up, the status bar says what each
// sets (menus 28 to 31, their item 0); a checked state falls back to the enabled texts.
TEST_F(Help, ThePalettesOfTheStatusAreaSayWhatTheySet) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  HWND frame = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  if (frame == nullptr) GTEST_SKIP() << "no display";
  HWND bar = CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  ShowWindow(frame, SW_SHOWNA);
  StatusBarWindow = bar;
  struct Case {
    int16_t menu;
    const char* text;
  } cases[] = {{28, "Sets the fill color of the selected objects"},
               {29, "Sets the fill pattern of the selected objects"},
               {30, "Sets the line color of the selected objects"},
               {31, "Sets the line pattern of the selected objects"}};
  char text[300] = {0};
  for (const Case& c : cases) {
    for (uint32_t flags : {0u, uint32_t(MF_CHECKED)}) {
      SetStatusText(nullptr);
      MenuSelectStatusText(nullptr, flags, int16_t(c.menu << 8), frame);
      SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, c.text) << c.menu << " " << flags;
    }
    EXPECT_EQ(MenuItemHelpId(nullptr, int16_t(c.menu << 8), 0, nullptr), uint32_t(c.menu * 256 + 1));
  }
  StatusBarWindow = nullptr;
  DestroyWindow(frame);
}

}  // namespace
