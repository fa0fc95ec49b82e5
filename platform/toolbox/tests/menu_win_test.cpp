// The Windows popup menu kept in step with the menu data.
#include <gtest/gtest.h>
#include <windows.h>

#include "tb_test_resources.h"
#include "tb_test_util.h"

namespace {

int CALLBACK TakeFirst(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM out) {
  *reinterpret_cast<BYTE*>(out) = font->lfPitchAndFamily;
  return 0;
}

// What the system reports of a face (0 when it has none of that name).
BYTE SystemPitchAndFamily(const char* face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  BYTE out = 0;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &wanted, TakeFirst, reinterpret_cast<LPARAM>(&out), 0);
  ReleaseDC(nullptr, dc);
  return out;
}

TEST(WindowsMenus, PopupFollowsTheData) {
  MenuHandle m = ML_NewMenu(12, P("Edit"));
  M_AppendMenu(m, P("Cut"));
  M_AppendMenu(m, P("-"));
  M_AppendMenu(m, P("Caf\x8E"));
  DisableItem(m, 1);
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetMenuItemCount(h), 3);
  EXPECT_EQ(GetMenuItemID(h, 0), 12u * 256u + 1u);
  EXPECT_EQ(GetMenuItemID(h, 2), 12u * 256u + 3u);
  EXPECT_TRUE(GetMenuState(h, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(h, 1, MF_BYPOSITION) & MF_SEPARATOR);
  char text[32] = "";
  GetMenuStringA(h, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Caf\xE9");  // shown in the Windows set
  DelMenuItem(m, 2);
  EXPECT_EQ(GetMenuItemCount(h), 2);
  EXPECT_EQ(GetMenuItemID(h, 1), 12u * 256u + 2u);
  M_DisposeMenu(m);
}

// The default item shows on the popup at its shown place (absent items take none).
TEST(WindowsMenus, DefaultItemOnThePopup) {
  MenuHandle m = ML_NewMenu(21, P("Objects"));
  for (const char* t : {"Open", "Edit", "Convert..."}) M_AppendMenu(m, P(t));
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetMenuDefaultItem(h, TRUE, 0), UINT(-1));
  ML_SetDefaultItem(m, 2);
  EXPECT_EQ(GetMenuDefaultItem(h, TRUE, 0), 1u);
  EXPECT_EQ(GetMenuDefaultItem(h, FALSE, 0), 21u * 256u + 2u);
  ML_InsertAbsentItem(m, 0);  // item 3 now, still the second shown
  EXPECT_EQ(GetMenuDefaultItem(h, TRUE, 0), 1u);
  InsMenuItem(m, P("Play"), 0);  // the popup is rebuilt: the default stays with Edit
  EXPECT_EQ(GetMenuDefaultItem(h, TRUE, 0), 2u);
  char text[32] = "";
  GetMenuStringA(h, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Edit");
  ML_SetDefaultItem(m, 0);
  EXPECT_EQ(GetMenuDefaultItem(h, TRUE, 0), UINT(-1));
  M_DisposeMenu(m);
}

// The Font menu's configuration item carries command 0xB000 + 4095 after a separator;
// a menu of fonts with another id has no such command.
TEST(WindowsMenus, TheFontMenusConfigurationCommand) {
  void* resources = OpenTestResources();
  ASSERT_NE(resources, nullptr);
  ASSERT_TRUE(SetZTToolsResourceInstance(resources));
  MenuHandle fonts = ML_NewMenu(11, P("Font"));
  AddResMenu(fonts, MakeResType('F', 'O', 'N', 'T'));
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(fonts));
  ASSERT_NE(h, nullptr);
  const int count = GetMenuItemCount(h);
  ASSERT_GT(count, 2);
  EXPECT_EQ(GetMenuItemID(h, count - 1), 0xBFFFu);
  EXPECT_EQ(GetMenuItemID(h, 0), 0xB001u);
  EXPECT_EQ(GetMenuItemID(h, count - 3), 0xB000u + UINT(count - 2));
  EXPECT_TRUE(GetMenuState(h, UINT(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
  char text[64] = "";
  GetMenuStringA(h, UINT(count - 1), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Configure/More &Fonts...");
  MenuHandle other = ML_NewMenu(12, P("F"));
  AddResMenu(other, MakeResType('F', 'O', 'N', 'T'));
  auto o = static_cast<HMENU>(ML_GetMenuWindowsHandle(other));
  EXPECT_EQ(GetMenuItemCount(o), count - 2);
  for (int i = 0; i < GetMenuItemCount(o); ++i) EXPECT_NE(GetMenuItemID(o, i), 0xBFFFu) << i;
  for (int i = 0; i < GetMenuItemCount(o); ++i) EXPECT_NE(GetMenuItemID(o, i), 12u * 256u + 4095u);
  M_DisposeMenu(other);
  M_DisposeMenu(fonts);
  SetZTToolsResourceInstance(nullptr);
  CloseTestResources(resources);
}

// Custom items of a menu with a font are drawn by the program: owner-drawn, their text
// the item data; the font is the one asked for, and the items are text again without it.
TEST(WindowsMenus, CustomItemsOfAMenuWithAFontAreOwnerDrawn) {
  MenuHandle m = ML_NewMenu(254, P(""));
  for (const char* t : {"Red", "Blue"}) M_AppendMenu(m, P(t));
  SetCustomPopup(m, 1, 1);
  SetCustomPopup(m, 2, 1);
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(GetMenuState(h, 0, MF_BYPOSITION) & MF_OWNERDRAW) << "no font: the system draws";
  Str255 courier = {11, 'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', 'N', 'e', 'w'};
  int16_t number = 0;
  GetFNum(courier, &number);
  ML_SetMenuFont(m, number, 24, 0x01 | 0x02 | 0x80);
  auto font = static_cast<HFONT>(ML_GetMenuFont(m));
  ASSERT_NE(font, nullptr);
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(lf.lfHeight, -MulDiv(24, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_FALSE(lf.lfUnderline);
  EXPECT_TRUE(lf.lfStrikeOut);
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  EXPECT_EQ(lf.lfPitchAndFamily, SystemPitchAndFamily("Courier New")) << "as the system gives the face";
  for (UINT at : {0u, 1u}) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoA(h, at, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << at;
    EXPECT_EQ(info.wID, 254u * 256u + at + 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(info.dwItemData), at == 0 ? "Red" : "Blue");
  }
  SetItem(m, 2, P("Green"));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(h, 1, TRUE, &info));
  EXPECT_STREQ(reinterpret_cast<const char*>(info.dwItemData), "Green");
  ML_SetMenuFont(m, 0, 0, 0);
  EXPECT_EQ(ML_GetMenuFont(m), nullptr);
  EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), 0) << "the old font was freed";
  EXPECT_FALSE(GetMenuState(h, 0, MF_BYPOSITION) & MF_OWNERDRAW);
  char text[16] = "";
  GetMenuStringA(h, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Green");
  M_DisposeMenu(m);
}

}  // namespace

// An item with command character 27 opens the listed submenu its mark names; taken out of
// the list or disposed, the submenu no longer hangs from the item, which is a command again.
TEST(WindowsMenus, ASubmenuTakenOutLeavesItsItem) {
  MenuHandle parent = ML_NewMenu(23, P("Mode"));
  M_AppendMenu(parent, P("Browse"));
  M_AppendMenu(parent, P("Layouts"));
  SetItemCmd(parent, 2, 27);
  SetItemMark(parent, 2, 100);
  M_InsertMenu(parent, -1);
  auto h = static_cast<HMENU>(ML_GetMenuWindowsHandle(parent));
  ASSERT_NE(h, nullptr);
  for (bool dispose : {false, true}) {
    SCOPED_TRACE(dispose ? "disposed" : "taken out");
    MenuHandle sub = ML_NewMenu(100, P("x"));
    M_AppendMenu(sub, P("One"));
    M_InsertMenu(sub, -1);
    EXPECT_EQ(GetSubMenu(h, 1), static_cast<HMENU>(ML_GetMenuWindowsHandle(sub)));
    if (dispose)
      M_DisposeMenu(sub);
    else
      ML_DeleteMenu(100);
    EXPECT_EQ(ML_GetMHandle(100), nullptr);
    EXPECT_EQ(GetSubMenu(h, 1), nullptr);
    EXPECT_EQ(GetMenuItemID(h, 1), 23u * 256u + 2u);
    if (!dispose) M_DisposeMenu(sub);
  }
  ML_DeleteMenu(23);
  M_DisposeMenu(parent);
}
