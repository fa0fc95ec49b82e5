// Layout mode's own menus: its Mode menu's layout items (23), Show (24), Arrange (25), its
// Format menu's object dialogs (26) and the measurement units (27).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kLayoutModeMenuId = 23, kShowMenuId = 24, kArrangeMenuId = 25,
                  kLayoutFormatMenuId = 26, kUnitsMenuId = 27;
// The window's layouts menu, which the Mode menu's "La&youts" item opens in Layout mode.
constexpr int16_t kLayoutsSubmenuId = 100;

// The view option bit each Show item toggles (item 1 up to 13); -1: the item has none.
int16_t ShowItemViewBit(int16_t item);
// The arrange attribute of an Arrange item; 0 for the items that apply none.
int16_t ArrangeItemAttribute(int16_t item);
// The window's unit code of a Units item (pixels, inches, centimetres); -1 for none.
int16_t UnitsItemUnit(int16_t item);

// The dispatcher has ended field editing (without commit), sent items 1 to 4 of menu 23 to
// the Mode menu and refused menu 26 when the layout may not change. An item of the layouts
// submenu goes to its layout, as the status area's layout pop-up does.
void LayoutMenuCommand(FileRecord* file, int16_t menuId, int16_t item);

// Before the menus open: in Layout mode the window's layouts menu (brought up to date, the
// current layout checked) becomes the listed submenu that the Mode menu's item opens; in
// another mode, or without a window, no layouts menu is listed.
void ListLayoutsSubmenu(FileRecord* file);
