// Context pop-up menus built from copies of menu-bar items, so that a choice in them maps
// back to an ordinary command.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

constexpr int16_t kKeepChosenValue = -2;
constexpr int16_t kNoCommand = -1;

// One entry per item of a pop-up: the pop-up (or submenu) id, the menu-bar menu and item.
struct ContextMenuCommand {
  int16_t popupId;
  int16_t menuId;
  int16_t item;
};

void SetContextMenuEntry(ContextMenuCommand* table, int16_t popupItem, int16_t popupId,
                         int16_t menuId, int16_t item);
// Appends a copy of a menu-bar item (text without accelerator, enabled as in the bar); a
// hierarchical item keeps its submenu, whose choices keep their own command.
void AppendCommandToContextMenu(MenuHandle popup, int16_t menuId, int16_t item,
                                ContextMenuCommand* table, int16_t* count);
// Appends item index of STR_ list listId, enabled or not, standing for the menu-bar
// command (menuId, item); kNoCommand for none.
void AppendStringToContextMenu(MenuHandle popup, int16_t listId, int16_t index, Boolean enabled,
                               int16_t menuId, int16_t item, ContextMenuCommand* table,
                               int16_t* count);
// Lends items 1, 2, 3 and 6 of a menu with their submenus to the pop-up, then a separator.
// While lent, the menu's own items do not open them (a submenu lives in one menu at a
// time); RestoreSharedSubmenus gives them back after the pop-up closed.
void AppendSharedSubmenus(int16_t menuId, MenuHandle popup, ContextMenuCommand* table,
                          int16_t* count);
void RestoreSharedSubmenus(int16_t menuId);
// The Objects menu's verbs (item 5 up to the item before Convert, its last), the first
// as the pop-up's default item, then a separator when there was one.
void AppendObjectVerbs(MenuHandle popup, int16_t* count, ContextMenuCommand* table);
// Edit's Cut, Copy and Paste.
void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuCommand* table);
// A menu of the resource library under a new id; nil when the library lacks it.
MenuHandle NewContextMenu(int16_t id, int16_t menuId);
// Maps the choice (menu id and item as the pop-up reported them) to the menu-bar command;
// false when the choice has no command.
Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item,
                             const ContextMenuCommand* table, int16_t count);
