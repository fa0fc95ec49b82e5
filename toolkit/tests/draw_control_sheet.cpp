/*
 * Draws two test sheets into a caller's device context, using the toolkit's own drawing code. The
 * control sheet opens a port over the context, makes it the current one, and lays out controls,
 * panels and palette cells at fixed positions. The line-width sheet needs no port: it walks the
 * menu's items and stacks them downwards. Both send owner-drawn items through
 * DrawOwnerDrawnMenuItem with a hand-filled DRAWITEMSTRUCT, so no real menu has to open. The
 * resource readers supply the palette's colours.
 */
#include "draw_control_sheet.h"

#include <cstring>

#include "app_globals.h"
#include "controls_3d.h"
#include "document_tables.h"
#include "palette_menus.h"
#include "tb_ports.h"
#include "toolkit_fakes.h"

std::vector<uint8_t> LibraryData(HMODULE library, const char* name) {
  HRSRC found = FindResourceA(library, name, MAKEINTRESOURCEA(10));
  if (!found) return {};
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(library, found)));
  // The bytes are copied out, so the result doesn't depend on the library staying loaded.
  return std::vector<uint8_t>(p, p + SizeofResource(library, found));
}

std::vector<COLORREF> LibraryClut(HMODULE library, const char* name) {
  std::vector<uint8_t> d = LibraryData(library, name);
  std::vector<COLORREF> out;
  // Starts after the four header bytes and skips each entry's fourth byte. An incomplete last
  // entry is dropped: 12 bytes give two colours, read at 4 and 8. Missing data gives an empty
  // list.
  for (size_t at = 4; at + 4 <= d.size(); at += 4) out.push_back(RGB(d[at], d[at + 1], d[at + 2]));
  return out;
}

namespace {

void Label(int16_t slot, const char* text, int16_t position) {
  Str255 s;
  s[0] = uint8_t(std::strlen(text));
  std::memcpy(s + 1, text, s[0]);
  SetControl3DText(slot, s, position);
}

// Items count from 1 and fill row by row: with 11 columns, item 12 lands in row 1, column 0. Item
// 5 is drawn selected.
void DrawCells(HDC dc, int16_t menu, int16_t count, int16_t columns, int left, int top) {
  const int side = PaletteCellSize + 4;
  for (int16_t item = 1; item <= count; ++item) {
    int row = (item - 1) / columns, column = (item - 1) % columns;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    // The menu number sits above the low byte and the item in it, so items must stay below 256.
    dis.itemID = UINT(menu) * 256 + UINT(item);
    dis.itemState = item == 5 ? ODS_SELECTED : 0;
    dis.hDC = dc;
    dis.rcItem = RECT{left + column * side, top + row * side, left + (column + 1) * side,
                      top + (row + 1) * side};
    DrawOwnerDrawnMenuItem(&dis);
  }
}

}  // namespace

void DrawControlSheet(HDC dc, HMODULE library) {
  RECT all{0, 0, kControlSheetWidth, kControlSheetHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  GrafPort port{};
  Rect bounds{0, 0, int16_t(kControlSheetWidth), int16_t(kControlSheetHeight)};
  if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) return;
  // The control and panel calls below take no port argument, so the current port has to be set
  // before them.
  CurrentPort = &port;
  ColorDisplay = 1;
  InitControls3D();

  const uint8_t kinds[] = {kControl3DPushButton, kControl3DFramedButton, kControl3DDropDown,
                           kControl3DCheckBox,   kControl3DEdge,         kControl3DLabelledImage};
  const uint8_t states[] = {0, kControl3DInactive, kControl3DPressed, kControl3DChecked};
  for (int k = 0; k < 6; ++k) {
    int16_t slot = NewControl3D(kinds[k]);
    switch (kinds[k]) {
      case kControl3DPushButton:
        Label(slot, "&Save", -1);
        break;
      case kControl3DFramedButton:
        Label(slot, "Framed &button too wide", 4);
        SetControl3DImage2(slot, Control3DArrowImages(), 0, 3);
        break;
      case kControl3DDropDown:
        Label(slot, "C&hoice", 4);
        break;
      case kControl3DCheckBox:
        Label(slot, "&Wrap", 0);
        break;
      case kControl3DLabelledImage:
        SetControl3DImage(slot, Control3DArrowImages(), 1, 2);
        Label(slot, "Label", 12);
        break;
      default:
        break;
    }
    for (int s = 0; s < 4; ++s) {
      uint8_t state = states[s];
      if (kinds[k] == kControl3DFramedButton) state |= kControl3DFrame;
      SetControl3DStateByte(slot, state);
      // Columns are 95 apart and rows 28. The last cell (k 5, s 3) spans 290 to 378 across and 145
      // to 167 down, clear of the panels at 178.
      Rect r{int16_t(5 + s * 95), int16_t(5 + k * 28), int16_t(5 + s * 95 + 88),
             int16_t(5 + k * 28 + 22)};
      DrawControl3D(slot, &r);
    }
  }
  Rect panel0{5, 178, 95, 208}, panel1{105, 178, 195, 208};
  DrawPanel3D(&panel0, 0);
  DrawPanel3D(&panel1, 1);
  Rect etched{205, 190, 390, 192};
  DrawEtchedLine(&etched);

  std::vector<COLORREF> clut = LibraryClut(library, "CLUT500");
  fakes::PaletteColorCount() = 88;
  fakes::PaletteColors().assign(clut.begin(), clut.end());
  // Must be set before DrawCells, which derives its cell pitch from it: 13 + 4 = 17. The 88
  // colours then fill 8 rows, ending at 215 + 136 = 351, inside the sheet's 360.
  PaletteCellSize = 13;
  DrawCells(dc, kColorMenuId, 88, 11, 5, 215);
  DrawCells(dc, kPatternMenuId, 64, 8, 210, 215);

  CloseControls3D();
  // The port is a local, so the global pointer is cleared before it goes out of scope.
  CurrentPort = nullptr;
  ML_ClosePort(&port);
}

void DrawLineWidthSheet(HDC dc, HMODULE) {
  RECT all{0, 0, kLineWidthSheetWidth, kLineWidthSheetHeight};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  MenuHandle menu = ML_GetMenu(kLineWidthMenuId);
  if (!menu) return;
  BuildLineWidthMenu(menu);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The picture is compared pixel for pixel: crisp text, in the face Wine itself ships, so
  // that neither the machine's smoothing nor its other fonts change a pixel.
  metrics.lfMenuFont.lfQuality = NONANTIALIASED_QUALITY;
  lstrcpynA(metrics.lfMenuFont.lfFaceName, "Tahoma", LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  int top = 2;
  for (int16_t item = 1; item <= CountMItems(menu); ++item) {
    int16_t width = 0, height = 0;
    // No bitmap means a text item, which is drawn here directly, indented by the width of a check
    // mark, and advances by the font's height plus 2. Other items advance by their reported
    // height.
    if (!LineWidthItemBitmap(item, &width, &height)) {
      Str255 text;
      GetItem(menu, item, text);
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      TextOutA(dc, check, top + 1, reinterpret_cast<const char*>(text + 1), text[0]);
      top += tm.tmHeight + 2;
      continue;
    }
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = UINT(kLineWidthMenuId) * 256 + UINT(item);
    dis.itemState = item == 5 ? ODS_CHECKED : item == 7 ? ODS_SELECTED : 0;
    dis.hDC = dc;
    dis.rcItem = RECT{0, top, kLineWidthSheetWidth, top + height};
    DrawOwnerDrawnMenuItem(&dis);
    top += height;
  }
  // A font must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DisposeLineWidthMenu();
  M_DisposeMenu(menu);
}
