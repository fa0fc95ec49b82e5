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

}  // namespace
