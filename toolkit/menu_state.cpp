/*
 * Answers and changes the enabled and checked state of menus and their items. Routines given an id
 * turn it into a handle through TableMenu and then work as the handle-based ones do.
 * IsCommandEnabled runs AdjustMenus before it reads the state, so the answer is current for the
 * file.
 */
#include "menu_state.h"

#include "menu_setup.h"
#include "tb_resources.h"

// Item 17, for example, gives 1 << 1 = 2, moved up to 0x00020000.
uint32_t MenuEnableBit(int16_t item) {
  if (item < 0 || item > 31) return 0;
  if (item < 16) return uint32_t(uint16_t(1u << item));
  return uint32_t(uint16_t(1u << (item - 16))) << 16;
}

Boolean IsMenuEnabled(MenuHandle menu) { return menu && ItemEnabled(menu, 0); }

Boolean IsMenuItemEnabled(MenuHandle menu, int16_t item) {
  if (!IsMenuEnabled(menu)) return false;
  return item == 0 || ItemEnabled(menu, item);
}

void CheckOnlyMenuItem(MenuHandle menu, int16_t item) {
  if (!menu) return;
  int16_t count = CountMItems(menu);
  for (int16_t i = 1; i <= count; ++i) CheckItem(menu, i, i == item);
}

namespace {

// The range is checked before MenuTable is indexed, so a stray id gives nil instead of a read
// outside it.
MenuHandle TableMenu(int16_t menuId) {
  if (menuId < kFirstTableMenu || menuId > kLastTableMenu) return nullptr;
  return MenuTable[menuId];
}

void SetItemEnabled(MenuHandle menu, int16_t item, Boolean enable) {
  if (enable)
    EnableItem(menu, item);
  else
    DisableItem(menu, item);
}

}  // namespace

void EnableMenuById(int16_t menuId, Boolean enable) {
  if (MenuHandle m = TableMenu(menuId)) SetItemEnabled(m, 0, enable);
}

void EnableMenuItemById(int16_t menuId, int16_t item, Boolean enable) {
  if (MenuHandle m = TableMenu(menuId)) SetItemEnabled(m, item, enable);
}

void EnableMenuItemsById(int16_t menuId, uint32_t items, Boolean enable) {
  MenuHandle m = TableMenu(menuId);
  if (!m) return;
  for (int16_t item = 1; item <= 31; ++item)
    if (items & MenuEnableBit(item)) SetItemEnabled(m, item, enable);
}

Boolean IsCommandEnabled(FileRecord* file, int16_t menuId, int16_t item) {
  MenuHandle m = TableMenu(menuId);
  if (!m) return false;
  // A script step may ask while the updater itself runs: let it through once.
  Boolean saved = AdjustingMenus;
  AdjustingMenus = 0;
  AdjustMenus(file, menuId);
  AdjustingMenus = saved;
  // The handle is looked up again, so an entry replaced during AdjustMenus is not read through the
  // old one.
  return IsMenuItemEnabled(TableMenu(menuId), item);
}

void AppendStrListToMenu(MenuHandle menu, int16_t listId) {
  if (!menu) return;
  static const unsigned char kPlaceholder[] = {1, 'x'};
  // Stopping below 0x7FFF keeps the 16-bit index from overflowing when no empty string ends the
  // list.
  for (int16_t index = 1; index < 0x7FFF; ++index) {
    Str255 text;
    GetIndString(text, listId, index);
    if (text[0] == 0) return;
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, CountMItems(menu), text);
  }
}
