// Measuring and drawing the palette cells of the colour and pattern menus (WM_MEASUREITEM,
// WM_DRAWITEM). Every GDI object made for a cell is freed before the cell is done.
#include <windows.h>

#include <algorithm>
#include <string>

#include "palette_menus.h"
#include "pending_services.h"
#include "tb_ports.h"
#include "tb_text.h"

namespace {

constexpr int16_t kNoPatternBitmaps[] = {280, 281};  // pattern items 1 and 2

int16_t MenuOfItem(UINT id) { return int16_t((id >> 8) & 0xFF); }
int16_t ItemOfId(UINT id) { return int16_t(id & 0xFF); }

bool IsProgramCell(UINT id) {
  if (id & 0x8000) return false;  // the toolbox's own menus
  int16_t menu = MenuOfItem(id);
  return menu != 0 && menu != kListPopupMenuId && menu != kLineWidthMenuId;
}

bool IsLineWidthPicture(UINT id) {
  return !(id & 0x8000) && MenuOfItem(id) == kLineWidthMenuId &&
         LineWidthItemBitmap(ItemOfId(id), nullptr, nullptr) != nullptr;
}

// The toolbox's check mark in the space Windows leaves for it at the left of an item.
void DrawCheckTick(HDC dc, const RECT& item, COLORREF ink) {
  const Rect r{int16_t(item.left), int16_t(item.top), int16_t(item.right), int16_t(item.bottom)};
  DrawMenuCheckMark(dc, &r, ink);
}

struct ItemColours {
  COLORREF ink, paper;
};

// The menu's colours, the highlight's when selected, gray text when disabled.
ItemColours ColoursOf(const DRAWITEMSTRUCT& dis) {
  const bool selected = (dis.itemState & ODS_SELECTED) != 0;
  const bool grayed = (dis.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  return ItemColours{GetSysColor(grayed ? COLOR_GRAYTEXT
                                        : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT),
                     GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU)};
}

// Text items of the list pop-ups: their data is their text (the Macintosh set). Menu 254's
// identifiers have bit 15 set, but the toolbox's own menus never use its high byte.
bool IsListPopupText(UINT id, ULONG_PTR data) {
  if (!data || id > 0xFFFF) return false;
  const int16_t menu = MenuOfItem(id);
  return menu == 0 || menu == kListPopupMenuId;
}

std::string PopupText(ULONG_PTR data) {
  std::string text(reinterpret_cast<const char*>(data));
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  return text;
}

HFONT SystemMenuFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return CreateFontIndirectA(&metrics.lfMenuFont);
  return nullptr;
}

// The font of the item's menu when it has one (a field's pop-up menu is drawn in the
// field's font; the menu keeps it), else the system's menu font, made here and freed by
// the caller (owned).
HFONT ItemFont(UINT id, bool* owned) {
  if (void* font = ML_GetMenuFont(ML_GetMHandle(MenuOfItem(id)))) {
    *owned = false;
    return static_cast<HFONT>(font);
  }
  *owned = true;
  return SystemMenuFont();
}

// The menu's left margin: the check mark's space.
int16_t LeftMargin() { return int16_t(GetSystemMetrics(SM_CXMENUCHECK)); }

void MeasureListPopupItem(MEASUREITEMSTRUCT* mis) {
  const std::string text = PopupText(mis->itemData);
  HDC dc = CreateCompatibleDC(nullptr);
  bool owned = false;
  HFONT font = ItemFont(mis->itemID, &owned);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  if (old) SelectObject(dc, old);
  if (font && owned) DeleteObject(font);
  DeleteDC(dc);
  // Windows adds the check mark's width itself: the margin on the left is that space.
  const int16_t width = ListPopupItemWidth(int16_t(size.cx), LeftMargin(), ListPopupMinimumWidth());
  mis->itemWidth = UINT(std::max(1, width - GetSystemMetrics(SM_CXMENUCHECK)));
  mis->itemHeight = UINT(ListPopupItemHeight(int16_t(metrics.tmHeight + metrics.tmExternalLeading),
                                             int16_t(GetSystemMetrics(SM_CYMENUCHECK))));
}

void DrawListPopupItem(const DRAWITEMSTRUCT& dis) {
  HDC dc = dis.hDC;
  const ItemColours colours = ColoursOf(dis);
  FillRect(dc, &dis.rcItem, GetSysColorBrush((dis.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT
                                                                             : COLOR_MENU));
  if (dis.itemState & ODS_CHECKED) DrawCheckTick(dc, dis.rcItem, colours.ink);
  const std::string text = PopupText(dis.itemData);
  bool owned = false;
  HFONT font = ItemFont(dis.itemID, &owned);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const COLORREF oldText = SetTextColor(dc, colours.ink);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT r{dis.rcItem.left + LeftMargin(), dis.rcItem.top, dis.rcItem.right, dis.rcItem.bottom};
  DrawTextA(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  if (old) SelectObject(dc, old);
  if (font && owned) DeleteObject(font);
}

HBRUSH PatternBrush(int16_t index) {
  Pattern pat;
  ML_GetIndPattern(pat, 128, index);
  // Set bits are drawn in the text colour (black), clear ones in the background (white).
  auto bitmap = static_cast<HBITMAP>(PatternToBitmap(pat));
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
  if (!mis || mis->CtlType != ODT_MENU) return false;
  // The toolbox's own pop-up (bit 15) measures its items itself.
  if ((mis->itemID & 0x8000) && MenuHandleMeasureItem(mis)) return true;
  if (IsListPopupText(mis->itemID, mis->itemData)) {
    MeasureListPopupItem(mis);
    return true;
  }
  if (IsLineWidthPicture(mis->itemID))
    return MeasureItemBitmap(LineWidthItemBitmap(ItemOfId(mis->itemID), nullptr, nullptr), mis);
  if (!IsProgramCell(mis->itemID)) return false;
  int side = PaletteCellSize + 4;
  mis->itemHeight = UINT(side);
  // Windows widens an owner-drawn menu item by the check-mark space: take it back.
  int width = side - GetSystemMetrics(SM_CXMENUCHECK);
  mis->itemWidth = UINT(width > 1 ? width : 1);
  return true;
}

Boolean DrawOwnerDrawnMenuItem(void* drawItem) {
  auto* dis = static_cast<DRAWITEMSTRUCT*>(drawItem);
  if (!dis || dis->CtlType != ODT_MENU) return false;
  if ((dis->itemID & 0x8000) && MenuHandleDrawItem(dis)) return true;
  if (IsListPopupText(dis->itemID, dis->itemData)) {
    DrawListPopupItem(*dis);
    return true;
  }
  if (IsLineWidthPicture(dis->itemID))
    return DrawItemBitmap(LineWidthItemBitmap(ItemOfId(dis->itemID), nullptr, nullptr), dis);
  if (!IsProgramCell(dis->itemID)) return false;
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
