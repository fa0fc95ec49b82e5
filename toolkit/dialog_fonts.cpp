// The dialog text style and fonts: the templates' font is measured once on dialog 700,
// and the program's re-created controls draw in fonts made from it.
#include "dialog_fonts.h"

#include <cstring>
#include <initializer_list>

#include "app_globals.h"
#include "tb_desktop.h"
#include "tb_fonts.h"
#include "tb_resources.h"
#include "tb_text.h"

// Finds out which font the dialog templates use and makes two GDI fonts from it. MakeDialogFonts
// creates dialog 700 only so that its procedure receives WM_SETFONT; the font handed over there is
// read into DialogTextStyle, from which both fonts are then created. If the dialog cannot be
// created, the style keeps the font, size and style bits it had. FreeDialogFonts leaves both
// handles null, so it can run repeatedly.
TextStyle DialogTextStyle = {0, 0, 8, {0, 0, 0}};
HFONT DialogFont = nullptr, DialogPlainFont = nullptr;
int16_t CheckBoxAllowance = 22;

namespace {

constexpr int16_t kMeasuredDialog = 700;

int16_t FontNumberOfFace(const char* face) {
  Str255 name;
  // Builds a length-prefixed name, mapped to the program's set, because GetFNum looks fonts up in
  // that form.
  size_t n = std::strlen(face);
  if (n > 255) n = 255;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, face, n);
  MapText(name + 1, name[0], kMapWindowsToMac);
  int16_t number = 0;
  GetFNum(name, &number);
  if (number == 0) {
    // The system font's number is 0 as well: only a face named like font 1 counts as it.
    Str255 first;
    GetFontName(1, first);
    if (first[0] == name[0] && std::memcmp(first + 1, name + 1, name[0]) == 0) number = 1;
  }
  return number;
}

void RecordTemplateFont(HFONT font) {
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, sizeof face, face);
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(dc, &metrics)) {
    DialogTextStyle.font = FontNumberOfFace(face);
    // Leading is left out of the height: 13 pixels with 2 of leading at 96 dpi give 11 * 72 / 96 =
    // 8.25, so 8 points.
    DialogTextStyle.size = int16_t(
        MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, GetDeviceCaps(dc, LOGPIXELSY)));
    DialogTextStyle.face = uint8_t((metrics.tmWeight >= FW_BOLD ? kStyleBold : 0) |
                                   (metrics.tmItalic ? kStyleItalic : 0) |
                                   (metrics.tmUnderlined ? kStyleUnderline : 0));
  }
  // The old font goes back in before the context is released; the template's font belongs to the
  // probe dialog.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

}  // namespace

INT_PTR CALLBACK MeasureDialogFontProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_SETFONT && wParam) RecordTemplateFont(reinterpret_cast<HFONT>(wParam));
  return FALSE;
}

HFONT CreateDialogFont(const TextStyle* style, HDC deviceContext) {
  LOGFONTA lf{};
  // A negative height means character height without leading, matching the measurement: 8 points
  // at 96 dpi become -11.
  lf.lfHeight = -MulDiv(style->size, GetDeviceCaps(deviceContext, LOGPIXELSY), 72);
  lf.lfWeight = (style->face & kStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style->face & kStyleItalic) ? 1 : 0;
  lf.lfUnderline = (style->face & kStyleUnderline) ? 1 : 0;
  lf.lfCharSet = GetCharSet(style->font);
  Str255 name;
  GetFontName(style->font, name);
  MapText(name + 1, name[0], kMapMacToWindows);
  // At most 31 characters, which leaves room for the closing zero.
  size_t n = name[0] < LF_FACESIZE - 1 ? name[0] : LF_FACESIZE - 1;
  std::memcpy(lf.lfFaceName, name + 1, n);
  lf.lfFaceName[n] = 0;
  return CreateFontIndirectA(&lf);
}

void MakeDialogFonts() {
  // Frees the fonts of an earlier call, whose handles would otherwise be overwritten.
  FreeDialogFonts();
  CheckBoxAllowance = ML_ScreenDpi() <= 96 ? 22 : 25;
  if (HWND probe = CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance),
                                      MAKEINTRESOURCEA(kMeasuredDialog), nullptr,
                                      MeasureDialogFontProc, 0))
    DestroyWindow(probe);
  DialogTextStyle.color = {0, 0, 0};
  TextStyle plain = DialogTextStyle;
  plain.face = uint8_t(plain.face & ~kStyleBold);
  // Made on the screen's context: the fonts serve every dialog.
  HDC screen = GetDC(nullptr);
  DialogPlainFont = CreateDialogFont(&plain, screen);
  DialogFont = CreateDialogFont(&DialogTextStyle, screen);
  ReleaseDC(nullptr, screen);
}

void FreeDialogFonts() {
  for (HFONT* font : {&DialogFont, &DialogPlainFont}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
}
