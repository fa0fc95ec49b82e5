// Items shown as pictures, and patterns as bitmaps, under Windows.
#include <windows.h>

#include "tb_menus.h"
#include "tb_ports.h"

// Answers the measure and draw requests for a menu item shown as a picture, and turns an 8 by 8
// pattern into a monochrome bitmap. Both handlers read the picture's size from the bitmap itself
// on each call, and return false with nothing written or drawn when that fails or a pointer is
// null.
TB_BEGIN_C

Boolean MeasureItemBitmap(void* bitmap, void* measureItem) {
  auto* mis = static_cast<MEASUREITEMSTRUCT*>(measureItem);
  BITMAP b{};
  if (!bitmap || !mis || !GetObjectA(static_cast<HBITMAP>(bitmap), sizeof b, &b)) return false;
  mis->itemWidth = UINT(b.bmWidth);
  mis->itemHeight = UINT(b.bmHeight);
  return true;
}

Boolean DrawItemBitmap(void* bitmap, void* drawItem) {
  auto* dis = static_cast<DRAWITEMSTRUCT*>(drawItem);
  BITMAP b{};
  if (!bitmap || !dis || !GetObjectA(static_cast<HBITMAP>(bitmap), sizeof b, &b)) return false;
  HDC dc = dis->hDC;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool grayed = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const COLORREF ink = GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const COLORREF paper = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  FillRect(dc, &dis->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (dis->itemState & ODS_CHECKED) {
    const Rect r{int16_t(dis->rcItem.left), int16_t(dis->rcItem.top), int16_t(dis->rcItem.right),
                 int16_t(dis->rcItem.bottom)};
    DrawMenuCheckMark(dc, &r, ink);
  }
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  // Centres the picture in the row: 12 pixels high in a row of 20, it starts 4 below the top.
  const int top = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top - b.bmHeight) / 2;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return true;
  HGDIOBJ old = SelectObject(source, bitmap);
  // BitBlt from a monochrome bitmap paints 0 bits in the destination's text colour and 1 bits in
  // its background colour, so both are set first.
  const COLORREF oldText = SetTextColor(dc, ink);
  const COLORREF oldBack = SetBkColor(dc, paper);
  BitBlt(dc, dis->rcItem.left + check, top, b.bmWidth, b.bmHeight, source, 0, 0, SRCCOPY);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SelectObject(source, old);
  DeleteDC(source);
  return true;
}

void* PatternToBitmap(const Pattern pat) {
  // Set bits are the bitmap's 0 (the text colour); rows are word-aligned.
  WORD rows[8];
  // Pattern byte 0xF0 becomes 0x0F, stored as 0x000F: the low byte comes first in memory and
  // supplies the row's eight pixels.
  for (int i = 0; i < 8; ++i) rows[i] = WORD(uint8_t(~pat[i]));
  return CreateBitmap(8, 8, 1, 1, rows);
}

TB_END_C
