// Pop-up menu items of dialogs in their plain form: the dialog's combo box lists the
// entries of a menu (or the rows of a list) and its selection is the current entry.
#include <windows.h>

#include <cstring>

#include "dialogs.h"
#include "list_control.h"
#include "tb_menus.h"
#include "tb_text.h"

namespace {

HWND PopupControl(int16_t item) {
  return CurrentDialog ? GetDlgItem(reinterpret_cast<HWND>(CurrentDialog), item) : nullptr;
}

void AddEntry(HWND combo, Str255 text, int16_t entry) {
  char shown[256];
  int n = text[0];
  std::memcpy(shown, text + 1, size_t(n));
  shown[n] = 0;
  MapText(shown, n, kMapMacToWindows);
  LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(shown));
  if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), LPARAM(entry));
}

}  // namespace

void InstallPopupMenuItem(int16_t item, int16_t separatorsFlag, int16_t current,
                          void* menuOrList, int32_t reserved, bool plainFont, bool isMenu) {
  (void)separatorsFlag;
  (void)reserved;
  (void)plainFont;
  HWND combo = PopupControl(item);
  if (!combo || !menuOrList) return;
  SendMessageA(combo, CB_DELETESTRING, 0, 2147483647);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  Str255 text;
  if (isMenu) {
    auto menu = static_cast<MenuHandle>(menuOrList);
    int16_t count = CountMItems(menu);
    for (int16_t i = 1; i <= count; ++i) {
      GetItem(menu, i, text);
      AddEntry(combo, text, i);
    }
  } else {
    auto list = static_cast<ListHandle>(menuOrList);
    for (int32_t row = 0; row < ListPtr(list)->rowCount && row < 32767; ++row) {
      ListGetRowText(list, row, text);
      AddEntry(combo, text, int16_t(row + 1));
    }
  }
  SetPopupItemValue(item, current);
}

int16_t GetPopupItemValue(int16_t item) {
  HWND combo = PopupControl(item);
  if (!combo) return 0;
  LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  return at == CB_ERR ? 0 : int16_t(at + 1);
}

void SetPopupItemValue(int16_t item, int16_t value) {
  HWND combo = PopupControl(item);
  if (combo) SendMessageA(combo, CB_SETCURSEL, WPARAM(value >= 1 ? value - 1 : -1), 0);
}
