// The toolbox's own pop-up under Windows: a popup menu made for the time of the tracking,
// its text items drawn here in the menu's font, the program's cells by their owner.
#include <windows.h>

#include <algorithm>
#include <string>

#include "tb_menu_data.h"
#include "tb_text.h"

namespace {

constexpr uint16_t kCurrentItemAtPoint = 0x20;

// The upper seventeen bits must equal kToolboxPopUpCommand and the low fifteen hold the item's
// number from 1, so the base plus 3 finds items[2]. Null outside the tracking, for other ids and
// for numbers past the end.
const TbMenuItem* TrackedItem(UINT id) {
  if (!tb::TrackedPopUp || (id & 0xFFFF8000u) != tb::kToolboxPopUpCommand) return nullptr;
  const size_t item = id & 0x7FFF;
  if (item < 1 || item > tb::TrackedPopUp->items.size()) return nullptr;
  return &tb::TrackedPopUp->items[item - 1];
}

// Converts a copy, leaving the menu's own text in its Mac encoding. Measuring and drawing both
// take their text from here, so the width fits what is drawn.
std::string ShownText(const TbMenuItem& it) {
  std::string text = tb::MacAccelsShown() ? it.text + it.suffix : it.text;
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  return text;
}

// The menu's own font, else the system's menu font (made here: owned).
HFONT ItemFont(bool* owned) {
  *owned = false;
  // This font belongs to the menu, so owned stays false and the callers do not delete it.
  if (tb::TrackedPopUp && tb::TrackedPopUp->font) return static_cast<HFONT>(tb::TrackedPopUp->font);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  // On failure the callers get null and keep the font already in their context.
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  *owned = true;
  return CreateFontIndirectA(&metrics.lfMenuFont);
}

// The current item: the checked one, else the first.
int CurrentItem(const TbMenu* m) {
  // A mark beside command character 27 is no check mark, the same test as in PlanToolboxPopUp.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].mark != 0 && m->items[i].cmdChar != 27) return int(i + 1);
  return 1;
}

}  // namespace

TB_BEGIN_C

void DrawMenuCheckMark(void* dc, const Rect* item, uint32_t colour) {
  HDC h = static_cast<HDC>(dc);
  if (!h || !item) return;
  // The tick is scaled to the smaller of the check mark's width and the item's height. With a
  // width of 16 and an item 20 high at (0, 0), side is 16 and the centre (8, 10): the first stroke
  // runs (4, 9), (7, 13), (13, 5), and the second lies one pixel lower.
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  const int side = std::min<int>(check, item->bottom - item->top);
  const int cx = item->left + check / 2, cy = (item->top + item->bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(colour));
  HGDIOBJ oldPen = SelectObject(h, pen);
  for (int i = 0; i < 2; ++i) {  // two pixels thick
    MoveToEx(h, cx - side / 4, cy + i - 1, nullptr);
    LineTo(h, cx - 1, cy + side / 4 + i - 1);
    LineTo(h, cx + side / 3, cy - side / 4 + i - 1);
  }
  SelectObject(h, oldPen);
  DeleteObject(pen);
}

Boolean MenuHandleMeasureItem(void* measureItem) {
  auto* mis = static_cast<MEASUREITEMSTRUCT*>(measureItem);
  if (!mis || mis->CtlType != ODT_MENU) return false;
  const TbMenuItem* it = TrackedItem(mis->itemID);
  if (!it) return false;
  const std::string text = ShownText(*it);
  // A measure request brings no device context, so a memory one stands in for the text extent.
  HDC dc = CreateCompatibleDC(nullptr);
  bool owned = false;
  HFONT font = ItemFont(&owned);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The font must be out of the context before it can be deleted.
  if (old) SelectObject(dc, old);
  if (owned) DeleteObject(font);
  DeleteDC(dc);
  // Windows adds the check mark's space on the left itself; the same again on the right.
  mis->itemWidth = UINT(std::max<LONG>(1, size.cx + GetSystemMetrics(SM_CXMENUCHECK)));
  // Never lower than the system's check mark, which a small font could otherwise cut off.
  mis->itemHeight = UINT(std::max<LONG>(metrics.tmHeight + metrics.tmExternalLeading,
                                        GetSystemMetrics(SM_CYMENUCHECK)));
  return true;
}

Boolean MenuHandleDrawItem(void* drawItem) {
  auto* dis = static_cast<DRAWITEMSTRUCT*>(drawItem);
  if (!dis || dis->CtlType != ODT_MENU) return false;
  const TbMenuItem* it = TrackedItem(dis->itemID);
  if (!it) return false;
  HDC dc = dis->hDC;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool grayed = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  // Gray wins over the highlight, so a disabled item under the pointer still looks disabled.
  const COLORREF ink = GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // Filled first, since the check mark and the transparent text go on top.
  FillRect(dc, &dis->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (dis->itemState & ODS_CHECKED) {
    const Rect r{int16_t(dis->rcItem.left), int16_t(dis->rcItem.top), int16_t(dis->rcItem.right),
                 int16_t(dis->rcItem.bottom)};
    DrawMenuCheckMark(dc, &r, ink);
  }
  const std::string text = ShownText(*it);
  bool owned = false;
  HFONT font = ItemFont(&owned);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const COLORREF oldText = SetTextColor(dc, ink);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // The text starts past the check mark's column, the space Windows added on the left when
  // measuring.
  RECT r{dis->rcItem.left + GetSystemMetrics(SM_CXMENUCHECK), dis->rcItem.top, dis->rcItem.right,
         dis->rcItem.bottom};
  DrawTextA(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The context is the caller's, so mode, colour and font go back as they were.
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  if (old) SelectObject(dc, old);
  if (owned) DeleteObject(font);
  return true;
}

uint32_t ML_PopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, void* owner, void* frame,
                            int16_t button, int32_t, uint16_t flags) {
  TbMenu* m = menu;
  if (!m || m->items.empty()) return 0;
  // The frame draws the program's cells as it does for its own menus.
  HWND tracker = static_cast<HWND>(frame ? frame : owner);
  if (!tracker) return 0;
  HMENU h = CreatePopupMenu();
  if (!h) return 0;
  for (const tb::PopUpEntry& e : tb::PlanToolboxPopUp(m)) {
    UINT state = (e.menuBreak ? MF_MENUBREAK : 0);
    if (e.separator) {
      // Separators are not owner-drawn: the system paints them, and they never reach the handlers
      // above.
      AppendMenuA(h, MF_SEPARATOR | state, 0, nullptr);
      continue;
    }
    state |= MF_OWNERDRAW | (e.enabled ? MF_ENABLED : MF_GRAYED) | (e.checked ? MF_CHECKED : 0);
    AppendMenuA(h, state, e.command, nullptr);
  }
  int y = top;
  // Moves the menu up so that the current item lies near the point: with a menu height of 20 and
  // the third item current, top 200 becomes 160.
  if (flags & kCurrentItemAtPoint) y -= GetSystemMetrics(SM_CYMENU) * (CurrentItem(m) - 1);
  UINT track = TPM_LEFTALIGN | TPM_RETURNCMD;
  if (button != 2) track |= TPM_RIGHTBUTTON;
  // Set before the call, because the measure and draw requests arrive while TrackPopupMenu runs
  // and TrackedItem looks them up here.
  tb::TrackedPopUp = m;
  const UINT command = UINT(TrackPopupMenu(h, track, left, y, 0, tracker, nullptr));
  tb::TrackedPopUp = nullptr;
  DestroyMenu(h);
  // TPM_RETURNCMD makes the call return the chosen command itself; a cancelled menu gives 0, which
  // stays 0 here.
  return tb::ToolboxPopUpResult(m, command);
}

TB_END_C
