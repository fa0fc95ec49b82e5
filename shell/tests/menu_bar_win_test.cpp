// The menus in a real Windows menu bar: the frame's bar from the resource library with the
// program's menus inserted before its Window pop-up, every item's command id the
// dispatcher's number for its text.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_fakes.h"
#include "menu_setup.h"
#include "shell_fakes.h"
#include "tb_resources.h"
#include "tb_startup.h"

namespace {

struct ShownItem {
  int id;  // 0 a separator, -1 a pop-up
  std::string text;
};

std::vector<ShownItem> Items(HMENU menu) {
  std::vector<ShownItem> out;
  char text[256];
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    out.push_back({int(GetMenuItemID(menu, i)), text});
  }
  return out;
}

bool operator==(const ShownItem& a, const ShownItem& b) { return a.id == b.id && a.text == b.text; }
std::ostream& operator<<(std::ostream& o, const ShownItem& i) {
  return o << "{" << std::hex << i.id << " \"" << i.text << "\"}";
}

class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
    HMENU bar = LoadMenuA(library, "ZTDB3APP");
    ASSERT_NE(bar, nullptr);
    frame = CreateWindowExA(0, "STATIC", "menus", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    // Wine creates no window without a display; the run under Xvfb checks the bar.
    if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
      DestroyMenu(bar);
      GTEST_SKIP() << "no display";
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(SetMenu(frame, bar));
    ML_SetFrameWindow(frame);
    shellfakes::ResetCommandFakes();
    InitMenus();
  }
  void TearDown() override {
    if (!frame) return;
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
    GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
    titles.push_back(text);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Mode", "&Select", "Forma&t",
                                              "S&cript", "&Window", "&Help"}));
  const std::vector<ShownItem> file = {
      {0x207, "C&hange Password..."}, {0, ""}, {0x20A, "Print &Setup..."},
      {0x20B, "&Print...\tCtrl+P"},   {0, ""}, {-1, "I&mport/Export"},
      {0x20E, "Save a Cop&y As..."},  {0, ""}, {0x211, "E&xit\tAlt+F4"}};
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
  EXPECT_EQ(Items(GetSubMenu(GetSubMenu(bar, 1), 12)), spelling);
  HMENU importExport = GetSubMenu(GetSubMenu(bar, 0), 5);
  ASSERT_NE(importExport, nullptr);
  EXPECT_EQ(GetMenuItemID(importExport, 0), 0x1401u);
  // The Window pop-up keeps its own items.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 6), 0), 0x801u);
}

TEST_F(MenuBar, StatesChangeInPlaceAndSubmenusSurvive) {
  HMENU bar = GetMenu(frame);
  HMENU edit = GetSubMenu(bar, 1);
  HMENU spelling = GetSubMenu(edit, 12);
  ASSERT_NE(spelling, nullptr);
  DisableItem(MenuTable[3], 14);  // Spelling, the thirteenth shown item
  EXPECT_TRUE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_GRAYED);
  EnableItem(MenuTable[3], 14);
  EXPECT_FALSE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_GRAYED);
  // Its mark names the submenu; it is no check mark.
  EXPECT_FALSE(GetMenuState(edit, 12, MF_BYPOSITION) & MF_CHECKED);
  CheckItem(MenuTable[4], 4, 1);  // Preview, the third shown item
  EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 2), 2, MF_BYPOSITION) & MF_CHECKED);
  // Changing the items rebuilds the pop-up without destroying the submenu.
  M_AppendMenu(MenuTable[3], reinterpret_cast<const unsigned char*>("\x05"
                                                                    "Extra"));
  EXPECT_TRUE(IsMenu(spelling));
  EXPECT_EQ(GetSubMenu(edit, 12), spelling);
  DelMenuItem(MenuTable[3], CountMItems(MenuTable[3]));
  // The shortcut suffixes on request.
  ML_ToggleMacAccels(1);
  char text[64];
  GetMenuStringA(GetSubMenu(bar, 0), 8, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "E&xit\tAlt+F4 or Ctrl+Q");
  ML_ToggleMacAccels(0);
}

}  // namespace
