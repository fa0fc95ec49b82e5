// Menu item state over the toolbox's menu records, and the command check the script engine
// makes through the menu updater.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fakes.h"
#include "menu_setup.h"
#include "font_menu.h"
#include "menu_state.h"
#include "tb_resources.h"
#include "toolkit_fakes.h"

namespace {

// Makes a counted string in the caller's buffer and returns that buffer, so the call can stand as
// an argument; the next use of the buffer overwrites it. Texts must stay within 255 characters, as
// the length is one byte: 256 would become 0.
unsigned char* P(const char* s, Str255 out) {
  out[0] = uint8_t(std::strlen(s));
  std::memcpy(out + 1, s, out[0]);
  return out;
}

std::string Text(MenuHandle m, int16_t item) {
  Str255 t;
  GetItem(m, item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

MenuHandle MenuOf(int16_t id, int16_t items) {
  Str255 s;
  MenuHandle m = ML_NewMenu(id, P("Menu", s));
  for (int16_t i = 1; i <= items; ++i) M_AppendMenu(m, P(("Item " + std::to_string(i)).c_str(), s));
  return m;
}

// Items 0 to 31 give 1 shifted left by the item: 15 is the top of the low half (0x8000) and 16 the
// bottom of the high half (0x10000). Items outside that range have no bit and give 0.
TEST(MenuEnableBit, ItemsInTwoSixteenBitHalves) {
  struct Case {
    int16_t item;
    uint32_t bit;
  } cases[] = {{0, 0x1}, {1, 0x2}, {15, 0x8000}, {16, 0x10000}, {17, 0x20000},
               {31, 0x80000000u}, {32, 0}, {40, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(MenuEnableBit(c.item), c.bit) << c.item;
}

// The menu has 45 items so that some lie beyond the 32 that have an enable bit. It sits in
// MenuTable at its own id, 6, where the calls by id look for it.
class MenuStateTest : public ::testing::Test {
 protected:
  MenuHandle menu = nullptr;
  void SetUp() override {
    fakes::ResetToolkitServices();
    fakes::MenuUpdaterAction() = nullptr;
    menu = MenuOf(6, 45);
    MenuTable[6] = menu;
  }
  void TearDown() override {
    // The table entry is cleared first so that it never points to a disposed menu.
    MenuTable[6] = nullptr;
    M_DisposeMenu(menu);
    // The tests' actions capture their locals by reference and must not outlive them into the next
    // test.
    fakes::MenuUpdaterAction() = nullptr;
    AdjustingMenus = 0;
  }
};

// Item 40 has no enable bit of its own and must still be disabled without touching 41; item 46
// does not exist and counts as disabled. Disabling item 0 then turns off the whole menu, whatever
// the state of its items.
TEST_F(MenuStateTest, ItemStateComesFromTheItemAndItsMenu) {
  DisableItem(menu, 16);
  DisableItem(menu, 40);
  struct Case {
    int16_t item;
    bool enabled;
  } cases[] = {{1, true}, {16, false}, {31, true}, {40, false}, {41, true}, {46, false}};
  for (const Case& c : cases) EXPECT_EQ(bool(IsMenuItemEnabled(menu, c.item)), c.enabled) << c.item;
  DisableItem(menu, 0);
  EXPECT_FALSE(IsMenuEnabled(menu));
  for (int16_t item : {1, 16, 31, 40, 41}) EXPECT_FALSE(IsMenuItemEnabled(menu, item)) << item;
  EXPECT_FALSE(IsMenuEnabled(nullptr));
  EXPECT_FALSE(IsMenuItemEnabled(nullptr, 1));
}

TEST_F(MenuStateTest, CheckOnlyMenuItemLeavesOneCheckOrNone) {
  // Collects the marked items over the whole menu, so a check left behind anywhere shows up.
  auto checked = [&] {
    std::vector<int16_t> on;
    for (int16_t i = 1; i <= CountMItems(menu); ++i) {
      int16_t mark = 0;
      GetItemMark(menu, i, &mark);
      if (mark) on.push_back(i);
    }
    return on;
  };
  CheckItem(menu, 2, true);
  // One check on each side of item 32, to show that clearing covers the whole menu.
  CheckItem(menu, 33, true);
  CheckOnlyMenuItem(menu, 5);
  EXPECT_EQ(checked(), std::vector<int16_t>{5});
  CheckOnlyMenuItem(menu, 0);
  EXPECT_TRUE(checked().empty());
  CheckOnlyMenuItem(nullptr, 1);  // nothing to do
}

TEST_F(MenuStateTest, EnablingByIdReachesTheTableMenuOnly) {
  EnableMenuItemById(6, 3, false);
  EXPECT_FALSE(ItemEnabled(menu, 3));
  // The set has items from both 16-bit halves, the top bit included.
  EnableMenuItemsById(6, MenuEnableBit(4) | MenuEnableBit(20) | MenuEnableBit(31), false);
  for (int16_t i : {4, 20, 31}) EXPECT_FALSE(ItemEnabled(menu, i)) << i;
  EXPECT_TRUE(ItemEnabled(menu, 0));  // bit 0 of a set is not the whole menu
  EnableMenuItemsById(6, MenuEnableBit(4) | MenuEnableBit(20), true);
  EXPECT_TRUE(ItemEnabled(menu, 4));
  EXPECT_TRUE(ItemEnabled(menu, 20));
  EnableMenuById(6, false);
  EXPECT_FALSE(IsMenuEnabled(menu));
  EnableMenuById(6, true);
  EXPECT_TRUE(IsMenuEnabled(menu));
  // Ids without a menu, or outside the table, change nothing and do not crash.
  for (int16_t id : {-1, 0, 1, 5, 28, 300}) {
    EnableMenuById(id, false);
    EnableMenuItemById(id, 1, false);
    EnableMenuItemsById(id, 0xFFFFFFFFu, false);
  }
  EXPECT_TRUE(IsMenuEnabled(menu));
}

// The action disables item 7 only when the updater runs for menu 6, so the answer for item 7 is
// right only if the update comes before the state is read.
TEST_F(MenuStateTest, CommandCheckUpdatesTheMenuFirst) {
  fakes::MenuUpdaterAction() = [&](int16_t id) {
    if (id == 6) DisableItem(menu, 7);
  };
  EXPECT_TRUE(IsCommandEnabled(nullptr, 6, 8));
  EXPECT_FALSE(IsCommandEnabled(nullptr, 6, 7));
  EXPECT_EQ(fakes::Log().back(), "AdjustMenus none 6");
  for (int16_t id : {1, 5, 28}) EXPECT_FALSE(IsCommandEnabled(nullptr, id, 1)) << id;
}

// The full update asks about a command, which starts a second update inside the first. That inner
// update must really run, as it is what disables item 9, and must leave AdjustingMenus set for the
// outer one still in progress.
TEST_F(MenuStateTest, CommandCheckInsideTheUpdaterStillUpdatesAndKeepsTheGuard) {
  std::vector<bool> answers;
  bool guardAfter = false;
  fakes::MenuUpdaterAction() = [&](int16_t id) {
    if (id == 0) {  // the full update asks about an item of menu 6
      answers.push_back(IsCommandEnabled(nullptr, 6, 9));
      guardAfter = AdjustingMenus;
    } else if (id == 6) {
      DisableItem(menu, 9);
    }
  };
  AdjustMenus(nullptr, 0);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]);  // menu 6 was brought up to date inside
  EXPECT_TRUE(guardAfter);
  // Only the end of the outer update clears the guard.
  EXPECT_FALSE(AdjustingMenus);
  const std::vector<std::string> expected = {"AdjustMenus none 0", "AdjustMenus none 6"};
  EXPECT_EQ(fakes::Log(), expected);
}

class StrListMenuTest : public ::testing::Test {
 protected:
  void* library = nullptr;
  void SetUp() override {
    library = LoadResourceFileForHost("ZTRSRC.res");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
  }
  void TearDown() override {
    // The toolkit lets go of the library before it is released.
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library);
  }
};

TEST_F(StrListMenuTest, ListTextsBecomeItemsWithoutMetaCharacters) {
  Str255 s;
  MenuHandle m = ML_NewMenu(40, P("Parts", s));
  AppendStrListToMenu(m, 1);
  ASSERT_EQ(CountMItems(m), 9);
  EXPECT_EQ(Text(m, 1), "Title Header");
  // "^" and "(" have a special meaning when a menu item is appended, the second disabling the
  // item. Here both must arrive as plain text and, as the loop below checks, leave the item
  // enabled.
  EXPECT_EQ(Text(m, 4), "Sub-summary by ^0 (Leading)");
  for (int16_t i = 1; i <= 9; ++i) EXPECT_TRUE(ItemEnabled(m, i)) << i;
  M_DisposeMenu(m);
}

TEST_F(StrListMenuTest, ListWithAnEmptyFirstStringAddsNothing) {
  Str255 s;
  MenuHandle m = ML_NewMenu(40, P("None", s));
  AppendStrListToMenu(m, 30000);
  EXPECT_EQ(CountMItems(m), 0);
  // A null menu must be accepted too; the test only asks that the call returns.
  AppendStrListToMenu(nullptr, 1);
  M_DisposeMenu(m);
}

}  // namespace

namespace {

TEST_F(StrListMenuTest, TheFontMenuIsMadeAgainWithTheInstalledFonts) {
  fakes::ResetToolkitServices();
  Str255 s;
  MenuHandle old = ML_NewMenu(kFontMenuId, P("F", s));
  M_AppendMenu(old, P("Gone", s));
  MenuTable[kFontMenuId] = old;
  // The old menu is both in MenuTable and in the menu list, so the reload has to replace it in
  // both places; the lookups below must agree on the new one.
  M_InsertMenu(old, -1);
  FontStateFlags = 0;
  ReloadFontMenu();
  EXPECT_EQ(FontStateFlags & 1, 1);
  MenuHandle m = MenuTable[kFontMenuId];
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(ML_GetMHandle(kFontMenuId), m);
  std::vector<std::string> names;
  for (int16_t i = 1; i <= CountMItems(m); ++i) names.push_back(Text(m, i));
  // The native toolbox's stand-in families, in order, then the configuration item.
  const std::vector<std::string> expected = {"Arial",   "Courier New", "Symbol",   "Tahoma",
                                             "Times New Roman", "Verdana", "Wingdings",
                                             "-", "Configure/More &Fonts..."};
  EXPECT_EQ(names, expected);
  // The last item carries the number 4095, and the lookup is checked in both directions: from
  // position to number and back.
  EXPECT_EQ(ML_GetItemNumber(m, CountMItems(m)), 4095);
  EXPECT_EQ(ML_FindItemByNumber(m, 4095), CountMItems(m));
  ReloadFontMenu();  // made again: still one configuration item, and last
  // Read from the table again, since the reload makes the menu anew and the earlier handle may no
  // longer hold.
  m = MenuTable[kFontMenuId];
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CountMItems(m), int16_t(expected.size()));
  EXPECT_EQ(ML_FindItemByNumber(m, 4095), CountMItems(m));
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), "UpdateFontFile 0"),
            fakes::Log().end());
  // Taken out of the menu list before it is disposed of, so the list does not keep a dead handle.
  ML_DeleteMenu(kFontMenuId);
  M_DisposeMenu(m);
  MenuTable[kFontMenuId] = nullptr;
}

}  // namespace
