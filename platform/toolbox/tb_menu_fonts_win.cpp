// Windows: the font families for the Font menu and the font-menu configuration dialog.
#include <algorithm>
#include <windows.h>

#include "tb_menu_data.h"
#include "tb_resources.h"
#include "tb_startup.h"

namespace tb {
namespace {

int CALLBACK AddFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM names) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(font->lfFaceName);
  return 1;
}

INT_PTR CALLBACK FontMenuDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::vector<std::string> SeamFontNames() {
  std::vector<std::string> names;
  HDC dc = GetDC(nullptr);
  if (!dc) return names;
  LOGFONTA any{};
  any.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &any, AddFamily, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool SeamFontMenuDialog() {
  auto library = static_cast<HINSTANCE>(GetZTToolsResourceInstance());
  if (!library) return false;
  return DialogBoxParamA(library, "FONTMENUDLG", static_cast<HWND>(ML_GetFrameWindow()),
                         FontMenuDialogProc, 0) == 1;
}

}  // namespace tb
