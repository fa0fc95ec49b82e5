// Pop-up menus at the pointer or under a control: the program's own menus shown with the
// native pop-up, the choice returned as (menu id << 16) | item, 0 when nothing was chosen.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

constexpr uint16_t kPopUpCurrentItemAtPoint = 0x20;
constexpr uint16_t kPopUpUseExclusionRect = 0x40;
constexpr uint16_t kPopUpRecalcSize = 0x08;

// Set by the caller before a pop-up with kPopUpUseExclusionRect (screen coordinates).
extern Rect PopUpExclusionRect;
// True while a pop-up is shown.
extern Boolean PopUpMenuInProgress;

// left and top are screen coordinates; button 2 tracks the left button only.
uint32_t DoPopUpMenu(int32_t passOn, void* owner, uint16_t flags, int16_t button, int16_t left,
                     int16_t top, MenuHandle menu);
uint32_t PopUpMenuInPort(uint16_t flags, int16_t button, int32_t unused, int16_t left, int16_t top,
                         MenuHandle menu);
void RecalcMenuSize(MenuHandle menu);
// Outlined sizes of the Size menu: not shown on this platform.
void SetSizeItemStyle(int16_t style, int16_t item, MenuHandle menu);
