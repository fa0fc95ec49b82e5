// The context menu of the active field: for text the Format menu's Font, Size, Style and Text
// Color lent to it, for a container its own actions, then Cut, Copy and Paste; a choice runs
// as the menu-bar command it stands for.
#pragma once

#include <cstdint>

#include "context_menus.h"
#include "tb_events.h"
#include "tb_menus.h"

constexpr int16_t kFieldContextMenuId = 127;
constexpr int16_t kFieldContextMenuItems = 64;

// A right-button press at event->where (window coordinates) inside the active field.
void ShowFieldContextMenu(const EventRecord* event);

// The active container's items, from its value's parts: "Record Sound" for an empty field
// (enabled when recording exists and the field may change), "Play Sound" for a sound, "Play
// QuickTime" for a movie (enabled when movies are available), each the default item with a
// separator after it and standing for Edit's Select All, which performs the action; an OLE
// object's verbs from the Objects menu.
void AppendContainerMenuItems(MenuHandle popup, ContextMenuCommand* table, int16_t* count);
