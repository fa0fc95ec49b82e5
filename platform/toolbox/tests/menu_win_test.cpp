// The Windows popup menu kept in step with the menu data.
#include <gtest/gtest.h>
#include <windows.h>

#include "tb_test_util.h"

namespace {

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

}  // namespace
