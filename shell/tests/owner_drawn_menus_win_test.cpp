// Under Wine: the start-up's palette menus over the resource library's menus: Format's
// colour menu becomes 88 owner-drawn cells on an 88-colour display, and the absent
// pattern menu is left alone.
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
  MenuTable[kPatternMenuId] = nullptr;  // the runtime library holds no pattern menu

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

}  // namespace
