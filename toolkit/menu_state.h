// Enabled and checked state of menu items, and whether a menu command is available now.
// Menus are addressed by handle or by id through the shell's MenuTable; a nil menu or an
// id without a menu makes every routine do nothing (or answer false).
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

// Bit n of the enable flags for item n (bit 0 the whole menu), built in 16-bit halves:
// items 16 to 31 land in the high word. Items outside 0..31 have no bit (0).
uint32_t MenuEnableBit(int16_t item);
Boolean IsMenuEnabled(MenuHandle menu);
// The menu is enabled and the item itself is: answered from the menu's own item state,
// so items past 31 are as disabled as the menu says. A missing item is not enabled.
Boolean IsMenuItemEnabled(MenuHandle menu, int16_t item);
// Checks that item and unchecks every other one; item 0 clears every check mark.
void CheckOnlyMenuItem(MenuHandle menu, int16_t item);
void EnableMenuById(int16_t menuId, Boolean enable);
void EnableMenuItemById(int16_t menuId, int16_t item, Boolean enable);
// Items by the bits of a MenuEnableBit set (bit 0, the whole menu, is left alone).
void EnableMenuItemsById(int16_t menuId, uint32_t items, Boolean enable);
// Brings the menu up to date for the file's window (even while the menu updater runs;
// its re-entry guard is left as it was) and answers whether the item is enabled. False
// for ids outside 2..27 and for ids without a menu.
Boolean IsCommandEnabled(FileRecord* file, int16_t menuId, int16_t item);
// Appends the strings of STR_ list listId, up to the first empty one, as items. Each is
// set after a placeholder is appended, so "(", "/" and the like stay plain text.
void AppendStrListToMenu(MenuHandle menu, int16_t listId);
