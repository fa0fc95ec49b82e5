/*
 * Builds pop-up menus out of copied menu-bar items, together with a table that leads each choice
 * back to its command. Each append function adds an item to the pop-up, writes the table entry of
 * the same position and updates the caller's count; MapContextMenuChoice later reads that table.
 * Submenus can also be lent from a menu-bar menu: AppendSharedSubmenus records them in Lent, and
 * RestoreSharedSubmenus must be called once the pop-up is done with.
 */
#include "context_menus.h"

#include <initializer_list>

#include "menu_setup.h"
#include "tb_resources.h"

namespace {
// The Menu Manager's sign for a hierarchical item: with this command character, the item's mark
// holds the submenu's id.
constexpr int16_t kSubmenuCommandChar = 27;
constexpr int16_t kObjectsMenuId = 21;
constexpr int16_t kFirstObjectVerb = 5;
// The positions match LentSubmenus::marks one to one, so the array, the marks and the two loops up
// to 4 must change together.
constexpr int16_t kSharedItems[] = {1, 2, 3, 6};

// The submenu marks of the items a menu lends, kept until they are given back.
struct LentSubmenus {
  // The submenu's id, or 0 for an item that had no submenu.
  int16_t marks[4];
  Boolean lent;
};
LentSubmenus Lent[kLastTableMenu + 1] = {};

void AppendSeparator(MenuHandle popup, ContextMenuCommand* table, int16_t* count) {
  const unsigned char separator[] = {1, '-'};
  M_AppendMenu(popup, separator);
  const int16_t at = CountMItems(popup);
  // A separator gets an entry too, so that table positions keep matching item numbers.
  SetContextMenuEntry(table, at, GetMenuID(popup), kNoCommand, kNoCommand);
  *count = at;
}
}  // namespace

void SetContextMenuEntry(ContextMenuCommand* table, int16_t popupItem, int16_t popupId,
                         int16_t menuId, int16_t item) {
  // Items count from 1 and the table from 0, so item 3 is table[2]. The caller's table needs room
  // for every item of the pop-up.
  if (popupItem < 1) return;
  table[popupItem - 1] = {popupId, menuId, item};
}

void AppendCommandToContextMenu(MenuHandle popup, int16_t menuId, int16_t item,
                                ContextMenuCommand* table, int16_t* count) {
  MenuHandle source = ML_GetMHandle(menuId);
  // An absent item adds nothing and leaves the count as it was; AppendObjectVerbs relies on this.
  if (!source || !popup || ML_IsItemAbsent(source, item)) return;
  Str255 text;
  MenuItemPlainText(source, item, text);
  Str255 none = {1, ' '};  // an empty text would be taken for no item at all
  M_AppendMenu(popup, text[0] ? text : none);
  // The position is read back from the pop-up, so items it already had are counted in.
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
    // The entry is filed under the submenu's id, because that is the menu a choice inside it
    // reports.
    SetContextMenuEntry(table, at, mark, kKeepChosenValue, kKeepChosenValue);
  } else {
    SetContextMenuEntry(table, at, GetMenuID(popup), menuId, item);
  }
  *count = at;
}

void AppendStringToContextMenu(MenuHandle popup, int16_t listId, int16_t index, Boolean enabled,
                               int16_t menuId, int16_t item, ContextMenuCommand* table,
                               int16_t* count) {
  if (!popup) return;
  Str255 text;
  GetIndString(text, listId, index);
  Str255 none = {1, ' '};  // an empty text would be taken for no item at all
  M_AppendMenu(popup, text[0] ? text : none);
  const int16_t at = CountMItems(popup);
  SetItem(popup, at, text[0] ? text : none);  // as it is: "(" and "-" are not markup here
  if (enabled)
    EnableItem(popup, at);
  else
    DisableItem(popup, at);
  // With kNoCommand the item can be shown, even enabled, but choosing it maps to nothing.
  SetContextMenuEntry(table, at, GetMenuID(popup), menuId, item);
  *count = at;
}

void AppendSharedSubmenus(int16_t menuId, MenuHandle popup, ContextMenuCommand* table,
                          int16_t* count) {
  MenuHandle source = ML_GetMHandle(menuId);
  if (!source || !popup || menuId < 0 || menuId > kLastTableMenu) return;
  LentSubmenus& lent = Lent[menuId];
  for (int i = 0; i < 4; ++i) {
    const int16_t item = kSharedItems[i];
    // The copy has to be made before the source is stripped below, since it reads the submenu from
    // the source item.
    AppendCommandToContextMenu(popup, menuId, item, table, count);
    int16_t cmdChar = 0, mark = 0;
    GetItemCmd(source, item, &cmdChar);
    GetItemMark(source, item, &mark);
    // On a second lending the source's marks are already 0, and saving them again would lose the
    // submenus for good.
    if (lent.lent && lent.marks[i] != 0) continue;  // lent already: keep what is to come back
    lent.marks[i] = cmdChar == kSubmenuCommandChar ? mark : 0;
    if (cmdChar == kSubmenuCommandChar) {
      SetItemCmd(source, item, 0);
      SetItemMark(source, item, 0);
    }
  }
  lent.lent = 1;
  AppendSeparator(popup, table, count);
}

void RestoreSharedSubmenus(int16_t menuId) {
  // Without a lending, or on a second call, this does nothing.
  if (menuId < 0 || menuId > kLastTableMenu || !Lent[menuId].lent) return;
  MenuHandle source = ML_GetMHandle(menuId);
  LentSubmenus& lent = Lent[menuId];
  for (int i = 0; source && i < 4; ++i) {
    if (lent.marks[i] == 0) continue;
    SetItemMark(source, kSharedItems[i], lent.marks[i]);
    SetItemCmd(source, kSharedItems[i], kSubmenuCommandChar);
  }
  lent = {};
}

void AppendObjectVerbs(MenuHandle popup, int16_t* count, ContextMenuCommand* table) {
  MenuHandle objects = ML_GetMHandle(kObjectsMenuId);
  if (!objects || !popup) return;
  const int16_t convert = CountMItems(objects);
  int16_t first = 0;
  // With seven items in the menu, Convert is item 7 and the verbs are 5 and 6; with five or fewer
  // there are none.
  for (int16_t item = kFirstObjectVerb; item < convert; ++item) {
    const int16_t before = CountMItems(popup);
    AppendCommandToContextMenu(popup, kObjectsMenuId, item, table, count);
    // The pop-up grows only when the verb was really added, so this finds the position of the
    // first one present.
    if (first == 0 && CountMItems(popup) > before) first = CountMItems(popup);
  }
  if (first == 0) return;
  ML_SetDefaultItem(popup, first);
  AppendSeparator(popup, table, count);
}

void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuCommand* table) {
  for (int16_t item : {3, 4, 5}) AppendCommandToContextMenu(popup, kEditMenuId, item, table, count);
}

MenuHandle NewContextMenu(int16_t id, int16_t menuId) {
  MenuHandle menu = ML_GetMenu(menuId);
  // The id must be set before anything is appended, because the entries record it, and the same id
  // goes to MapContextMenuChoice.
  if (menu) SetMenuID(menu, id);
  return menu;
}

// On false, the caller's menu id and item are left unchanged.
Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item,
                             const ContextMenuCommand* table, int16_t count) {
  if (*menuId == popupId) {
    // Item 0, meaning nothing chosen, and items beyond the table have no command.
    if (*item < 1 || *item > count) return 0;
    const ContextMenuCommand& entry = table[*item - 1];
    if (entry.menuId == kNoCommand || entry.item == kNoCommand) return 0;
    *menuId = entry.menuId;
    *item = entry.item;
    return 1;
  }
  // A choice inside a submenu: the entry that opened it.
  for (int16_t i = 0; i < count; ++i) {
    const ContextMenuCommand& entry = table[i];
    if (entry.popupId != *menuId || entry.popupId == popupId) continue;
    if (entry.menuId == kNoCommand) return 0;
    // A copied submenu has both values set to keep, so item 2 of submenu 30 stays menu 30, item 2.
    // An entry may also replace just one of the two.
    if (entry.menuId != kKeepChosenValue) *menuId = entry.menuId;
    if (entry.item != kKeepChosenValue) *item = entry.item;
    return 1;
  }
  return 0;
}
