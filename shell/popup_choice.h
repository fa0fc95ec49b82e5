// What a pop-up menu's choice means: the kind of each menu and the translation of the
// command the native pop-up returned into (menu id << 16) | item.
#pragma once

#include <cstdint>

#include "tb_types.h"

// 0: shown by the toolbox's own pop-up before Windows 4.0, items returned as they are;
// 1: always the native pop-up; 2: the native pop-up, inserted as a submenu while shown.
int16_t PopUpMenuKind(int16_t menuId);
// Whether a menu of the kind goes to the toolbox's own pop-up on a Windows of the version
// (major * 256 + minor): kind 0 before 4.0.
Boolean UsesToolboxPopUp(int16_t kind, uint16_t windowsVersion);

// The result of a native pop-up that returned command (0: nothing chosen). The Font
// menu's configuration item runs its dialog and yields 0.
uint32_t PopUpChoice(int16_t kind, int16_t menuId, uint32_t command);
