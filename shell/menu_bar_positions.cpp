#include "menu_bar_positions.h"

#include <windows.h>

namespace {

constexpr int16_t kWindowMenuId = 8;
constexpr int16_t kHelpMenuId = 36;

bool CommandOfMenu(UINT command, int16_t menuId) {
  return command != UINT(-1) && (command >> 8) == UINT(menuId) && command < 0x8000;
}

// The first pop-up of the bar whose item at index (or its last item, when it has fewer)
// carries a command of the menu.
int16_t PopupPosition(void* menuBar, int16_t menuId, int index) {
  HMENU bar = static_cast<HMENU>(menuBar);
  if (bar == nullptr) return -1;
  const int count = GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) {
    HMENU popup = GetSubMenu(bar, i);
    const int items = popup ? GetMenuItemCount(popup) : 0;
    if (items <= 0) continue;
    if (CommandOfMenu(GetMenuItemID(popup, index < items ? index : items - 1), menuId))
      return int16_t(i);
  }
  return -1;
}

}  // namespace

int16_t WindowMenuPosition(void* menuBar) { return PopupPosition(menuBar, kWindowMenuId, 0); }

int16_t HelpMenuPosition(void* menuBar) { return PopupPosition(menuBar, kHelpMenuId, 1); }
