// Measuring and drawing the palette cells of the colour and pattern menus (WM_MEASUREITEM,
// WM_DRAWITEM). Every GDI object made for a cell is freed before the cell is done.
#include <windows.h>

#include "palette_menus.h"
#include "pending_services.h"
#include "tb_ports.h"

namespace {

constexpr int16_t kNoPatternBitmaps[] = {280, 281};  // pattern items 1 and 2

int16_t MenuOfItem(UINT id) { return int16_t((id >> 8) & 0xFF); }
int16_t ItemOfId(UINT id) { return int16_t(id & 0xFF); }

bool IsProgramCell(UINT id) {
  if (id & 0x8000) return false;  // the toolbox's own menus
  int16_t menu = MenuOfItem(id);
  return menu != 0 && menu != kListPopupMenuId && menu != kLineWidthMenuId;
}

HBRUSH PatternBrush(int16_t index) {
  Pattern pat;
  ML_GetIndPattern(pat, 128, index);
  // A monochrome brush bitmap: set bits are drawn in the text colour (black), clear
  // ones in the background colour (white). Rows are word-aligned.
  WORD rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = WORD(uint8_t(~pat[i]));
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  if (!bitmap) return nullptr;
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush;
}

void DrawNoPatternBitmap(HDC dc, const RECT& cell, int16_t item) {
  FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  int16_t offset = PaletteCellSize > 13 ? 5 : 3;
  int16_t w = 0, h = 0;
  int16_t id = kNoPatternBitmaps[item - 1];
  if (!ML_GetLibraryBitmapSize(id, &w, &h)) return;
  GrafPort port{};
  Rect bounds{int16_t(cell.left), int16_t(cell.top), int16_t(cell.right), int16_t(cell.bottom)};
  if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) return;
  Rect dst{int16_t(cell.left + offset), int16_t(cell.top + offset), int16_t(cell.left + offset + w),
           int16_t(cell.top + offset + h)};
  ML_DrawLibraryBitmap(&port, id, &dst, SRCCOPY);
  ML_ClosePort(&port);
}

void DrawSelectionFrame(HDC dc, const RECT& area) {
  RECT r = area;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < 3; ++i) {
    FrameRect(dc, &r, black);
    InflateRect(&r, -1, -1);
  }
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

Boolean MeasureOwnerDrawnMenuItem(void* measureItem) {
  auto* mis = static_cast<MEASUREITEMSTRUCT*>(measureItem);
  if (!mis || mis->CtlType != ODT_MENU || !IsProgramCell(mis->itemID)) return false;
  int side = PaletteCellSize + 4;
  mis->itemHeight = UINT(side);
  // Windows widens an owner-drawn menu item by the check-mark space: take it back.
  int width = side - GetSystemMetrics(SM_CXMENUCHECK);
  mis->itemWidth = UINT(width > 1 ? width : 1);
  return true;
}

Boolean DrawOwnerDrawnMenuItem(void* drawItem) {
  auto* dis = static_cast<DRAWITEMSTRUCT*>(drawItem);
  if (!dis || dis->CtlType != ODT_MENU || !IsProgramCell(dis->itemID)) return false;
  HDC dc = dis->hDC;
  int16_t menu = MenuOfItem(dis->itemID), item = ItemOfId(dis->itemID);
  HPALETTE palette = static_cast<HPALETTE>(ProgramPalette());
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  const int cell = PaletteCellSize;
  RECT area{dis->rcItem.left, dis->rcItem.top, dis->rcItem.left + cell + 4,
            dis->rcItem.top + cell + 4};
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  RECT inside{area.left + 2, area.top + 2, area.left + cell + 2, area.top + cell + 2};
  DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT);
  if (IsPatternMenu(menu) && (item == 1 || item == 2)) {
    DrawNoPatternBitmap(dc, inside, item);
  } else {
    HBRUSH brush = IsPatternMenu(menu) ? PatternBrush(item)
                                       : CreateSolidBrush(COLORREF(PaletteCellColor(item)));
    if (brush) {
      COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
      COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
      FillRect(dc, &inside, brush);
      SetBkColor(dc, oldBack);
      SetTextColor(dc, oldText);
      DeleteObject(brush);
    }
  }
  if (dis->itemState & (ODS_SELECTED | ODS_CHECKED)) DrawSelectionFrame(dc, area);
  if (palette) SelectPalette(dc, oldPalette, FALSE);
  return true;
}
