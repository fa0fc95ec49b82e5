// Context pop-up menus built from copies of menu-bar items, so that a choice in them maps
// back to an ordinary command.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

constexpr int16_t kKeepChosenValue = -2;
constexpr int16_t kNoCommand = -1;

// One entry per item of a pop-up: the pop-up (or submenu) id, the menu-bar menu and item.
struct ContextMenuEntry {
  int16_t popupId;
  int16_t menuId;
  int16_t item;
};

void SetContextMenuEntry(ContextMenuEntry* table, int16_t popupItem, int16_t popupId,
                         int16_t menuId, int16_t item);
// Appends a copy of a menu-bar item (text without accelerator, enabled as in the bar); a
// hierarchical item keeps its submenu, whose choices keep their own command.
void AppendCommandToContextMenu(MenuHandle popup, int16_t menuId, int16_t item,
                                ContextMenuEntry* table, int16_t* count);
// Edit's Cut, Copy and Paste.
void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuEntry* table);
// A menu of the resource library under a new id; nil when the library lacks it.
MenuHandle NewContextMenu(int16_t id, int16_t menuId);
// Maps the choice (menu id and item as the pop-up reported them) to the menu-bar command;
// false when the choice has no command.
Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item,
                             const ContextMenuEntry* table, int16_t count);
