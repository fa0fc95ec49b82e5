// The window's layouts menu: one item per layout in layout order, its text the layout's name
// and its command character 1 when the layout is left out of the menu. The status area's
// layout pop-up shows this menu.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct TbMenu;

// Menu 100, the window's layouts menu.
constexpr int16_t kLayoutsMenuId = 100;

// Rebuilds the menu from the layout order and the layouts index (made the first time), sets
// the window's current position on the way and clears the stale bit.
void BuildLayoutsMenu(FileRecord* file);
// Brings the item of the layout at position up to date after the layout was added, renamed,
// changed or (deleted) removed; rebuilds the whole menu when the item counts do not agree.
void UpdateLayoutsMenuItem(FileRecord* file, const unsigned char* key, int32_t position,
                           Boolean deleted);

// The menu as the status area's layout pop-up shows it: rebuilt first when it is stale (the
// window's pending bit or the layout state's own bit), the current layout's item checked.
// Nil when the window has no layouts menu.
TbMenu* PrepareLayoutsMenu(FileRecord* file);
// The menu text of a layout (its name, "&" shown as itself): the current layout's position
// for the current key, another key's position looked up (0 when the lookup found another
// layout); empty for a position outside the layouts. key nil: position as given.
void LayoutMenuText(FileRecord* file, const unsigned char* key, int32_t position, Str255 text);
// True when position names a layout whose item carries no exclusion mark.
Boolean LayoutInMenu(int32_t position, FileRecord* file);
