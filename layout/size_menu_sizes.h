// The Size menu (13): the point sizes behind items 1 to 11, item 13 "&Custom..." and item
// 14, the custom size, whose text is the size followed by " Point".
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

constexpr int16_t kSizeMenuCustomItem = 13, kSizeMenuCustomSizeItem = 14;

// Read from the menu's texts whenever a dialog builds a pop-up from it (FillSizeMenuSizes).
extern int16_t SizeMenuSizes[11];

// Items 1 to 11 of the menu read into SizeMenuSizes (an item without digits keeps its entry).
void FillSizeMenuSizes(MenuHandle sizeMenu);
// The item (1 to 11) whose size is size; 0 when none is.
int16_t SizeMenuItemOfSize(int16_t size);
// size followed by " Point" (item 10 of string list 32767): the custom item's text.
void SizeMenuCustomText(int32_t size, Str255 text);

// Dialog 5027: the edit takes whole numbers 1 to 500, starting with the digits of sizeText.
// OK: true, sizeText the new size followed by " Point"; Cancel: false, sizeText unchanged.
Boolean CustomSizeDialog(Str255 sizeText);
