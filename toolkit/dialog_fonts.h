// The dialog text style measured from the templates' own font, and the fonts made from it
// (Windows build).
#pragma once

#include <windows.h>

#include <cstdint>

#include "tb_ports.h"

// Style bits of a text style.
constexpr uint8_t kStyleBold = 1;
constexpr uint8_t kStyleItalic = 2;
constexpr uint8_t kStyleUnderline = 4;

struct TextStyle {
  int16_t font;   // font number (GetFNum)
  uint8_t face;   // kStyle* bits
  int16_t size;   // points
  RGBColor color;
};

// The style of the dialog templates, the font made from it and the same without bold.
extern TextStyle DialogTextStyle;
extern HFONT DialogFont, DialogPlainFont;
// The room left of a check-box or radio-button title: 22 pixels up to 96 dots per inch.
extern int16_t CheckBoxAllowance;

// The dialog procedure that records the template font it is given in DialogTextStyle;
// answers FALSE to every message.
INT_PTR CALLBACK MeasureDialogFontProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A font of the style for the device context (the caller deletes it); nil when none.
HFONT CreateDialogFont(const TextStyle* style, HDC deviceContext);
// Measures dialog 700 of the resource library and makes both fonts (InitDialogs); frees
// them again (TermDialogs).
void MakeDialogFonts();
void FreeDialogFonts();
