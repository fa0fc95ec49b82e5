/*
 * Decides how a menu is to be shown and turns the native pop-up's command back into menu id and
 * item, running the font dialog on the way when its item is picked.
 */
#include "popup_choice.h"

#include "command_dispatch.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "tb_menus.h"

Boolean UsesToolboxPopUp(int16_t kind, uint16_t windowsVersion) {
  return kind == 0 && windowsVersion < 0x400;
}

int16_t PopUpMenuKind(int16_t menuId) {
  switch (menuId) {
    case 7:
    case 100:
    case 254:
      return 0;
    case 17:
    case 18:
    case 28:
    case 29:
    case 30:
    case 31:
      return 1;
    default:
      return 2;
  }
}

uint32_t PopUpChoice(int16_t kind, int16_t menuId, uint32_t command) {
  // A dismissed menu gives 0; a stray 0xFFFF is nothing chosen either.
  if (command == 0 || command == 0xFFFF) return 0;
  // The command is the bare item here, so the caller's menu id is added: menu 7, item 3 gives
  // 0x70003.
  if (kind == 0) return uint32_t(uint16_t(menuId)) << 16 | (command & 0xFFFF);
  // Font commands run from 0xB000 to 0xBFFF and hold a 12-bit item, so they must be caught before
  // the split by 256.
  if ((command >> 12) == 0xB) {
    const uint32_t item = command & 0xFFF;
    if (item == uint32_t(kFontDialogItem)) {
      PushHelpContext(kFontDialogHelpContext);
      DoFontMenuDialog(MenuTable[kFontMenuId]);
      PopHelpContext();
      return 0;
    }
    return uint32_t(kFontMenuId) << 16 | item;
  }
  // For example, 0x1205 is menu 18, item 5.
  return (command / 256) << 16 | (command % 256);
}
