// Colour pop-ups: a user-item port over a dialog item that shows the text-colour menu's
// current entry (its owner draws the swatch) and pops the menu up beneath itself.
#include <windows.h>

#include "dialog_records.h"
#include "tb_startup.h"
#include "tb_menus.h"

namespace {

void CheckOnly(MenuHandle menu, int16_t current) {
  const int16_t count = CountMItems(menu);
  for (int16_t i = 1; i <= count; ++i) CheckItem(menu, i, i == current);
}

// Pops the menu up below the port; an entry chosen becomes current and is an item hit.
void PopUpBelow(HWND port, DialogItemRecord* r) {
  HWND dialog = GetParent(port);
  auto menu = static_cast<MenuHandle>(r->colour.menu);
  if (!menu) return;
  SetFocus(port);
  RECT where;
  GetWindowRect(port, &where);
  // The toolbox's own pop-up, tracked by the frame where there is one.
  const uint32_t chosen = ML_PopUpMenuSelect(menu, int16_t(where.bottom), int16_t(where.left), dialog,
                                             ML_GetFrameWindow(), 1, 2, 0);
  const int16_t entry = int16_t(chosen & 0xFFFF);
  if (entry < 1) return;
  if (r->colour.current >= 1) CheckItem(menu, r->colour.current, false);
  CheckItem(menu, entry, true);
  r->colour.current = entry;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(uint16_t(GetDlgCtrlID(port)), CBN_SELCHANGE),
               LPARAM(port));
  InvalidateRect(port, nullptr, TRUE);
}

}  // namespace

bool IsColourPopupMenu(const void* menu) {
  return menu && GetMenuID(static_cast<MenuHandle>(const_cast<void*>(menu))) == kTextColourMenuId;
}

bool InstallColourPopup(HWND dialog, int16_t item, int16_t current, void* menu) {
  DialogItemRecord* r = FindItemRecord(dialog, item);
  if (r && r->kind == kUserPortRecord) r->kind = kColourPopupRecord;  // a port already
  if (!r || r->kind != kColourPopupRecord) {
    if (r) return false;  // the item is something else already
    DialogPtr previous = SetCurrentDialog(dialog);
    InstallUserItemPort(item);
    SetCurrentDialog(previous);
    r = FindItemRecord(dialog, item);
    if (!r || r->kind != kUserPortRecord) return false;
    r->kind = kColourPopupRecord;
  }
  r->colour.current = current;
  r->colour.menu = menu;
  CheckOnly(static_cast<MenuHandle>(menu), current);
  if (HWND port = GetDlgItem(dialog, item)) InvalidateRect(port, nullptr, TRUE);
  return true;
}

void DrawColourPopupFocus(HWND port) {
  RECT r;
  GetClientRect(port, &r);
  InflateRect(&r, -2, -2);
  HDC dc = GetDC(port);  // the port's own device context
  DrawFocusRect(dc, &r);
  ReleaseDC(port, dc);
}

bool ColourPopupMessage(HWND port, DialogItemRecord* r, UINT message, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      PopUpBelow(port, r);
      return true;
    case WM_GETDLGCODE:
      *result = DLGC_WANTARROWS;
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DrawColourPopupFocus(port);  // drawn again, the frame goes
      return true;
  }
  return false;
}
