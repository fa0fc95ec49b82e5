// The menus in a real Windows menu bar: the frame's bar from the resource library with the
// program's menus inserted before its Window pop-up, every item's command id the
// dispatcher's number for its text; in Layout mode the program's own menus 23 to 26 in place
// of Mode, Select and Format, one of them opened with the keys and an item chosen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_dispatch.h"
#include "command_fakes.h"
#include "file_record.h"
#include "menu_setup.h"
#include "shell_fakes.h"
#include "tb_resources.h"
#include "tb_startup.h"
#include "tb_window_record.h"

namespace {

// One entry of a Windows menu as GetMenuItemID and GetMenuStringA report it, so that a whole
// pop-up can be compared with a written list.
struct ShownItem {
  int id;  // 0 a separator, -1 a pop-up
  std::string text;
};

// Reads by position, because separators and pop-ups have no command id of their own to look up. A
// null or invalid menu has a count of -1, so the loop does not run and the list comes back empty.
std::vector<ShownItem> Items(HMENU menu) {
  std::vector<ShownItem> out;
  char text[256];
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    // GetMenuItemID returns an unsigned 0xFFFFFFFF for an item that opens a pop-up; the cast turns
    // it into the -1 used in the expected lists.
    out.push_back({int(GetMenuItemID(menu, i)), text});
  }
  return out;
}

// The comparison and the printer below are found by GoogleTest when it compares vectors of items.
// Ids print in hexadecimal, so a wrong one can be read as menu and item; a pop-up's -1 shows as
// ffffffff.
bool operator==(const ShownItem& a, const ShownItem& b) { return a.id == b.id && a.text == b.text; }
std::ostream& operator<<(std::ostream& o, const ShownItem& i) {
  return o << "{" << std::hex << i.id << " \"" << i.text << "\"}";
}

// Gives each test a real frame window that carries the bar from the resource library, with the
// program's menus put into it. The library must stay loaded while the menus are in use, and the
// frame must exist before InitMenus runs, which fixes the order in SetUp and its reverse in
// TearDown.
class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
    HMENU bar = LoadMenuA(library, "ZTDB3APP");
    ASSERT_NE(bar, nullptr);
    // STATIC is a class Windows registers itself, so the frame needs no window class of its own.
    frame = CreateWindowExA(0, "STATIC", "menus", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    // Wine creates no window without a display; the run under Xvfb checks the bar.
    if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
      // A bar that is not yet attached to a window is not destroyed with one, so it is freed by
      // hand here. The skip then leaves SetUp, and the test body does not run.
      DestroyMenu(bar);
      GTEST_SKIP() << "no display";
    }
    // Reached with a null frame when TESSORY_REQUIRE_DISPLAY is set, so a run that must have a
    // display fails here instead of being skipped.
    ASSERT_NE(frame, nullptr);
    // From here on the window owns the bar, and DestroyWindow in TearDown destroys both.
    ASSERT_TRUE(SetMenu(frame, bar));
    ML_SetFrameWindow(frame);
    shellfakes::ResetCommandFakes();
    InitMenus();
  }
  void TearDown() override {
    if (!frame) return;
    // The menus go while the frame and its bar still exist. The library is freed last, after it
    // has been withdrawn as the resource instance.
    DisposeMenus();
    ML_SetFrameWindow(nullptr);
    if (frame) DestroyWindow(frame);
    SetZTToolsResourceInstance(nullptr);
    if (library) FreeLibrary(library);
  }
  HMODULE library = nullptr;
  HWND frame = nullptr;
};

TEST_F(MenuBar, ReadsInOrderWithDispatcherNumbers) {
  HMENU bar = GetMenu(frame);
  std::vector<std::string> titles;
  char text[64];
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    // The bar's entries are pop-ups without a command id, so their titles are read by position.
    GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
    titles.push_back(text);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Mode", "&Select", "Forma&t",
                                              "S&cript", "&Window", "&Help"}));
  // A command id is the menu number times 256 plus the item number: 0x207 is menu 2, item 7. It
  // stands first in the pop-up and still has number 7, so ids follow the program's own item
  // numbers and not the shown places.
  const std::vector<ShownItem> file = {
      {0x207, "C&hange Password..."}, {0, ""}, {0x20A, "Print &Setup..."},
      {0x20B, "&Print...\tCtrl+P"},   {0, ""}, {-1, "I&mport/Export"},
      {0x20E, "Save a Cop&y As..."},  {0, ""}, {0x211, "E&xit\tAlt+F4"}};
  // Separators use up item numbers too: Undo is item 1 and Cut is item 3, with the separator
  // between them as item 2.
  const std::vector<ShownItem> edit = {{0x301, "&Undo\tCtrl+Z"},
                                       {0, ""},
                                       {0x303, "Cu&t\tCtrl+X"},
                                       {0x304, "&Copy\tCtrl+C"},
                                       {0x305, "&Paste\tCtrl+V"},
                                       {0x306, "Paste &As..."},
                                       {0x307, "Cl&ear\tDel"},
                                       {0, ""},
                                       {0x30A, "&Select All\tCtrl+A"},
                                       {0, ""},
                                       {-1, "Paste Spec&ial"},
                                       {-1, "&Objects"},
                                       {-1, "Spelli&ng"},
                                       {0, ""},
                                       {0x310, "Pre&ferences..."}};
  // Number 0x403 is absent, and the items after it keep theirs: Preview is shown third but is item
  // 4. The state test below depends on this difference.
  const std::vector<ShownItem> mode = {{0x401, "&Browse\tCtrl+B"},
                                       {0x402, "&Find\tCtrl+F"},
                                       {0x404, "&Preview\tCtrl+U"},
                                       {0, ""},
                                       {0x406, "&New Record\tCtrl+N"},
                                       {0x407, "D&uplicate Record\tCtrl+D"},
                                       {0x408, "&Delete Record\tCtrl+E"},
                                       {0x409, "Delete &All "},
                                       {0, ""},
                                       {0x40B, "&Sort...\tCtrl+S"},
                                       {0x40C, "R&eplace..."},
                                       {0x40D, "Reloo&kup"},
                                       {0, ""},
                                       {0x40F, "&Revert Record"}};
  EXPECT_EQ(Items(GetSubMenu(bar, 0)), file);
  EXPECT_EQ(Items(GetSubMenu(bar, 1)), edit);
  EXPECT_EQ(Items(GetSubMenu(bar, 2)), mode);
  // Submenus open the menus their marks name, with their own numbers.
  const std::vector<ShownItem> spelling = {{0xC01, "Check &Selection..."},
                                           {0xC02, "Check &Record..."},
                                           {0xC03, "Check &All..."},
                                           {0, ""},
                                           {0xC05, "Correct &Word..."},
                                           {0xC06, "Spelling &Options..."},
                                           {0, ""},
                                           {0xC08, "Select &Dictionaries..."},
                                           {0xC09, "Edit &User Dictionary..."}};
  // Positions count from 0, so 12 is Spelling, the thirteenth entry of Edit. Its pop-up has ids
  // from 0xC01, which is menu 12.
  EXPECT_EQ(Items(GetSubMenu(GetSubMenu(bar, 1), 12)), spelling);
  HMENU importExport = GetSubMenu(GetSubMenu(bar, 0), 5);
  ASSERT_NE(importExport, nullptr);
  // Import/Export opens menu 20, whose first item is 20 * 256 + 1 = 0x1401.
  EXPECT_EQ(GetMenuItemID(importExport, 0), 0x1401u);
  // The Window pop-up keeps its own items.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 6), 0), 0x801u);
}

// Copies the texts, so a list taken before a swap can still be compared after the bar has changed.
std::vector<std::string> Titles(HMENU bar) {
  std::vector<std::string> titles;
  char text[64];
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
    titles.push_back(text);
  }
  return titles;
}

TEST_F(MenuBar, LayoutModeShowsItsOwnMenusAndGivesThemBack) {
  HMENU bar = GetMenu(frame);
  // Taken before the swap, so that the end of the test can ask for exactly the same bar again.
  const std::vector<std::string> normal = Titles(bar);
  ASSERT_TRUE(SwapModeMenus(kLayoutMode));
  // Nine titles in place of eight: Show and Arrange stand where Select was, so Format, Script,
  // Window and Help each move one place to the right.
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"&File", "&Edit", "&Mode", "S&how", "&Arrange",
                                                   "Forma&t", "S&cript", "&Window", "&Help"}));
  // Menu 23 is 0x17, so its ids run from 0x1701. Layouts is expected with the plain id 0x170F and
  // not -1, as no submenu is attached to it in this test.
  const std::vector<ShownItem> mode = {
      {0x1701, "&Browse"},           {0x1702, "&Find"},
      {0x1703, "&Layout"},           {0x1704, "&Preview"},
      {0, ""},                       {0x1706, "&New Layout..."},
      {0x1707, "D&uplicate Layout"}, {0x1708, "&Delete Layout..."},
      {0, ""},                       {0x170A, "Layout &Setup..."},
      {0x170B, "Pa&rt Setup..."},    {0, ""},
      {0x170D, "Set Layout &Order..."}, {0x170E, "Set &Tab Order..."},
      {0x170F, "La&youts"}};
  // Units is item 7 but opens a pop-up, so it reads as -1, and the item after it goes on with
  // 0x1808.
  const std::vector<ShownItem> show = {
      {0x1801, "&Size"},          {0x1802, "Page &Margins"},     {0x1803, "Te&xt Ruler"},
      {0x1804, "&Graphic Rulers"}, {0x1805, "Ruler &Lines"},      {0x1806, "&T-Squares"},
      {-1, "&Units"},             {0x1808, "&Buttons"},          {0x1809, "Sample &Data"},
      {0x180A, "T&ext Boundaries"}, {0x180B, "&Field Boundaries"}, {0x180C, "Sl&iding Objects"},
      {0x180D, "&Non-Printing Objects"}};
  const std::vector<ShownItem> arrange = {
      {0x1901, "&Group"},          {0x1902, "&Ungroup"},       {0x1903, "&Lock"},
      {0x1904, "Unloc&k"},         {0x1905, "&Bring to Front"}, {0x1906, "Bring &Forward"},
      {0x1907, "&Send to Back"},   {0x1908, "Send Back&ward"}, {0, ""},
      {0x190A, "&Align"},          {0x190B, "Set Alig&nment..."}, {0, ""},
      {0x190D, "Align to Gr&id"}};
  // The six pop-ups and the separator take items 1 to 7, so the first plain command is item 8,
  // 0x1A08.
  const std::vector<ShownItem> format = {
      {-1, "&Font"},  {-1, "&Size"}, {-1, "St&yle"}, {-1, "&Align Text"}, {-1, "&Line Spacing"},
      {-1, "Text &Color"}, {0, ""}, {0x1A08, "&Text..."}, {0x1A09, "&Number..."},
      {0x1A0A, "&Date..."}, {0x1A0B, "T&ime..."}, {0x1A0C, "&Graphic..."}, {0x1A0D, "&Portal..."},
      {0x1A0E, "Sli&ding/Printing..."}, {0, ""}, {0x1A10, "Field &Format..."},
      {0x1A11, "Field &Borders..."}, {0, ""}, {0x1A13, "B&utton..."}};
  EXPECT_EQ(Items(GetSubMenu(bar, 2)), mode);
  EXPECT_EQ(Items(GetSubMenu(bar, 3)), show);
  EXPECT_EQ(Items(GetSubMenu(bar, 4)), arrange);
  EXPECT_EQ(Items(GetSubMenu(bar, 5)), format);
  // The units open menu 27; the text submenus are the Format menu's own.
  HMENU units = GetSubMenu(GetSubMenu(bar, 3), 6);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(GetMenuItemID(units, 0), 0x1B01u);
  // Comparing handles shows that the Size entry opens the very pop-up that belongs to
  // MenuTable[13], not a second one with equal items.
  EXPECT_EQ(GetSubMenu(GetSubMenu(bar, 5), 1), static_cast<HMENU>(ML_GetMenuWindowsHandle(MenuTable[13])));
  // A second swap to the same mode changes nothing; leaving gives the bar back.
  EXPECT_FALSE(SwapModeMenus(kLayoutMode));
  // Unlike the repeated swap above, this one changes the mode and must return true.
  ASSERT_TRUE(SwapModeMenus(kBrowseMode));
  EXPECT_EQ(Titles(bar), normal);
  EXPECT_EQ(MenuBarMode, 4);
}

// The window the chosen command reaches: the frame's procedure hands it to the dispatcher.
WNDPROC gFrameProc = nullptr;
// The menu ids the frame procedure has received. The message loop in the test below ends as soon
// as there is one.
std::vector<unsigned> gCommands;

// A command from a menu has 0 in the high word of wParam. Ids below 0x100 have no menu number in
// their high byte, so they go on to the old procedure with all other messages.
LRESULT CALLBACK CommandFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && LOWORD(wParam) >= 0x100) {
    gCommands.push_back(LOWORD(wParam));
    HandleCommandId(LOWORD(wParam));
    return 0;
  }
  return CallWindowProcA(gFrameProc, hwnd, message, wParam, lParam);
}

// Waits for the open pop-up menu and presses B in it; Escape when it never opens.
DWORD WINAPI PressInOpenMenu(void*) {
  // Up to 300 looks with 10 ms between them, about three seconds. #32768 is the window class
  // Windows uses for open menus.
  for (int round = 0; round < 300; ++round) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
      // The last argument is built as a keyboard message has it: repeat count 1 and scan code 0x30
      // for B. The key-up adds the two top bits, for a key that was down and is being released.
      PostMessageA(popup, WM_KEYDOWN, 'B', 0x00300001);
      PostMessageA(popup, WM_KEYUP, 'B', 0xC0300001);
      return 0;
    }
    Sleep(10);
  }
  // No pop-up was seen, so nothing has been posted. The test then finds gCommands empty and fails
  // there.
  return 1;
}

TEST_F(MenuBar, AnArrangeItemChosenWithTheKeysReachesLayoutModesHandler) {
  // The file hangs on a document window through refCon, and that window is made the front one, so
  // the command has a file in Layout mode to act on.
  FileRecord file{};
  file.mode = kLayoutMode;
  WindowRecord window{};
  window.kind = kWindowKindDocument;
  window.refCon = reinterpret_cast<intptr_t>(&file);
  shellfakes::FrontWindow = &window;
  ASSERT_TRUE(SwapModeMenus(kLayoutMode));
  // Windows sends no command for a disabled item, so all items of the table's menus are enabled.
  // Item 0 stands for the menu as a whole, which is why the count starts there.
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id)
    if (MenuHandle m = MenuTable[id])
      for (int16_t item = 0; item <= CountMItems(m); ++item) EnableItem(m, item);
  // Keeps the old procedure, which CommandFrame needs for the messages it does not take itself.
  gFrameProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CommandFrame)));
  ShowWindow(frame, SW_SHOW);
  SetForegroundWindow(frame);
  gCommands.clear();
  shellfakes::Reset();
  // Alt+A opens Arrange; once its pop-up is up, B (Bring to Front's mnemonic) is pressed in
  // it from a second thread, since the menu's loop keeps this one.
  HANDLE presser = CreateThread(nullptr, 0, PressInOpenMenu, nullptr, 0, nullptr);
  ASSERT_NE(presser, nullptr);
  // This is the message Alt+A produces. It is posted after the presser thread has started, because
  // dispatching it enters the menu's own loop and does not return until the menu closes.
  PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 'a');
  MSG msg;
  // Ends with the first command received, or after 300 rounds, so a menu that never opens cannot
  // hang the test.
  for (int round = 0; round < 300 && gCommands.empty(); ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  // Five seconds is longer than the presser's own three, so the thread has normally ended before
  // its handle is closed.
  WaitForSingleObject(presser, 5000);
  CloseHandle(presser);
  SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gFrameProc));
  EXPECT_EQ(gCommands, (std::vector<unsigned>{0x1905}));
  // Looks for the one call among all that were recorded, since the dispatcher may log others. Id
  // 0x1905 splits into menu 25 and item 5, the two numbers in the text.
  bool reached = false;
  for (const std::string& call : shellfakes::Calls())
    reached = reached || call == "LayoutMenuCommand file 25 5";
  EXPECT_TRUE(reached) << "Bring to Front did not reach the handler";
  // The window and file are locals of this test, so the global pointer must not outlive them.
  shellfakes::FrontWindow = nullptr;
  SwapModeMenus(kBrowseMode);
}

TEST_F(MenuBar, StatesChangeInPlaceAndSubmenusSurvive) {
  HMENU bar = GetMenu(frame);
  HMENU edit = GetSubMenu(bar, 1);
  HMENU spelling = GetSubMenu(edit, 12);
  ASSERT_NE(spelling, nullptr);
  // Item numbers and shown positions differ here: item 14 of the program's menu is position 12 in
  // Windows, counted from 0.
  DisableItem(MenuTable[3], 14);  // Spelling, the thirteenth shown item
  EXPECT_TRUE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_GRAYED);
  EnableItem(MenuTable[3], 14);
  EXPECT_FALSE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_GRAYED);
  // Its mark names the submenu; it is no check mark.
  EXPECT_FALSE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_CHECKED);
  // Item 4 is at position 2, because item 3 is not shown.
  CheckItem(MenuTable[4], 4, 1);  // Preview, the third shown item
  EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 2), 2, MF_BYPOSITION) & MF_CHECKED);
  // Changing the items rebuilds the pop-up without destroying the submenu.
  M_AppendMenu(MenuTable[3], reinterpret_cast<const unsigned char*>("\x05"
                                                                    "Extra"));
  // Destroying a Windows menu also destroys the submenus attached to it, so a rebuild has to
  // detach them first. The same handle at the same place shows that it was kept and attached
  // again.
  EXPECT_TRUE(IsMenu(spelling));
  EXPECT_EQ(GetSubMenu(edit, 12), spelling);
  // The added item is the last one, so the count is its number.
  DelMenuItem(MenuTable[3], CountMItems(MenuTable[3]));
  // The shortcut suffixes on request.
  ML_ToggleMacAccels(1);
  char text[64];
  GetMenuStringA(GetSubMenu(bar, 0), 8, text, sizeof text, MF_BYPOSITION);
  // The Mac shortcut is added after the Windows one, behind the same tab.
  EXPECT_STREQ(text, "E&xit\tAlt+F4 or Ctrl+Q");
  ML_ToggleMacAccels(0);
}

}  // namespace
