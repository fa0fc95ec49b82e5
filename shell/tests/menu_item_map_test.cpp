/*
 * Checks the conversion between two numberings of the same menus: the runtime menus' item numbers
 * and those of the dispatcher's full menus. Each table row is converted in both directions, as a
 * bare item and as a command of menu * 256 + item, so the four functions have to stay inverses of
 * one another on these rows. The remaining tests fix the two ways out of the table: 0 for an item
 * without a counterpart, and the unchanged value for other commands.
 */
#include "menu_item_map.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A pair must be one to one within its menu, because both directions are tested from the same row.
struct Row {
  int16_t menu;
  int16_t runtimeItem;
  int16_t dispatcherItem;
  const char* what;
};

// Runtime menus and accelerators against the dispatcher's full menus.
constexpr Row kRows[] = {
    {2, 1, 7, "Change Password"},
    {2, 3, 10, "Print Setup"},
    {2, 4, 11, "Print"},
    {2, 6, 13, "Import/Export"},
    {2, 7, 14, "Save a Copy As"},
    {2, 9, 17, "Exit"},
    {2, 21, 1, "New (step)"},
    {2, 22, 2, "Open (step)"},
    {2, 23, 3, "Close (step)"},
    {2, 24, 5, "Define Fields"},
    {2, 25, 6, "Define Relationships"},
    {2, 26, 8, "Single/Multi-User"},
    {2, 27, 15, "Recover"},
    {3, 1, 1, "Undo"},
    {3, 3, 3, "Cut"},
    {3, 7, 7, "Clear"},
    {3, 9, 10, "Select All"},
    {3, 15, 16, "Preferences"},
    {3, 16, 17, "Select All variant"},
    {3, 17, 18, "Copy variant"},
    {3, 18, 19, "Paste variant"},
    {4, 1, 1, "Browse"},
    {4, 2, 2, "Find"},
    {4, 3, 4, "Preview"},
    {4, 5, 6, "New Record"},
    {4, 10, 11, "Sort"},
    {4, 11, 12, "Replace"},
    {4, 12, 13, "Relookup"},
    {4, 14, 15, "Revert Record"},
    {4, 15, 16, "Delete Record without confirmation"},
    {5, 6, 6, "Omit"},
    {6, 10, 10, "Text Ruler"},
    {9, 16, 16, "Omit marker"},
    {10, 15, 15, "From Last Record"},
    {12, 5, 5, "Correct Word"},
    {20, 4, 4, "Export Records"},
};

TEST(MenuItemMap, RuntimeItemsReachTheDispatchersCommands) {
  for (const Row& r : kRows) {
    EXPECT_EQ(RuntimeToDispatcherItem(r.menu, r.runtimeItem), r.dispatcherItem) << r.what;
    EXPECT_EQ(DispatcherToRuntimeItem(r.menu, r.dispatcherItem), r.runtimeItem) << r.what;
    // For {2, 21, 1} this is 0x215 becoming 0x201. Converting twice goes wrong: 0x201 is itself a
    // runtime command, and the row {2, 1, 7} turns it into 0x207.
    const auto runtime = static_cast<uint16_t>(r.menu * 256 + r.runtimeItem);
    const auto full = static_cast<uint16_t>(r.menu * 256 + r.dispatcherItem);
    EXPECT_EQ(RuntimeToDispatcherCommand(runtime), full) << r.what;
    EXPECT_EQ(DispatcherToRuntimeCommand(full), runtime) << r.what;
  }
}

// Zero also answers item numbers outside the menu, here 0, -1 and 300, and a command whose low
// byte is 0.
TEST(MenuItemMap, ItemsWithoutCounterpartGiveZero) {
  EXPECT_EQ(RuntimeToDispatcherItem(2, 10), 0);  // accelerator without a runtime item
  EXPECT_EQ(RuntimeToDispatcherCommand(2 * 256 + 10), 0);
  EXPECT_EQ(DispatcherToRuntimeItem(4, 3), 0);  // Layout mode
  EXPECT_EQ(DispatcherToRuntimeItem(3, 9), 0);  // Duplicate (Layout mode)
  EXPECT_EQ(DispatcherToRuntimeItem(2, 4), 0);  // a separator of the full menu only
  EXPECT_EQ(RuntimeToDispatcherItem(2, 0), 0);
  EXPECT_EQ(RuntimeToDispatcherItem(2, -1), 0);
  EXPECT_EQ(RuntimeToDispatcherItem(2, 300), 0);
  EXPECT_EQ(RuntimeToDispatcherCommand(2 * 256), 0);
}

// A result of 0 would lose these commands, so both directions must hand them back as they came.
TEST(MenuItemMap, OtherCommandsPassUnchanged) {
  for (uint16_t c : {uint16_t{0x0801}, uint16_t{0x0805}, uint16_t{0x2406}, uint16_t{0xB000 + 0xFFF},
                     uint16_t{0xB012}, uint16_t{5 * 256 + 7}}) {
    EXPECT_EQ(RuntimeToDispatcherCommand(c), c);
    EXPECT_EQ(DispatcherToRuntimeCommand(c), c);
  }
}

}  // namespace
