// The shell's context-menu building for browse tests that link no shell: items are appended
// as the shell appends them, the Format menu's lent submenus and the Objects menu's verbs as
// plain items named after them; lending, giving back and the clipboard items are logged
// (fakes::FieldInputLog) in the order asked.
#include <cstring>
#include <string>

#include "context_menus.h"
#include "field_input_fakes.h"
#include "tb_resources.h"

namespace {
void Log(const std::string& line) { fakes::FieldInputLog().push_back(line); }

void AppendPlain(MenuHandle popup, const char* text, int16_t menuId, int16_t item, ContextMenuCommand* table,
                 int16_t* count) {
  Str255 t;
  t[0] = uint8_t(std::strlen(text));
  std::memcpy(t + 1, text, t[0]);
  M_AppendMenu(popup, t);
  // The count after appending is the one-based place of the new item, and it serves for both the
  // table and the caller's count. Items already in the popup are thus allowed for: after three,
  // the new one is 4 and fills table[3].
  const int16_t at = CountMItems(popup);
  SetItem(popup, at, t);
  SetContextMenuEntry(table, at, GetMenuID(popup), menuId, item);
  *count = at;
}
}  // namespace

void SetContextMenuEntry(ContextMenuCommand* table, int16_t popupItem, int16_t popupId, int16_t menuId,
                         int16_t item) {
  // Places start at 1, so anything lower would write before the table.
  if (popupItem < 1) return;
  table[popupItem - 1] = {popupId, menuId, item};
}

void AppendStringToContextMenu(MenuHandle popup, int16_t listId, int16_t index, Boolean enabled, int16_t menuId,
                               int16_t item, ContextMenuCommand* table, int16_t* count) {
  Str255 text;
  GetIndString(text, listId, index);
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  AppendPlain(popup, s.c_str(), menuId, item, table, count);
  // AppendPlain has just set the count to the new item's place, so it names the item to enable or
  // disable.
  if (enabled)
    EnableItem(popup, *count);
  else
    DisableItem(popup, *count);
}

void AppendSharedSubmenus(int16_t menuId, MenuHandle popup, ContextMenuCommand* table, int16_t* count) {
  Log("AppendSharedSubmenus " + std::to_string(menuId));
  const char* names[] = {"Font", "Size", "Style", "Text Color"};
  // The numbers are not consecutive: a choice of "Text Color", the fourth name, must map to item
  // 6.
  const int16_t items[] = {1, 2, 3, 6};
  for (int i = 0; i < 4; ++i) AppendPlain(popup, names[i], menuId, items[i], table, count);
  // A separator takes a table entry too; without it the items after it would map to the wrong
  // commands.
  AppendPlain(popup, "-", kNoCommand, kNoCommand, table, count);
}

void RestoreSharedSubmenus(int16_t menuId) { Log("RestoreSharedSubmenus " + std::to_string(menuId)); }

void AppendObjectVerbs(MenuHandle popup, int16_t* count, ContextMenuCommand* table) {
  AppendPlain(popup, "Edit Object", 21, 5, table, count);
  // Must come before the separator is appended, while the count still names the verb.
  ML_SetDefaultItem(popup, *count);
  AppendPlain(popup, "-", kNoCommand, kNoCommand, table, count);
}

void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuCommand* table) {
  AppendPlain(popup, "Cut", 3, 3, table, count);
  AppendPlain(popup, "Copy", 3, 4, table, count);
  AppendPlain(popup, "Paste", 3, 5, table, count);
}

Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item, const ContextMenuCommand* table,
                             int16_t count) {
  // Rejects a choice from another menu and any place outside 1 to count; on each 0 the caller's
  // menu and item stay as they were.
  if (*menuId != popupId || *item < 1 || *item > count) return 0;
  // If the clipboard commands were put into an empty popup, choosing item 2 reads table[1] and
  // turns into menu 3, item 4, which is Copy.
  const ContextMenuCommand& entry = table[*item - 1];
  if (entry.menuId == kNoCommand || entry.item == kNoCommand) return 0;
  *menuId = entry.menuId;
  *item = entry.item;
  return 1;
}
