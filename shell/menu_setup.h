// The program's menus: loaded once from the resource library, numbered as the command
// dispatcher numbers commands, swapped with the window mode, adjusted before every
// command.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kFirstTableMenu = 2;
constexpr int16_t kLastTableMenu = 27;
constexpr int16_t kFileMenuId = 2;
constexpr int16_t kEditMenuId = 3;
constexpr int16_t kModeMenuId = 4;
constexpr int16_t kScriptsMenuId = 7;
constexpr int16_t kWindowMenuId = 8;
constexpr int16_t kFontMenuId = 11;
constexpr int16_t kSizeMenuId = 13;
constexpr int16_t kHelpMenuId = 36;

// Menu handles by id; nil for an id the resource library lacks.
extern MenuHandle MenuTable[kLastTableMenu + 1];
// The state class the menus follow, recomputed by every AdjustMenus.
extern uint8_t MenuContext;
// The mode whose menus are in the bar: 2 the Layout-mode menus, else menus 4 to 6.
extern int16_t MenuBarMode;
extern Boolean AdjustingMenus;
// True while AdjustMenus brings every menu up to date (not one menu alone).
extern Boolean FullMenuAdjustment;
// Point sizes of Size menu items 1 to 11.
extern int16_t SizeMenuPoints[12];

// What the menu context is decided from.
struct MenuStateSnapshot {
  Boolean anyWindow;           // a document window or another program window is up
  Boolean otherProgramWindow;  // with no window: another window of the program exists
  Boolean modelessDialog;
  Boolean documentWindow;
  Boolean scriptRunning;
  Boolean scriptPaused;
  Boolean privilegeBit12;
  Boolean privilegeBit11;
  Boolean inPlaceObjectActive;  // an embedded object is active in place
};

uint8_t DetermineMenuContext(const MenuStateSnapshot& state, Boolean fullAdjustment);

// Adds to menus 2, 3 and 4 an absent item at every command number the shown menu lacks.
void NumberMenuItems(MenuHandle menu);

void InitMenus();
void DisposeMenus();
// The colour and pattern menus as palettes (Windows only: the program's start-up).
void SetUpOwnerDrawnMenus();
void AdjustMenus(FileRecord* file, int16_t menuId);  // menuId 0: every menu and the bar
// Puts the menus of the mode into the bar; true when the bar changed.
Boolean SwapModeMenus(uint8_t mode);
// The accelerator table the message loop translates with follows the mode: Layout mode's
// (the library holds none, so Layout mode has no accelerators), else Browse's.
void SelectModeAccelerators(uint8_t mode);
// The text of an item without its ampersand and accelerator text.
void MenuItemPlainText(MenuHandle menu, int16_t item, Str255 text);
