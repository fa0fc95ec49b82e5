// Windows: a popup HMENU per menu, kept in step with the menu data. Item states change in
// place; only a change of the items themselves rebuilds the popup, and then with
// RemoveMenu, since DeleteMenu of a pop-up item would destroy the submenu it opens.
#include <windows.h>

#include "tb_menu_data.h"
#include "tb_startup.h"
#include "tb_text.h"

namespace tb {
namespace {

constexpr UINT kWindowMenuFirstCommand = 8 * 256 + 1;  // Tile

HMENU Bar() {
  HWND frame = static_cast<HWND>(ML_GetFrameWindow());
  return frame ? GetMenu(frame) : nullptr;
}

constexpr int16_t kFontMenuId = 11;

// Font menu items carry 0xB000 + item (items up to 4095); all others id * 256 + item. An
// item with a number of its own carries that number instead of its place.
UINT CommandOf(const TbMenu* m, size_t index) {
  const UINT item = m->items[index].number != 0 ? UINT(m->items[index].number) : UINT(index + 1);
  if (m->id == kFontMenuId) return 0xB000u + (item & 0xFFF);
  return UINT(uint16_t(m->id)) * 256u + item;
}

// A custom item of a menu with a font is drawn by the program: its data is its text.
bool DrawnInMenuFont(const TbMenu* m, const TbMenuItem& it) {
  return m->fontSize > 0 && it.customPopup && !it.separator && !it.ownerDrawn && it.cmdChar != 27;
}

ULONG_PTR TextData(const TbMenuItem& it) { return reinterpret_cast<ULONG_PTR>(it.text.c_str()); }

std::string ShownText(const TbMenuItem& it) {
  std::string text = MacAccelsShown() ? it.text + it.suffix : it.text;
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  return text;
}

// An item that opens a submenu keeps the submenu's id in its mark: no check mark.
bool Checked(const TbMenuItem& it) { return it.mark != 0 && it.cmdChar != 27; }

UINT StateFlags(const TbMenu* m, const TbMenuItem& it) {
  return (it.enabled && m->enabled ? MF_ENABLED : MF_GRAYED) | (Checked(it) ? MF_CHECKED : 0);
}

HMENU SubmenuOf(const TbMenuItem& it) {
  if (it.cmdChar != 27) return nullptr;
  TbMenu* sub = FindListedMenu(it.mark);
  return sub ? static_cast<HMENU>(sub->native) : nullptr;
}

// Position of an item in the popup: absent items take no place.
int ShownPosition(const TbMenu* m, size_t index) {
  int at = 0;
  for (size_t i = 0; i < index; ++i)
    if (!m->items[i].absent) ++at;
  return at;
}

// Position in the bar of the popup h, or of the Window pop-up when h is nil; -1 when none.
int BarPosition(HMENU bar, HMENU h) {
  int count = GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) {
    HMENU sub = GetSubMenu(bar, i);
    if (h ? sub == h : (sub && GetMenuItemID(sub, 0) == kWindowMenuFirstCommand)) return i;
  }
  return -1;
}

std::string TitleText(const TbMenu* m) {
  std::string title = m->title;
  MapText(title.data(), int32_t(title.size()), kMapMacToWindows);
  return title;
}

void ShowDefaultItem(const TbMenu* m, HMENU h) {
  const bool any = m->defaultItem > 0 && size_t(m->defaultItem) <= m->items.size();
  SetMenuDefaultItem(h, any ? UINT(ShownPosition(m, size_t(m->defaultItem - 1))) : UINT(-1), TRUE);
}

void PlaceOwnerDrawn(TbMenu* m, HMENU h, size_t index) {
  const TbMenuItem& it = m->items[index];
  UINT flags = MF_BYPOSITION | MF_OWNERDRAW | StateFlags(m, it) | (it.menuBreak ? MF_MENUBREAK : 0);
  ModifyMenuA(h, UINT(it.shownPosition), flags, CommandOf(m, index), nullptr);
}

}  // namespace

void SeamItemPlaced(TbMenu* m, int16_t item) {
  HMENU h = static_cast<HMENU>(m->native);
  if (h) PlaceOwnerDrawn(m, h, size_t(item - 1));
}

void SeamMenuChanged(TbMenu* m) {
  HMENU h = static_cast<HMENU>(m->native);
  if (!h) {
    h = CreatePopupMenu();
    if (!h) return;
    m->native = h;
  }
  while (GetMenuItemCount(h) > 0) RemoveMenu(h, 0, MF_BYPOSITION);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const TbMenuItem& it = m->items[i];
    if (it.absent) continue;
    if (it.separator) {
      AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    if (DrawnInMenuFont(m, it)) {
      AppendMenuA(h, MF_OWNERDRAW | StateFlags(m, it), CommandOf(m, i),
                  reinterpret_cast<LPCSTR>(TextData(it)));
      continue;
    }
    std::string text = ShownText(it);
    if (HMENU sub = SubmenuOf(it)) {
      AppendMenuA(h, MF_POPUP | MF_STRING | StateFlags(m, it), reinterpret_cast<UINT_PTR>(sub),
                  text.c_str());
    } else {
      AppendMenuA(h, MF_STRING | StateFlags(m, it), CommandOf(m, i), text.c_str());
    }
  }
  // Cells go back to their places in the grid once every item is there.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].ownerDrawn && !m->items[i].absent) PlaceOwnerDrawn(m, h, i);
  ShowDefaultItem(m, h);
}

void SeamDefaultItemChanged(TbMenu* m) {
  if (HMENU h = static_cast<HMENU>(m->native)) ShowDefaultItem(m, h);
}

void SeamItemChanged(TbMenu* m, int16_t item) {
  HMENU h = static_cast<HMENU>(m->native);
  size_t index = size_t(item - 1);
  if (!h || item < 1 || index >= m->items.size()) return;
  const TbMenuItem& it = m->items[index];
  if (it.absent) return;
  if (it.ownerDrawn) {  // its place and drawing stay; only the state changes
    UINT command = CommandOf(m, index);
    EnableMenuItem(h, command, MF_BYCOMMAND | (it.enabled && m->enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(h, command, MF_BYCOMMAND | (Checked(it) ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  UINT at = UINT(ShownPosition(m, index));
  if (it.separator) return;
  std::string text = ShownText(it);
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  if (DrawnInMenuFont(m, it)) {  // the text is the item's data
    info.fMask = MIIM_DATA;
    info.dwItemData = TextData(it);
  } else {
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
  }
  SetMenuItemInfoA(h, at, TRUE, &info);
  EnableMenuItem(h, at, MF_BYPOSITION | (it.enabled && m->enabled ? MF_ENABLED : MF_GRAYED));
  CheckMenuItem(h, at, MF_BYPOSITION | (Checked(it) ? MF_CHECKED : MF_UNCHECKED));
}

void SeamMenuFontChanged(TbMenu* m) {
  if (m->font) DeleteObject(static_cast<HFONT>(m->font));
  m->font = nullptr;
  if (m->fontSize > 0) m->font = MakeMenuFont(m->fontNumber, m->fontSize, m->fontStyle);
}

void SeamMenuDisposed(TbMenu* m) {
  if (m->native) {
    // Submenus belong to their own menus: detach them before the popup goes.
    HMENU h = static_cast<HMENU>(m->native);
    while (GetMenuItemCount(h) > 0) RemoveMenu(h, 0, MF_BYPOSITION);
    DestroyMenu(h);
  }
  m->native = nullptr;
}

void SeamBarInsert(TbMenu* m, TbMenu* before) {
  HMENU bar = Bar();
  if (!bar || !m->native) return;
  int at = BarPosition(bar, before ? static_cast<HMENU>(before->native) : nullptr);
  std::string title = TitleText(m);
  UINT flags = MF_BYPOSITION | MF_POPUP | MF_STRING | (m->enabled ? MF_ENABLED : MF_GRAYED);
  InsertMenuA(bar, at < 0 ? UINT(-1) : UINT(at), flags, reinterpret_cast<UINT_PTR>(m->native),
              title.c_str());
}

void SeamBarRemove(TbMenu* m) {
  HMENU bar = Bar();
  if (!bar || !m->native) return;
  int at = BarPosition(bar, static_cast<HMENU>(m->native));
  if (at >= 0) RemoveMenu(bar, UINT(at), MF_BYPOSITION);
}

void SeamBarMenuState(TbMenu* m) {
  HMENU bar = Bar();
  if (!bar || !m->native) return;
  int at = BarPosition(bar, static_cast<HMENU>(m->native));
  if (at >= 0) EnableMenuItem(bar, UINT(at), MF_BYPOSITION | (m->enabled ? MF_ENABLED : MF_GRAYED));
}

void SeamDrawBar() {
  HWND frame = static_cast<HWND>(ML_GetFrameWindow());
  if (frame) DrawMenuBar(frame);
}

namespace {
int gFlashes = 0;
}
void SeamFlashBar() {
  ++gFlashes;
  HWND frame = static_cast<HWND>(ML_GetFrameWindow());
  MENUBARINFO bar = {};
  bar.cbSize = sizeof bar;
  if (!frame || !GetMenuBarInfo(frame, OBJID_MENU, 0, &bar)) return;
  RECT window;
  GetWindowRect(frame, &window);
  RECT area = bar.rcBar;
  OffsetRect(&area, -window.left, -window.top);
  HDC dc = GetWindowDC(frame);
  if (!dc) return;
  InvertRect(dc, &area);
  ReleaseDC(frame, dc);
}
int SeamFlashCount() { return gFlashes; }

}  // namespace tb
