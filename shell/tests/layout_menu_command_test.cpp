/*
 * Checks which Layout mode routine each menu item reaches. Fakes defined here under the routines'
 * own names append their name and arguments to one shared log. The tests send a menu and item
 * number through LayoutMenuCommand and compare the log with the expected calls, in order. Items
 * that switch a view option are also judged by the bits left in the file record. The last test
 * drives ListLayoutsSubmenu and looks at the menu list itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apply_to_selection.h"
#include "file_record.h"
#include "format_dialogs.h"
#include "layout_commands.h"
#include "layout_menu_command.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layouts_menu.h"
#include "object_option_dialogs.h"
#include "pending_services.h"
#include "ruler_unit_values.h"
#include "script_engine.h"
#include "size_palette.h"
#include "tb_menus.h"
#include "text_format_dialogs.h"
#include "tsquares.h"
#include "window_content.h"

// Recording fakes of Layout mode's routines the menus call.
namespace {
// Vectors compare element by element, so an expected list fixes the order of the calls as well as
// their number. Code called without Run adds to whatever is already here.
std::vector<std::string> gCalls;
void Record(const std::string& call) { gCalls.push_back(call); }
}  // namespace

void NewLayoutCommand(FileRecord*) { Record("NewLayoutCommand"); }
void DuplicateLayout(FileRecord*) { Record("DuplicateLayout"); }
void DeleteLayout(Boolean confirm, FileRecord*) {
  Record("DeleteLayout " + std::to_string(int(confirm)));
}
void LayoutSetupCommand(FileRecord*) { Record("LayoutSetupCommand"); }
void PartSetupDialog(FileRecord*) { Record("PartSetupDialog"); }
void SetLayoutOrderDialog(FileRecord*) { Record("SetLayoutOrderDialog"); }
void SetTabOrderCommand(FileRecord*) { Record("SetTabOrderCommand"); }
Boolean ToggleSizePalette(FileRecord*, Boolean show) {
  Record("ToggleSizePalette " + std::to_string(int(show)));
  return 1;
}
void PlaceTSquares(FileRecord*, Boolean shown) {
  Record("PlaceTSquares " + std::to_string(int(shown)));
}
void InvalidateRulers(FileRecord*) { Record("InvalidateRulers"); }
void InvalidateWindowContent(FileRecord*) { Record("InvalidateWindowContent"); }
void ApplyToSelection(FileRecord*, FormatAttribute attribute, Boolean recordUndo) {
  Record("ApplyToSelection " + std::to_string(int(attribute)) + " " +
         std::to_string(int(recordUndo)));
}
void DoSetAlignment(FileRecord*) { Record("DoSetAlignment"); }
void DoObjectOptions(FileRecord*) { Record("DoObjectOptions"); }
void DoTextFormat(FileRecord*) { Record("DoTextFormat"); }
void DoNumberFormat(FileRecord*) { Record("DoNumberFormat"); }
void DoDateFormat(FileRecord*) { Record("DoDateFormat"); }
void DoTimeFormat(FileRecord*) { Record("DoTimeFormat"); }
void DoGraphicFormat(FileRecord*) { Record("DoGraphicFormat"); }
void DoFieldFormat(FileRecord*) { Record("DoFieldFormat"); }
void DoFieldBorders(FileRecord*) { Record("DoFieldBorders"); }
Boolean DoPortalSetup(FileRecord*) {
  Record("DoPortalSetup");
  return 1;
}
void SetMeasurementUnit(FileRecord*, uint8_t unit) {
  Record("SetMeasurementUnit " + std::to_string(int(unit)));
}
void DrawSizePalette() { Record("DrawSizePalette"); }
// The layout order holds positions 1 to 5, keys "L1" to "L5"; the window's layouts menu is
// the test's.
namespace {
// Null except while the submenu test sets it. That test puts it back to null at its end, since it
// outlives the fixture.
MenuHandle gWindowLayouts = nullptr;
}  // namespace
TbMenu* PrepareLayoutsMenu(FileRecord*) {
  Record("PrepareLayoutsMenu");
  return gWindowLayouts;
}
// Logs the position as asked for, before the limit is applied, then writes the limited one back to
// the caller. Position 9 is logged as 9, becomes 5 and gives the key "L5". The limit also keeps
// the number to one digit, which the key's third byte depends on.
void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord*) {
  Record("LayoutNameByNumber " + std::to_string(*position));
  *position = std::min<int32_t>(*position, 5);
  // The key is a Pascal string: its first byte is the length, and no zero byte ends it.
  key[0] = 2;
  key[1] = 'L';
  key[2] = uint8_t('0' + *position);
}
void GoToLayout(FileRecord*, ConstStr255Param key) {
  // The text starts after the length byte and is cut by it, so a key of 2, 'L', '3' is logged as
  // "GoToLayout L3".
  Record("GoToLayout " + std::string(reinterpret_cast<const char*>(key + 1), key[0]));
}

namespace {

using Calls = std::vector<std::string>;

class LayoutMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The member has no initializer, so this clears the record before the mode is set. The log is
    // global and would otherwise keep the calls of the test before.
    file = FileRecord{};
    file.mode = kLayoutMode;
    gCalls.clear();
  }
  // Empties the log first and returns a copy, so a result holds the calls of this one command and
  // stays valid after the next Run.
  Calls Run(int16_t menu, int16_t item) {
    gCalls.clear();
    LayoutMenuCommand(&file, menu, item);
    return gCalls;
  }
  FileRecord file;
};

TEST_F(LayoutMenus, TheModeMenusLayoutItems) {
  const struct {
    int16_t item;
    Calls calls;
  } cases[] = {
      {6, {"NewLayoutCommand"}},       {7, {"DuplicateLayout"}},
      {8, {"DeleteLayout 1"}},         {10, {"LayoutSetupCommand"}},
      {11, {"PartSetupDialog"}},      {13, {"SetLayoutOrderDialog"}},
      {14, {"SetTabOrderCommand"}},    {15, {}},
      {5, {}},                         {16, {}},
  };
  // Items 5, 15 and 16 must reach none of the fakes. The item number is streamed so that a failing
  // row names itself.
  for (const auto& c : cases) EXPECT_EQ(Run(23, c.item), c.calls) << c.item;
  // A step that asks for no dialog deletes without asking.
  ScriptEngine.running = 1;
  // Together with the running flag, option 0x20 turns the confirm argument from the 1 in the table
  // to 0. Both fields belong to the global ScriptEngine, so they are cleared again for the tests
  // that follow.
  ScriptEngine.currentStep.options = 0x20;
  EXPECT_EQ(Run(23, 8), (Calls{"DeleteLayout 0"}));
  ScriptEngine.running = 0;
  ScriptEngine.currentStep.options = 0;
}

TEST_F(LayoutMenus, EachShowItemTogglesItsBitAndRedrawsWhatItShows) {
  const struct {
    int16_t item;
    int16_t bit;
    Calls on, off;
  } cases[] = {
      {1, 5, {"ToggleSizePalette 1"}, {"ToggleSizePalette 0"}},
      {2, 8, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {3, 23, {"InvalidateRulers", "InvalidateWindowContent"},
       {"InvalidateRulers", "InvalidateWindowContent"}},
      {4, 4, {"InvalidateRulers", "InvalidateWindowContent"},
       {"InvalidateRulers", "InvalidateWindowContent"}},
      {5, 2, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {6, 3, {"PlaceTSquares 1"}, {"PlaceTSquares 0"}},
      {8, 11, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {9, 6, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {10, 10, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {11, 9, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {12, 12, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
      {13, 13, {"InvalidateWindowContent"}, {"InvalidateWindowContent"}},
  };
  // Runs each item twice, from a clear bit to a set one and back. Item 1 has bit 5, so 0x80
  // becomes 0xA0 and then 0x80 again. The on and off lists differ for items 1 and 6 alone, whose
  // routines are passed the new state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(ShowItemViewBit(c.item), c.bit);
    file.viewOptions = 0x80;  // the status area's bit stays as it is
    EXPECT_EQ(Run(24, c.item), c.on);
    EXPECT_EQ(file.viewOptions, 0x80u | (1u << c.bit));
    EXPECT_EQ(Run(24, c.item), c.off);
    EXPECT_EQ(file.viewOptions, 0x80u);
  }
  // Item 7 and items outside the menu change nothing.
  for (int16_t item : {0, 7, 14}) {
    // Set again for each item, so a change made by one cannot hide in the check of the next.
    file.viewOptions = 0x80;
    EXPECT_TRUE(Run(24, item).empty()) << item;
    EXPECT_EQ(file.viewOptions, 0x80u) << item;
  }
}

TEST_F(LayoutMenus, ArrangeItemsApplyTheirAttributeToTheSelection) {
  const struct {
    int16_t item;
    Calls calls;
  } cases[] = {
      {1, {"ApplyToSelection 1 1"}},  {2, {"ApplyToSelection 2 1"}},
      {3, {"ApplyToSelection 3 1"}},  {4, {"ApplyToSelection 4 1"}},
      {5, {"ApplyToSelection 30 1"}}, {6, {"ApplyToSelection 32 1"}},
      {7, {"ApplyToSelection 31 1"}}, {8, {"ApplyToSelection 33 1"}},
      {9, {}},                        {10, {"ApplyToSelection 35 1"}},
      {11, {"DoSetAlignment"}},       {12, {}},
  };
  // Items 1 to 4 carry their own number as the attribute, but 6 and 7 cross over: item 6 sends 32
  // and item 7 sends 31. The second number is the undo flag, 1 in each row that applies an
  // attribute.
  for (const auto& c : cases) EXPECT_EQ(Run(25, c.item), c.calls) << c.item;
  // Item 13 switches grid snapping (view option bit 1) over and back.
  file.viewOptions = 0x80;
  // Bit 1 is 0x02, so 0x80 becomes 0x82. The empty log shows that none of the recorded redraw
  // routines runs for this switch.
  EXPECT_TRUE(Run(25, 13).empty());
  EXPECT_EQ(file.viewOptions, 0x82u);
  Run(25, 13);
  EXPECT_EQ(file.viewOptions, 0x80u);
}

TEST_F(LayoutMenus, FormatItemsOpenTheirDialogs) {
  const struct {
    int16_t item;
    Calls calls;
  } cases[] = {
      {8, {"DoTextFormat"}},     {9, {"DoNumberFormat"}},   {10, {"DoDateFormat"}},
      {11, {"DoTimeFormat"}},    {12, {"DoGraphicFormat"}}, {13, {"DoPortalSetup"}},
      {14, {"DoObjectOptions"}}, {16, {"DoFieldFormat"}},   {17, {"DoFieldBorders"}},
      {1, {}},                   {7, {}},                   {15, {}},
      {19, {}},
  };
  // The rows with an empty list are items that must open none of the recorded dialogs.
  for (const auto& c : cases) EXPECT_EQ(Run(26, c.item), c.calls) << c.item;
}

TEST_F(LayoutMenus, UnitsItemsSetTheWindowsUnitAndRedrawTheSizePalette) {
  const struct {
    int16_t item;
    Calls calls;
  } cases[] = {
      {1, {"InvalidateRulers", "SetMeasurementUnit 2", "DrawSizePalette"}},
      {2, {"InvalidateRulers", "SetMeasurementUnit 0", "DrawSizePalette"}},
      {3, {"InvalidateRulers", "SetMeasurementUnit 1", "DrawSizePalette"}},
      {0, {}},
      {4, {}},
  };
  // The unit is not the item number: items 1, 2 and 3 give units 2, 0 and 1, which is (item + 1)
  // modulo 3. Items 0 and 4, just outside that range, must not reach SetMeasurementUnit.
  for (const auto& c : cases) EXPECT_EQ(Run(27, c.item), c.calls) << c.item;
}

TEST_F(LayoutMenus, NoFileOrAnotherMenuDoesNothing) {
  // The next call bypasses Run, so the log is emptied by hand. Menu 24, item 1 would log a palette
  // call if a file were given. Menus 22 and 28 lie just outside the handled 23 to 27.
  gCalls.clear();
  LayoutMenuCommand(nullptr, 24, 1);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(Run(22, 1).empty());
  EXPECT_TRUE(Run(28, 1).empty());
}

// An item of the layouts submenu goes to the layout at its place, as the layout pop-up does;
// the current layout's item and no item do nothing.
TEST_F(LayoutMenus, TheLayoutsSubmenuGoesToTheLayoutAtItsPlace) {
  // Number and key describe the same layout, "L2" at position 2. Item 2 must then log nothing at
  // all, not even the name lookup, while item 3 looks up position 3 and goes to "L3".
  file.currentLayoutNumber = 2;
  file.currentLayoutKey[0] = 2;
  file.currentLayoutKey[1] = 'L';
  file.currentLayoutKey[2] = '2';
  const struct {
    int16_t item;
    Calls calls;
  } cases[] = {
      {3, {"LayoutNameByNumber 3", "GoToLayout L3"}},
      {1, {"LayoutNameByNumber 1", "GoToLayout L1"}},
      {2, {}},
      {0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(kLayoutsSubmenuId, c.item), c.calls) << c.item;
}

// Only a window in Layout mode lists its layouts menu as the submenu of the Mode menu's item;
// another window's menu, or another mode, takes it out again.
TEST_F(LayoutMenus, OnlyLayoutModeListsTheWindowsLayoutsMenu) {
  MenuHandle mode = ML_NewMenu(kLayoutModeMenuId, reinterpret_cast<const unsigned char*>("\x04Mode"));
  M_AppendMenu(mode, reinterpret_cast<const unsigned char*>("\x07Layouts"));
  // By the Mac Toolbox convention, command character 27 says that the item opens a submenu, and
  // the item's mark holds that submenu's id.
  SetItemCmd(mode, 1, 27);
  SetItemMark(mode, 1, kLayoutsSubmenuId);
  M_InsertMenu(mode, -1);
  // Both menus are made with the same id and title, so comparing handles is what tells which of
  // them is listed.
  MenuHandle own = ML_NewMenu(kLayoutsMenuId, reinterpret_cast<const unsigned char*>("\x01x"));
  MenuHandle other = ML_NewMenu(kLayoutsMenuId, reinterpret_cast<const unsigned char*>("\x01x"));
  gWindowLayouts = own;
  ListLayoutsSubmenu(&file);
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), own);
  ListLayoutsSubmenu(&file);  // already listed: stays, once
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), own);
  gWindowLayouts = other;  // another window comes to the front
  ListLayoutsSubmenu(&file);
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), other);
  file.mode = kBrowseMode;
  // The earlier calls in Layout mode may have logged PrepareLayoutsMenu, so the log is emptied to
  // judge the Browse mode call alone.
  gCalls.clear();
  ListLayoutsSubmenu(&file);
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), nullptr);
  EXPECT_TRUE(gCalls.empty()) << "not built outside Layout mode";
  file.mode = kLayoutMode;
  // Lists the menu again first, so that the call with no file has something to take out.
  ListLayoutsSubmenu(&file);
  ListLayoutsSubmenu(nullptr);
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), nullptr);
  gWindowLayouts = nullptr;  // a window without a layouts menu
  ListLayoutsSubmenu(&file);
  EXPECT_EQ(ML_GetMHandle(kLayoutsSubmenuId), nullptr);
  M_DisposeMenu(own);
  M_DisposeMenu(other);
  // This menu was inserted in the list, so it is taken out by its id before its handle is disposed
  // of.
  ML_DeleteMenu(kLayoutModeMenuId);
  M_DisposeMenu(mode);
}

}  // namespace
