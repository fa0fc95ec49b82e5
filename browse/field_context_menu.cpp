// The active field's context menu.
#include "field_context_menu.h"

#include "command_dispatch.h"
#include "cursor_stack.h"
#include "edit_session.h"
#include "file_record.h"
#include "menu_setup.h"
#include "popup_menus.h"
#include "value_list_popup.h"

namespace {
constexpr int16_t kFormatMenuId = 6;
constexpr uint8_t kTextType = 1, kContainerType = 5;
constexpr uint16_t kContextPopUpFlags = 7;
constexpr int16_t kContextPopUpButton = 1;
}  // namespace

void ShowFieldContextMenu(const EventRecord* event) {
  if (EditOwner == nullptr || event == nullptr || EditKind != kEditKindField) return;
  FileRecord* window = EditOwner;
  AdjustMenus(window, kEditMenuId);
  AdjustMenus(window, kFormatMenuId);
  static const unsigned char kNoTitle[] = {0};
  MenuHandle popup = ML_NewMenu(kFieldContextMenuId, kNoTitle);
  if (popup == nullptr) return;
  // The append calls share this table and count, which later translate a choice in the popup back
  // into the menu command it stands for.
  ContextMenuCommand table[kFieldContextMenuItems] = {};
  int16_t count = 0;
  const uint8_t type = Edit.field.definition.type;
  const bool lends = type == kTextType;
  if (lends) AppendSharedSubmenus(kFormatMenuId, popup, table, &count);
  if (type == kContainerType) AppendContainerMenuItems(popup, table, &count);
  AppendClipboardCommands(popup, &count, table);
  // With -1 the menu joins the menu list without appearing in the menu bar, as a popup needs; it
  // is taken out again before disposal.
  M_InsertMenu(popup, -1);
  Point where = event->where;
  WindowPointToScreen(window, &where);
  PushCursor(kArrowCursor);
  const uint32_t chosen = PopUpMenuInPort(kContextPopUpFlags, kContextPopUpButton, 0, int16_t(where.h + 2),
                                          int16_t(where.v + 2), popup);
  PopCursor();
  // The menu ID is in the high word and the item in the low one: 0x007F0003 is item 3 of menu 127.
  // Item 0 means nothing was chosen.
  int16_t menuId = int16_t(chosen >> 16), item = int16_t(chosen & 0xFFFF);
  if (item != 0 && MapContextMenuChoice(kFieldContextMenuId, &menuId, &item, table, count))
    DoMenuCommand(window, menuId, item);
  // The decision made before the popup is reused, because the command just run may have changed
  // the edit session. The submenus go back before the popup is disposed.
  if (lends) RestoreSharedSubmenus(kFormatMenuId);
  ML_DeleteMenu(kFieldContextMenuId);
  M_DisposeMenu(popup);
}
