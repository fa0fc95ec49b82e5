// Windows: the font families for the Font menu and the font-menu configuration dialog.
#include <algorithm>
#include <windows.h>

#include <string>

#include "tb_fonts.h"
#include "tb_menu_data.h"
#include "tb_resources.h"
#include "tb_startup.h"
#include "tb_text.h"

namespace tb {
namespace {

// Lists the installed font families, builds a Windows font from a font number, size and style, and
// runs the font-menu dialog. The GDI enumerations hand results back through the LPARAM: the family
// callback returns 1 to go on collecting, the pitch callback 0 to stop.
int CALLBACK AddFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM names) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(font->lfFaceName);
  return 1;
}

int CALLBACK TakePitchAndFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM out) {
  *reinterpret_cast<BYTE*>(out) = font->lfPitchAndFamily;
  return 0;  // the first face of that name is enough
}

INT_PTR CALLBACK FontMenuDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The value given here is what DialogBoxParamA returns, so SeamFontMenuDialog is true for OK
    // alone; Cancel or a dialog that could not open gives false.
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
  // Families are reported once per character set, and unique drops only adjacent duplicates, so
  // the sort must come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void* MakeMenuFont(int16_t fontNumber, int16_t size, int16_t style) {
  Str255 name;
  GetFontName(fontNumber, name);
  // The name is a Pascal string: its length is in byte 0, its text starts at byte 1.
  std::string face(reinterpret_cast<const char*>(name + 1), name[0]);
  MapText(face.data(), int32_t(face.size()), kMapMacToWindows);
  LOGFONTA font{};
  // A negative lfHeight asks for character height, not cell height: 12 points at 96 dpi give -16.
  // Without a screen DC the size is used as pixels.
  HDC screen = GetDC(nullptr);
  // Points of the screen, as a screen port's text is drawn.
  font.lfHeight = -(screen ? MulDiv(size, GetDeviceCaps(screen, LOGPIXELSY), 72) : size);
  font.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (style & 2) ? 1 : 0;
  font.lfUnderline = (style & 4) ? 1 : 0;
  font.lfStrikeOut = (style & 0x80) ? 1 : 0;
  font.lfCharSet = face.empty() ? DEFAULT_CHARSET : GetCharSet(fontNumber);
  lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
  if (screen) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, font.lfFaceName, LF_FACESIZE);
    BYTE pitchAndFamily = 0;
    // With an empty face name the enumeration would match every family, so the pitch and family
    // stay 0 then.
    if (!face.empty())
      EnumFontFamiliesExA(screen, &wanted, TakePitchAndFamily, reinterpret_cast<LPARAM>(&pitchAndFamily), 0);
    font.lfPitchAndFamily = pitchAndFamily;
    ReleaseDC(nullptr, screen);
  }
  // The caller owns the font; SeamMenuFontChanged deletes a menu's old one before making the next.
  return CreateFontIndirectA(&font);
}

bool SeamFontMenuDialog() {
  auto library = static_cast<HINSTANCE>(GetZTToolsResourceInstance());
  if (!library) return false;
  return DialogBoxParamA(library, "FONTMENUDLG", static_cast<HWND>(ML_GetFrameWindow()),
                         FontMenuDialogProc, 0) == 1;
}

}  // namespace tb
