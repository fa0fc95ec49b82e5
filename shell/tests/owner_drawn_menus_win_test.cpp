// Under Wine: the start-up's palette menus over the resource library's menus: Format's
// colour menu becomes 88 owner-drawn cells on an 88-colour display, an absent pattern menu
// is left alone, and the library's pattern and line-width menus get their cells and bars.
#include <windows.h>

#include <gtest/gtest.h>

#include "menu_setup.h"
#include "palette_menus.h"
#include "tb_resources.h"
#include "toolkit_fakes.h"

// The table InitMenus fills; the program's own lives with the menus.
MenuHandle MenuTable[kLastTableMenu + 1];

namespace {

TEST(OwnerDrawnMenus, TheColourMenuBecomesAPaletteOfCells) {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  ASSERT_NE(library, nullptr) << "ZTRSRC.dll beside the test";
  SetZTToolsResourceInstance(library);
  fakes::PaletteColorCount() = 88;
  MenuTable[kColorMenuId] = ML_GetMenu(kColorMenuId);
  ASSERT_NE(MenuTable[kColorMenuId], nullptr);
  MenuTable[kPatternMenuId] = nullptr;  // a menu missing from the library is left alone

  SetUpOwnerDrawnMenus();

  HMENU h = static_cast<HMENU>(ML_GetMenuWindowsHandle(MenuTable[kColorMenuId]));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetMenuItemCount(h), 88);
  int owned = 0;
  for (int p = 0; p < 88; ++p) {
    UINT id = GetMenuItemID(h, p);
    EXPECT_EQ(id >> 8, UINT(kColorMenuId)) << p;
    if (GetMenuState(h, UINT(p), MF_BYPOSITION) & MF_OWNERDRAW) ++owned;
  }
  EXPECT_EQ(owned, 88);

  // What the frame and document procedures hand on: the cell's measure.
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = UINT(kColorMenuId) * 256 + 1;
  ASSERT_TRUE(MeasureOwnerDrawnMenuItem(&mis));
  EXPECT_EQ(mis.itemHeight, UINT(PaletteCellSize + 4));

  M_DisposeMenu(MenuTable[kColorMenuId]);
  MenuTable[kColorMenuId] = nullptr;
  fakes::PaletteColorCount() = 8;
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(library);
}

TEST(OwnerDrawnMenus, TheLibrarysPatternAndLineWidthMenusGetTheirCellsAndBars) {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  ASSERT_NE(library, nullptr) << "ZTRSRC.dll beside the test";
  SetZTToolsResourceInstance(library);
  MenuTable[kPatternMenuId] = ML_GetMenu(kPatternMenuId);
  MenuTable[kLineWidthMenuId] = ML_GetMenu(kLineWidthMenuId);
  ASSERT_NE(MenuTable[kPatternMenuId], nullptr);
  ASSERT_NE(MenuTable[kLineWidthMenuId], nullptr);
  EXPECT_EQ(CountMItems(MenuTable[kPatternMenuId]), 0);
  ASSERT_EQ(CountMItems(MenuTable[kLineWidthMenuId]), 11);

  SetUpOwnerDrawnMenus();

  HMENU patterns = static_cast<HMENU>(ML_GetMenuWindowsHandle(MenuTable[kPatternMenuId]));
  ASSERT_NE(patterns, nullptr);
  ASSERT_EQ(GetMenuItemCount(patterns), 64);
  for (int p = 0; p < 64; ++p)
    EXPECT_TRUE(GetMenuState(patterns, UINT(p), MF_BYPOSITION) & MF_OWNERDRAW) << p;
  // Items 1 and 2 ("None", "Hairline") stay text; the widths are pictures in their places.
  HMENU widths = static_cast<HMENU>(ML_GetMenuWindowsHandle(MenuTable[kLineWidthMenuId]));
  ASSERT_NE(widths, nullptr);
  ASSERT_EQ(GetMenuItemCount(widths), 11);
  for (int p = 0; p < 11; ++p) {
    EXPECT_EQ(GetMenuItemID(widths, p), UINT(kLineWidthMenuId) * 256 + UINT(p + 1)) << p;
    EXPECT_EQ(bool(GetMenuState(widths, UINT(p), MF_BYPOSITION) & MF_OWNERDRAW), p >= 2) << p;
  }
  int16_t w = 0, h = 0;
  EXPECT_EQ(LineWidthItemBitmap(2, &w, &h), nullptr);
  EXPECT_NE(LineWidthItemBitmap(11, &w, &h), nullptr);

  DisposeLineWidthMenu();
  for (int16_t id : {kPatternMenuId, kLineWidthMenuId}) {
    M_DisposeMenu(MenuTable[id]);
    MenuTable[id] = nullptr;
  }
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(library);
}

}  // namespace
