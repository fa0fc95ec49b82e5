// The window's layouts menu: one item per layout in layout order, its text the layout's name
// and its command character 1 when the layout is left out of the menu. The status area's
// layout pop-up shows this menu.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Menu 100, the window's layouts menu.
constexpr int16_t kLayoutsMenuId = 100;

// Rebuilds the menu from the layout order and the layouts index (made the first time), sets
// the window's current position on the way and clears the stale bit.
void BuildLayoutsMenu(FileRecord* file);
// Brings the item of the layout at position up to date after the layout was added, renamed,
// changed or (deleted) removed; rebuilds the whole menu when the item counts do not agree.
void UpdateLayoutsMenuItem(FileRecord* file, const unsigned char* key, int32_t position,
                           Boolean deleted);
