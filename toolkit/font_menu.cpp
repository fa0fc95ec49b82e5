/*
 * Rebuilds the Font menu from the installed fonts; a reload reads the fonts first and then runs
 * the same rebuild.
 */
#include "font_menu.h"

#include "cursor_stack.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "tb_startup.h"

void RebuildFontMenu() {
  PushCursor(kWaitCursor);
  ML_DeleteMenu(kFontMenuId);
  if (MenuTable[kFontMenuId]) M_DisposeMenu(MenuTable[kFontMenuId]);
  MenuHandle menu = ML_GetMenu(kFontMenuId);
  // Stored even when null, so the table does not keep the disposed handle.
  MenuTable[kFontMenuId] = menu;
  if (menu) {
    AddResMenu(menu, MakeResType('F', 'O', 'N', 'T'));
    M_InsertMenu(menu, -1);
  }
  PopCursor();
}

uint16_t FontStateFlags = 0;

void ReloadFontMenu() {
  PushCursor(kWaitCursor);
  FontStateFlags |= 1;
  InitFonts();
  UpdateFontFile(0);
  RebuildFontMenu();
  PopCursor();
}
