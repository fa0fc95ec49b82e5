// Pop-up menus shown for real: keys posted to the thread's queue drive the native pop-up
// the way a user would, and the choice comes back as (menu id << 16) | item.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_globals.h"
#include "command_fakes.h"
#include "menu_setup.h"
#include "popup_choice.h"
#include "popup_menus.h"
#include "shell_fakes.h"
#include "tb_resources.h"
#include "tb_startup.h"
#include "window_pictures.h"

namespace {

// Posted before the pop-up opens; its loop reads them in order.
void PostKeys(HWND window, const std::vector<WPARAM>& keys) {
  for (WPARAM key : keys) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
  }
}

std::string ScreenshotPath() {
  const char* build = std::getenv("TESSORY_SCREENSHOT_DIR");
  return std::string(build ? build : ".") + "\\popup_menu_open.bmp";
}

HWND gFrame = nullptr;

// While the pop-up is open: take the picture, then dismiss it.
void CALLBACK ShootAndEscape(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  SaveScreenPicture(ScreenshotPath());
  PostKeys(gFrame, {VK_ESCAPE, VK_ESCAPE});
}

bool gDialogSeen = false;

// Closes the font-menu dialog once it is up.
void CALLBACK CancelDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("#32770", nullptr);
  if (!dialog) return;
  KillTimer(nullptr, timer);
  gDialogSeen = true;
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

class PopUps : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
    HMENU bar = LoadMenuA(library, "ZTDB3APP");
    frame = CreateWindowExA(0, "STATIC", "pop-ups", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                            300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
      if (bar) DestroyMenu(bar);
      GTEST_SKIP() << "no display";
    }
    ASSERT_NE(frame, nullptr);
    SetMenu(frame, bar);
    gFrame = frame;
    FrameWindow = frame;
    ML_SetFrameWindow(frame);
    shellfakes::ResetCommandFakes();
    shellfakes::Reset();
    InitMenus();
    SetForegroundWindow(frame);
  }
  void TearDown() override {
    if (!frame) return;
    DisposeMenus();
    ML_SetFrameWindow(nullptr);
    FrameWindow = nullptr;
    DestroyWindow(frame);
    SetZTToolsResourceInstance(nullptr);
    if (library) FreeLibrary(library);
  }
  uint32_t Show(MenuHandle menu, uint16_t flags = 0) {
    return DoPopUpMenu(0, frame, flags, 1, 100, 100, menu);
  }
  HMODULE library = nullptr;
  HWND frame = nullptr;
};

TEST_F(PopUps, EscapeChoosesNothingEvenWithAStrayCommand) {
  PostMessageA(frame, WM_COMMAND, 0xFFFF, 0);
  PostKeys(frame, {VK_DOWN, VK_ESCAPE});
  EXPECT_EQ(Show(MenuTable[6]), 0u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_FALSE(PopUpMenuInProgress);
}

TEST_F(PopUps, StyleSubmenuOfTheFormatMenu) {
  // Font, Size, Style; into the submenu (Plain Text), down to Bold.
  PostKeys(frame, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
  EXPECT_EQ(Show(MenuTable[6]), (14u << 16) | 2u);
  PostKeys(frame, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
  EXPECT_EQ(Show(MenuTable[6], kPopUpCurrentItemAtPoint), (14u << 16) | 1u);
  // A menu of its own: Size, third item.
  PostKeys(frame, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(Show(MenuTable[13]), (13u << 16) | 3u);
  // The menus stay as they were.
  EXPECT_EQ(ML_GetMHandle(14), MenuTable[14]);
  EXPECT_EQ(ML_GetMHandle(6), MenuTable[6]);
}

TEST_F(PopUps, FontItemsComeBackAsFontCommands) {
  MenuHandle fonts = MenuTable[11];
  ASSERT_GT(CountMItems(fonts), 1);
  PostKeys(frame, {VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(Show(fonts), (11u << 16) | 2u);
}

// The Font menu as start-up makes it ends with "Configure/More &Fonts..." (0xB000 + 4095):
// chosen from the pop-up it opens the configuration dialog and yields nothing.
TEST_F(PopUps, TheFontMenusLastItemOpensTheConfiguration) {
  MenuHandle fonts = MenuTable[11];
  ASSERT_NE(fonts, nullptr);
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(fonts));
  ASSERT_NE(h, nullptr);
  const int last = GetMenuItemCount(h) - 1;
  EXPECT_EQ(GetMenuItemID(h, last), 0xBFFFu);
  char text[64] = "";
  GetMenuStringA(h, UINT(last), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Configure/More &Fonts...");
  gDialogSeen = false;
  SetTimer(nullptr, 0, 100, CancelDialog);
  PostKeys(frame, {VK_UP, VK_RETURN});  // up from no selection: the last item
  EXPECT_EQ(Show(fonts), 0u);
  EXPECT_TRUE(gDialogSeen);
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"PushHelpContext 62208", "PopHelpContext"}));
}

TEST_F(PopUps, FontConfigurationItemYieldsNothingAfterItsDialog) {
  gDialogSeen = false;
  SetTimer(nullptr, 0, 100, CancelDialog);
  EXPECT_EQ(PopUpChoice(PopUpMenuKind(11), 11, 0xB000 + 4095), 0u);
  EXPECT_TRUE(gDialogSeen);
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"PushHelpContext 62208", "PopHelpContext"}));
}

UINT gFirstCommand = 0;

// Notes the open pop-up's first command, then chooses its second item.
void CALLBACK NoteAndChooseSecond(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (!popup) return;
  KillTimer(nullptr, timer);
  auto shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  gFirstCommand = shown ? GetMenuItemID(shown, 0) : 0;
  PostKeys(gFrame, {VK_DOWN, VK_DOWN, VK_RETURN});
}

// Before Windows 4.0 a list menu (kind 0) goes to the toolbox's own pop-up, whose items
// carry the toolbox's commands and whose choice is the item. Later systems keep the native
// pop-up, whose command a kind-0 menu hands back as it is.
TEST_F(PopUps, BeforeWindows4AListMenuTakesTheToolboxsPopUp) {
  MenuHandle list = ML_NewMenu(254, reinterpret_cast<const unsigned char*>("\x01L"));
  for (const char* item : {"\x03One", "\x03Two", "\x05Three"})
    M_AppendMenu(list, reinterpret_cast<const unsigned char*>(item));
  const uint16_t version = WindowsVersion;
  struct Case {
    uint16_t version;
    UINT firstCommand;
    uint32_t chosen;
  } cases[] = {{0x30A, 0x8001, 2}, {0x400, 254 * 256 + 1, 254 * 256 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    WindowsVersion = c.version;
    gFirstCommand = 0;
    SetTimer(nullptr, 0, 100, NoteAndChooseSecond);
    EXPECT_EQ(Show(list), (254u << 16) | c.chosen);
    EXPECT_EQ(gFirstCommand, c.firstCommand);
    EXPECT_FALSE(PopUpMenuInProgress);
  }
  WindowsVersion = version;
  M_DisposeMenu(list);
}

TEST_F(PopUps, ScreenshotOfAnOpenPopUp) {
  SetTimer(nullptr, 0, 300, ShootAndEscape);
  PostKeys(frame, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT});
  EXPECT_EQ(Show(MenuTable[6]), 0u);
  FILE* shot = std::fopen(ScreenshotPath().c_str(), "rb");
  ASSERT_NE(shot, nullptr);
  std::fseek(shot, 0, SEEK_END);
  EXPECT_GT(std::ftell(shot), 1000);
  std::fclose(shot);
}

}  // namespace
