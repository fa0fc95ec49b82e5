#include "context_menus.h"

#include <initializer_list>

#include "menu_setup.h"

namespace {
constexpr int16_t kSubmenuCommandChar = 27;
}

void SetContextMenuEntry(ContextMenuEntry* table, int16_t popupItem, int16_t popupId,
                         int16_t menuId, int16_t item) {
  if (popupItem < 1) return;
  table[popupItem - 1] = {popupId, menuId, item};
}

void AppendCommandToContextMenu(MenuHandle popup, int16_t menuId, int16_t item,
                                ContextMenuEntry* table, int16_t* count) {
  MenuHandle source = ML_GetMHandle(menuId);
  if (!source || !popup || ML_IsItemAbsent(source, item)) return;
  Str255 text;
  MenuItemPlainText(source, item, text);
  Str255 none = {1, ' '};  // an empty text would be taken for no item at all
  M_AppendMenu(popup, text[0] ? text : none);
  const int16_t at = CountMItems(popup);
  SetItem(popup, at, text[0] ? text : none);  // the copy's text as it is, "(" and all
  if (ItemEnabled(source, item))
    EnableItem(popup, at);
  else
    DisableItem(popup, at);
  int16_t cmdChar = 0, mark = 0;
  GetItemCmd(source, item, &cmdChar);
  GetItemMark(source, item, &mark);
  if (cmdChar == kSubmenuCommandChar) {
    SetItemCmd(popup, at, kSubmenuCommandChar);
    SetItemMark(popup, at, mark);
    SetContextMenuEntry(table, at, mark, kKeepChosenValue, kKeepChosenValue);
  } else {
    SetContextMenuEntry(table, at, GetMenuID(popup), menuId, item);
  }
  *count = at;
}

void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuEntry* table) {
  for (int16_t item : {3, 4, 5}) AppendCommandToContextMenu(popup, kEditMenuId, item, table, count);
}

MenuHandle NewContextMenu(int16_t id, int16_t menuId) {
  MenuHandle menu = ML_GetMenu(menuId);
  if (menu) SetMenuID(menu, id);
  return menu;
}

Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item,
                             const ContextMenuEntry* table, int16_t count) {
  if (*menuId == popupId) {
    if (*item < 1 || *item > count) return 0;
    const ContextMenuEntry& entry = table[*item - 1];
    if (entry.menuId == kNoCommand || entry.item == kNoCommand) return 0;
    *menuId = entry.menuId;
    *item = entry.item;
    return 1;
  }
  // A choice inside a submenu: the entry that opened it.
  for (int16_t i = 0; i < count; ++i) {
    const ContextMenuEntry& entry = table[i];
    if (entry.popupId != *menuId || entry.popupId == popupId) continue;
    if (entry.menuId == kNoCommand) return 0;
    if (entry.menuId != kKeepChosenValue) *menuId = entry.menuId;
    if (entry.item != kKeepChosenValue) *item = entry.item;
    return 1;
  }
  return 0;
}
