#include <gtest/gtest.h>

#include <string>

#include "context_menus.h"
#include "library_menus_test_base.h"

namespace {

class ContextMenus : public LibraryMenusTest {};

std::string Text(MenuHandle m, int16_t item) {
  Str255 s;
  GetItem(m, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

TEST_F(ContextMenus, CopiesMapBackToTheirCommands) {
  constexpr int16_t kPopup = 200;
  MenuHandle popup = ML_NewMenu(kPopup, reinterpret_cast<const unsigned char*>("\x01x"));
  ContextMenuEntry table[8] = {};
  int16_t count = 0;
  AppendClipboardCommands(popup, &count, table);
  AppendCommandToContextMenu(popup, kEditMenuId, 14, table, &count);  // Spelling
  SetContextMenuEntry(table, 5, kPopup, kNoCommand, kNoCommand);
  count = 5;
  ASSERT_EQ(CountMItems(popup), 4);
  EXPECT_EQ(Text(popup, 1), "Cut");  // no ampersand, no accelerator
  EXPECT_EQ(Text(popup, 3), "Paste");
  struct Choice {
    int16_t menu, item;
    Boolean mapped;
    int16_t wantMenu, wantItem;
  } cases[] = {
      {kPopup, 1, 1, 3, 3}, {kPopup, 2, 1, 3, 4}, {kPopup, 3, 1, 3, 5},
      {12, 5, 1, 12, 5},     // inside the shared Spelling submenu: its own command
      {kPopup, 5, 0, 0, 0},  // no command
      {kPopup, 9, 0, 0, 0},  // past the table
      {77, 1, 0, 0, 0},      // a submenu the pop-up does not hold
  };
  for (const Choice& c : cases) {
    int16_t menu = c.menu, item = c.item;
    EXPECT_EQ(MapContextMenuChoice(kPopup, &menu, &item, table, count), c.mapped)
        << c.menu << "." << c.item;
    if (c.mapped) {
      EXPECT_EQ(menu, c.wantMenu);
      EXPECT_EQ(item, c.wantItem);
    }
  }
  M_DisposeMenu(popup);
}

TEST_F(ContextMenus, LibraryMenuUnderANewId) {
  MenuHandle m = NewContextMenu(300, 10005);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuID(m), 300);
  EXPECT_EQ(CountMItems(m), 3);
  M_DisposeMenu(m);
  EXPECT_EQ(NewContextMenu(301, 16), nullptr);
}

}  // namespace
