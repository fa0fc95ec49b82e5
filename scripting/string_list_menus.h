// Pop-up menus made from the resource library's string lists.
#pragma once

#include <cstdint>

#include "tb_menus.h"

// Appends item index of STR_ list to the menu, taken literally.
void AppendIndStringItem(MenuHandle menu, int16_t list, int16_t index);
// A new menu of the list's items first to last; nil without memory.
MenuHandle NewTextMenu(int16_t id, int16_t list, int16_t first, int16_t last);
