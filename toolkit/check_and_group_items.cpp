// Check boxes and radio buttons in the dialog fonts, sized to their titles, and the frames
// of group boxes and etched statics.
#include <windows.h>

#include <cstring>

#include "app_globals.h"
#include "control_3d_look.h"
#include "dialog_fonts.h"
#include "dialog_records.h"

namespace {

constexpr LONG kEtchedHorizontal = 0x10, kEtchedVertical = 0x11, kEtchedFrame = 0x12;
constexpr LONG kSunken = 0x1000;

bool IsClass(HWND control, const char* name) {
  char now[32] = "";
  GetClassNameA(control, now, sizeof now);
  return lstrcmpiA(now, name) == 0;
}

}  // namespace

// The width becomes the shared allowance plus the measured title; left, top and height come from
// rect. An empty title leaves just the allowance.
void FitButtonToText(HWND control, const RECT* rect) {
  char title[256] = "";
  int n = GetWindowTextA(control, title, sizeof title);
  // The first "&" marks the shortcut and takes no room.
  if (char* amp = static_cast<char*>(std::memchr(title, '&', size_t(n)))) {
    // The count takes in the terminating zero: for "Sa&ve" n is 5 and the marker is at 2, so 3
    // bytes move and n becomes 4.
    std::memmove(amp, amp + 1, size_t(title + n - amp));
    --n;
  }
  int width = CheckBoxAllowance;
  if (n > 0) {
    // WS_GROUP picks the same font that MakeCheckBoxOrRadioItem sent to the button; the two
    // choices must change together or the width is measured in the wrong font.
    HFONT font = (GetWindowLongA(control, GWL_STYLE) & WS_GROUP) ? DialogFont : DialogPlainFont;
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, title, n, &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    width += size.cx;
  }
  MoveWindow(control, rect->left, rect->top, width, rect->bottom - rect->top, TRUE);
}

// Turns an item into a check box (how 1 or 9) or a radio button (2 or 10); 1 and 2 also start a
// group and take DialogFont. Callers must go on with the returned handle: nil means no such item,
// the old handle that nothing was replaced.
HWND MakeCheckBoxOrRadioItem(int16_t item, int16_t how) {
  HWND dialog = CurrentDialog;
  HWND old = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!old) return nullptr;
  // Kinds are compared without bit 0x80, so an item carrying it is still recognised.
  const int16_t was = int16_t(ItemKind(old) & 0x7F);
  if (was != kUserItem && was != kCheckBoxItem && was != kRadioButtonItem &&
      was != kStaticTextItem)
    return old;
  const bool check = how == 1 || how == 9;
  const bool grouped = how == 1 || how == 2;
  if (!check && how != 2 && how != 10) return old;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (check ? BS_CHECKBOX : BS_RADIOBUTTON);
  if (grouped) style |= WS_GROUP;
  const int16_t kind = check ? kCheckBoxItem : kRadioButtonItem;
  HWND created = RecreateControl(old, kind, "Button", style, 0, kLook3DButton);
  if (created == old) return old;
  ForgetStaticSource(created);  // a static's template text does not follow it into a button
  HFONT font = grouped ? DialogFont : DialogPlainFont;
  if (font) SendMessageA(created, WM_SETFONT, WPARAM(font), FALSE);
  RECT rect;
  GetDItemRect(dialog, item, &rect);
  FitButtonToText(created, &rect);
  return created;
}

void RefitButtonItem(HWND control) {
  // Only the buttons the dialog manager made and fitted follow their text.
  if (!IsClass(control, "Button")) return;
  // The low four bits hold the button type, so push buttons and group boxes drop out here.
  const LONG type = GetWindowLongA(control, GWL_STYLE) & 0x0F;
  if (type != BS_CHECKBOX && type != BS_RADIOBUTTON && type != BS_AUTOCHECKBOX &&
      type != BS_AUTORADIOBUTTON)
    return;
  RECT rect;
  if (!GetDItemRect(GetParent(control), int16_t(GetDlgCtrlID(control)), &rect)) return;
  FitButtonToText(control, &rect);
}

// Without the new shell, etched statics become a grey frame and other sunken ones a black
// rectangle. The type is tested before the sunken bit, so an etched static that is also sunken
// gets the grey frame.
HWND ReplaceNewShellStatic(HWND control) {
  if (HasNewShell || !IsClass(control, "Static")) return control;
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  const LONG type = style & 0x1F;
  DWORD replacement = 0;
  if (type == kEtchedHorizontal || type == kEtchedVertical || type == kEtchedFrame)
    replacement = SS_GRAYFRAME;
  else if (style & kSunken)
    replacement = SS_BLACKRECT;
  else
    return control;
  HWND created =
      RecreateControl(control, kUserItem, "Static", WS_CHILD | WS_VISIBLE | replacement, 0,
                      kLook3DStatic);
  // A frame's own procedure keeps no text, so the text is cleared past it.
  if (created != control) DefWindowProcA(created, WM_SETTEXT, 0, LPARAM(""));
  return created;
}

// Group boxes are changed in place and, being of class Button, pass through ReplaceNewShellStatic
// untouched. A static may come back as a new window, so callers must use the result.
HWND PrepareGroupBox(HWND control) {
  if (IsClass(control, "Button") && (GetWindowLongA(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX) {
    GiveControl3DLook(control, kLook3DStatic);
    if (DialogFont) SendMessageA(control, WM_SETFONT, WPARAM(DialogFont), TRUE);
  }
  return ReplaceNewShellStatic(control);
}
