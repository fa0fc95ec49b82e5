#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fakes.h"
#include "library_menus_test_base.h"
#include "app_globals.h"
#include "file_record.h"
#include "menu_setup.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

std::string Text(MenuHandle m, int16_t item) {
  Str255 s;
  MenuItemPlainText(m, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

class Menus : public LibraryMenusTest {};

// Every command of menus 2, 3 and 4 at the number the dispatcher gives it; "" marks a
// number whose item is absent from the shown menu, "-" a separator.
struct NumberedMenu {
  int16_t id;
  std::vector<std::string> items;  // from item 1
};

TEST_F(Menus, ItemsCarryTheDispatcherNumbers) {
  const NumberedMenu menus[] = {
      {2,
       {"", "", "", "", "", "", "Change Password...", "", "-", "Print Setup...", "Print...", "-",
        "Import/Export", "Save a Copy As...", "", "-", "Exit"}},
      {3,
       {"Undo", "-", "Cut", "Copy", "Paste", "Paste As...", "Clear", "-", "", "Select All", "-",
        "Paste Special", "Objects", "Spelling", "-", "Preferences...", "", "", ""}},
      {4,
       {"Browse", "Find", "", "Preview", "-", "New Record", "Duplicate Record", "Delete Record",
        "Delete All ", "-", "Sort...", "Replace...", "Relookup", "-", "Revert Record", "", ""}},
  };
  for (const NumberedMenu& menu : menus) {
    MenuHandle m = MenuTable[menu.id];
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(CountMItems(m), int16_t(menu.items.size())) << "menu " << menu.id;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const int16_t item = int16_t(i + 1);
      const std::string& want = menu.items[i];
      EXPECT_EQ(bool(ML_IsItemAbsent(m, item)), want.empty()) << menu.id << "." << item;
      if (want == "-") {
        EXPECT_TRUE(ML_IsItemSeparator(m, item)) << menu.id << "." << item;
      } else if (!want.empty()) {
        EXPECT_EQ(Text(m, item), want) << menu.id << "." << item;
      }
    }
  }
  // Close (File 3) is absent but can be enabled and tested like any item.
  EnableItem(MenuTable[2], 3);
  EXPECT_TRUE(ItemEnabled(MenuTable[2], 3));
}

TEST_F(Menus, TableHoldsOnlyTheLibrarysMenus) {
  for (int16_t id : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 27})
    EXPECT_NE(MenuTable[id], nullptr) << id;
  for (int16_t id : {8, 22, 23, 24, 25, 26}) EXPECT_EQ(MenuTable[id], nullptr) << id;
  // Bar menus and submenus are found by id; the Font menu holds the font names.
  EXPECT_EQ(ML_GetMHandle(4), MenuTable[4]);
  EXPECT_EQ(ML_GetMHandle(12), MenuTable[12]);
  EXPECT_GT(CountMItems(MenuTable[11]), 0);
  const int16_t points[] = {0, 6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(SizeMenuPoints[i], points[i]) << i;
}

TEST_F(Menus, ModeMenusStayWithoutTheLayoutSet) {
  EXPECT_FALSE(SwapModeMenus(2));
  EXPECT_EQ(MenuBarMode, 4);
  EXPECT_EQ(ML_GetMHandle(4), MenuTable[4]);
}

struct ContextCase {
  MenuStateSnapshot state;
  Boolean full;
  uint8_t context;
};

TEST(MenuContext, DecidedInOrder) {
  //                 any other modeless doc  run  pause p12  p11  inplace
  const ContextCase cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
      {{0, 1, 0, 0, 0, 0, 0, 0, 0}, 1, 2},
      {{1, 0, 1, 1, 1, 0, 0, 0, 0}, 1, 4},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
      {{1, 0, 0, 1, 1, 1, 1, 1, 0}, 1, 7},
      {{1, 0, 0, 1, 1, 1, 1, 1, 0}, 0, 6},  // running counts in a full adjustment only
      {{1, 0, 0, 1, 0, 0, 1, 1, 0}, 1, 8},
      {{1, 0, 0, 1, 0, 0, 0, 1, 0}, 1, 9},
      {{1, 0, 0, 1, 0, 0, 0, 1, 0}, 0, 3},
      {{1, 0, 0, 1, 0, 1, 0, 0, 0}, 1, 6},
      {{1, 0, 0, 1, 0, 0, 0, 0, 0}, 1, 3},
  };
  int row = 0;
  for (const ContextCase& c : cases)
    EXPECT_EQ(DetermineMenuContext(c.state, c.full), c.context) << "row " << row++;
}

// The loop's accelerator table follows the mode: Layout mode's (none in the library) or
// Browse's, set directly and by every full adjustment.
TEST_F(Menus, AcceleratorsFollowTheMode) {
  void* browse = reinterpret_cast<void*>(0xB0);
  void* inPlace = reinterpret_cast<void*>(0x1B);
  BrowseAccelerators = browse;
  LayoutAccelerators = nullptr;
  InPlaceAccelerators = inPlace;
  const struct {
    uint8_t mode;
    void* want;
  } modes[] = {{kBrowseMode, browse}, {1, browse}, {kLayoutMode, nullptr}, {3, browse}};
  for (const auto& m : modes) {
    CurrentAccelerators = inPlace;
    SelectModeAccelerators(m.mode);
    EXPECT_EQ(CurrentAccelerators, m.want) << int(m.mode);
  }
  FileRecord file{};
  for (const auto& m : modes) {
    file.mode = m.mode;
    CurrentAccelerators = inPlace;
    AdjustMenus(&file, 0);
    EXPECT_EQ(CurrentAccelerators, m.want) << int(m.mode);
    CurrentAccelerators = inPlace;
    AdjustMenus(&file, 3);  // one menu: the table stays
    EXPECT_EQ(CurrentAccelerators, inPlace) << int(m.mode);
  }
  // With no document window the Browse table is in force.
  CurrentAccelerators = nullptr;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(CurrentAccelerators, browse);
  BrowseAccelerators = InPlaceAccelerators = CurrentAccelerators = nullptr;
}

TEST_F(Menus, OneMenuAdjustedWhileAScriptRunsFollowsItsOwnContext) {
  // The full adjustment of a running script turns the Mode menu off as a whole; a step's
  // test of one of its commands adjusts it alone, in the document's own context.
  FileRecord file{};
  ScriptEngine.running = 1;
  AdjustMenus(&file, 0);
  EXPECT_EQ(MenuContext, 7);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 0));
  EXPECT_FALSE(ItemEnabled(MenuTable[5], 0));
  AdjustMenus(&file, 4);
  EXPECT_EQ(MenuContext, 3);
  EXPECT_TRUE(ItemEnabled(MenuTable[4], 0));
  EXPECT_FALSE(ItemEnabled(MenuTable[5], 0));  // the others stay as the full one left them
  ScriptEngine.running = 0;
  // Without a window the menu stays off.
  AdjustMenus(nullptr, 0);
  AdjustMenus(nullptr, 4);
  EXPECT_EQ(MenuContext, 1);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 0));
}

TEST_F(Menus, AdjustingInsideAdjustingReturnsAtOnce) {
  AdjustingMenus = 1;
  AdjustMenus(nullptr, 0);
  EXPECT_TRUE(shellfakes::Calls().empty());
  AdjustingMenus = 0;
  AdjustMenus(nullptr, 0);
  EXPECT_FALSE(shellfakes::Calls().empty());
  EXPECT_FALSE(AdjustingMenus);
  // No window: context 1, and the menus that need one are off.
  EXPECT_EQ(MenuContext, 1);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 0));
  EXPECT_FALSE(ItemEnabled(MenuTable[9], 0));
  EXPECT_TRUE(ItemEnabled(MenuTable[2], 0));
}

}  // namespace
