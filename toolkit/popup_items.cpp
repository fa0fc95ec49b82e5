// Pop-up menu items: a dialog's combo box re-created as an owner-drawn list of a menu's
// items (or a list control's rows), with disabled entries and separator lines that can
// never be chosen, and a current entry kept in the item's record.
#include <windows.h>

#include <cstring>

#include "app_globals.h"
#include "control_3d_look.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "list_control.h"
#include "menu_setup.h"
#include "tb_fonts.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_text.h"

WNDPROC SystemComboProc = nullptr;

namespace {

// Only this delete reaches the combo: the dialog manager's own clearing.
constexpr LPARAM kDeleteAllEntries = 2147483647;
constexpr int16_t kUnknownList = 16, kUnknownItem = 17;
constexpr int kFontEntryIndent = 23;
constexpr int16_t kFontTypeBitmapBase = 900;
constexpr int kFontTypeLeft = 4, kFontTypeTop = 1;
constexpr LONG kComboDropDownBits = 0x3, kComboDropDown = 0x2;
constexpr LONG kComboKeepsAmpersands = 0x80;

DialogItemRecord* PopupRecordOf(HWND dialog, int16_t item) {
  DialogItemRecord* r = FindItemRecord(dialog, item);
  return r && r->kind == kPopupRecord ? r : nullptr;
}

bool IsFontMenu(const DialogItemRecord* r) {
  return r->popup.isMenu && r->popup.source && r->popup.source == MenuTable[kFontMenuId];
}

int16_t EntryCount(const DialogItemRecord* r) {
  if (!r->popup.source) return 0;
  if (r->popup.isMenu) {
    auto* menu = static_cast<MenuHandle>(r->popup.source);
    // A font pop-up lists the families: the menu's configuration item and its separator stay out.
    const int16_t config = IsFontMenu(r) ? ML_FindItemByNumber(menu, kFontMenuConfigItem) : 0;
    if (config <= 0) return CountMItems(menu);
    return int16_t(config > 1 && ML_IsItemSeparator(menu, int16_t(config - 1)) ? config - 2 : config - 1);
  }
  int32_t rows = ListPtr(static_cast<ListHandle>(r->popup.source))->rowCount;
  return int16_t(rows > 32767 ? 32767 : rows);
}

bool IsSeparatorText(ConstStr255Param t) {
  return (t[0] == 1 && t[1] == '-') || (t[0] == 2 && t[1] == '(' && t[2] == '-');
}

void FillSysColorRect(int background, const RECT* rect, HDC dc, int textColour) {
  FillRect(dc, rect, GetSysColorBrush(background));
  SetBkColor(dc, GetSysColor(background));
  SetTextColor(dc, GetSysColor(textColour));
}

void RemoveAmpersands(Str255 text) {
  int j = 0;
  for (int i = 1; i <= text[0]; ++i) {
    if (text[i] == '&' && i < text[0]) ++i;  // "&&" keeps one
    text[++j] = text[i];
  }
  text[0] = uint8_t(j);
}

// The combo box of the template re-created owner-drawn in "ZT3DlogCombo".
HWND RecreatePopupCombo(HWND dialog, int16_t item) {
  HWND old = GetDlgItem(dialog, item);
  if (!old) return nullptr;
  LONG was = GetWindowLongA(old, GWL_STYLE);
  bool dropDown = (was & kComboDropDownBits) == kComboDropDown;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_OWNERDRAWFIXED |
                (dropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | (DWORD(was) & WS_DISABLED);
  HWND created = RecreateControl(old, kUserItem, "ZT3DlogCombo", style, 0, kLook3DCombo);
  if (created != old && dropDown && DialogFont)
    SendMessageA(created, WM_SETFONT, WPARAM(DialogFont), FALSE);
  return created;
}

// The symbol of the way the font is made (outline, bitmap, device) before its name: on
// the highlight it is drawn inverted, so that it shows on the highlight colour.
void DrawFontTypeSymbol(HDC dc, const RECT& entry, int16_t fontNumber, bool highlighted) {
  const int16_t type = GetFontType(fontNumber);
  if (type == 0) return;
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(ResourceInstance),
                               MAKEINTRESOURCEA(kFontTypeBitmapBase + type));
  if (!bitmap) return;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, entry.left + kFontTypeLeft, entry.top + kFontTypeTop, info.bmWidth, info.bmHeight,
         source, 0, 0, highlighted ? NOTSRCCOPY : SRCAND);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

// The first push button with the default look.
HWND FirstDefaultButton(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if ((ItemKind(c) & 0x7F) == kButtonItem &&
        (GetWindowLongA(c, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
      return c;
  return nullptr;
}

}  // namespace

bool IsPopupEntryDisabled(const DialogItemRecord* r, int16_t entry, Str255 text) {
  text[0] = 0;
  if (!r->popup.source) return true;
  if (r->popup.isMenu) {
    auto menu = static_cast<MenuHandle>(r->popup.source);
    GetItem(menu, entry, text);
    bool separator = r->popup.separators && IsSeparatorText(text);
    MapText(text + 1, text[0], kMapMacToWindows);
    if (r->popup.ampersands) RemoveAmpersands(text);
    return separator || !ItemEnabled(menu, entry);
  }
  auto list = static_cast<ListHandle>(r->popup.source);
  // A list bound to stored rows shows what each row's key names; a list of its own rows
  // shows them.
  if (ListPtr(list)->rowSource)
    ListGetStoredRowValue(list, entry - 1, text);
  else
    ListGetRowText(list, entry - 1, text);
  MapText(text + 1, text[0], kMapMacToWindows);
  return ListGetRowFlag(list, entry - 1, kRowFlagHeader) != 0;
}

bool FindEnabledPopupEntry(HWND combo, int32_t* index, bool backwards) {
  DialogItemRecord* r = PopupRecordOf(GetParent(combo), int16_t(GetDlgCtrlID(combo)));
  if (!r) return false;
  const int32_t count = int32_t(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  Str255 text;
  for (int32_t i = *index + (backwards ? -1 : 1); i >= 0 && i < count; i += backwards ? -1 : 1)
    if (!IsPopupEntryDisabled(r, int16_t(i + 1), text)) {
      *index = i;
      return true;
    }
  return false;
}

bool MeasurePopupEntry(HWND dialog, MEASUREITEMSTRUCT* measure) {
  if (measure->CtlType != ODT_COMBOBOX) return false;
  DialogItemRecord* r = PopupRecordOf(dialog, int16_t(measure->CtlID));
  if (!r) return false;
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, r->popup.plainFont ? DialogPlainFont : DialogFont);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  int height = metrics.tmAscent + 2;
  height += height & 1;
  r->popup.itemHeight = int16_t(height);
  measure->itemHeight = UINT(height);
  return true;
}

bool DrawPopupEntry(HWND dialog, const DRAWITEMSTRUCT* draw) {
  if (draw->CtlType != ODT_COMBOBOX) return false;
  DialogItemRecord* r = PopupRecordOf(dialog, int16_t(draw->CtlID));
  if (!r) return false;
  HDC dc = draw->hDC;
  HGDIOBJ oldFont = SelectObject(dc, r->popup.plainFont ? DialogPlainFont : DialogFont);
  r->popup.chosenByUser = 0;
  const int16_t entry = draw->itemID == UINT(-1) ? 0 : int16_t(LOWORD(draw->itemData));
  const bool selected = draw->itemState & ODS_SELECTED;
  Str255 text;
  bool disabled = false, separator = false;
  if (entry < 1) {
    GetIndString(text, kUnknownList, kUnknownItem);
    MapText(text + 1, text[0], kMapMacToWindows);
  } else {
    disabled = IsPopupEntryDisabled(r, entry, text);
    Str255 raw;
    if (r->popup.isMenu && r->popup.separators) {
      GetItem(static_cast<MenuHandle>(r->popup.source), entry, raw);
      separator = IsSeparatorText(raw);
    }
  }
  const bool highlighted = entry >= 1 && !disabled && selected;

  RECT area = {draw->rcItem.left - 1, draw->rcItem.top - 1, draw->rcItem.right + 1,
               draw->rcItem.bottom + 1};
  if (highlighted)
    FillSysColorRect(COLOR_HIGHLIGHT, &area, dc, COLOR_HIGHLIGHTTEXT);
  else
    // With the new shell a disabled pop-up lies on the face colour.
    FillSysColorRect(HasNewShell && (draw->itemState & ODS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW,
                     &area, dc, COLOR_WINDOWTEXT);
  if (separator) {
    const int middle = (area.top + area.bottom) / 2;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, area.left, middle, nullptr);
    LineTo(dc, area.right, middle);
    SelectObject(dc, oldPen);
  } else {
    RECT where = draw->rcItem;
    if (IsFontMenu(r)) {
      where.left += kFontEntryIndent;
      TruncateMiddleToWidth(&where, text, dc);
    }
    // The "&" markers were taken out already (when the record says so): always drawn as they are.
    const bool grayed = disabled || !(r->flags & kItemEnabled);
    DrawItemText(text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, true, grayed, &where, dc);
    if (entry >= 1 && IsFontMenu(r))
      DrawFontTypeSymbol(dc, draw->rcItem, int16_t(HIWORD(draw->itemData)), highlighted);
  }
  if (selected && (highlighted || entry < 1)) DrawFocusRect(dc, &draw->rcItem);
  if (highlighted) {
    r->popup.current = entry;
    if (!r->popup.isMenu) ListSelectRow(static_cast<ListHandle>(r->popup.source), entry - 1, true);
    r->popup.chosenByUser = 1;  // the CBN_SELCHANGE that follows is the user's choice
  }
  SelectObject(dc, oldFont);
  return true;
}

namespace {

// Home, End, Page Up and Page Down in a closed pop-up are the combo's own, but the combo
// would land on a disabled entry as readily as on any other, and report it as chosen while
// the last drawing of the focused pop-up left the user's-choice mark set. Its notice is no
// choice then; a disabled landing steps back to the nearest enabled entry on the way, and
// only an enabled entry other than the one before is chosen.
LRESULT JumpInClosedPopup(HWND w, DialogItemRecord* r, UINT m, WPARAM wp, LPARAM lp) {
  const int32_t before = int32_t(SendMessageA(w, CB_GETCURSEL, 0, 0));
  r->popup.chosenByUser = 0;
  const LRESULT result = CallWindowProcA(SystemComboProc, w, m, wp, lp);
  int32_t now = int32_t(SendMessageA(w, CB_GETCURSEL, 0, 0));
  if (now == CB_ERR || now == before) return result;
  Str255 text;
  if (IsPopupEntryDisabled(r, int16_t(now + 1), text)) {
    const bool forward = now > before;
    if (!FindEnabledPopupEntry(w, &now, forward) || (forward ? now <= before : now >= before)) {
      SendMessageA(w, CB_SETCURSEL, WPARAM(before), 0);
      return result;
    }
  }
  SendMessageA(w, CB_SETCURSEL, WPARAM(now), 0);
  r->popup.current = int16_t(now + 1);
  r->popup.chosenByUser = 1;
  PostMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(uint16_t(GetDlgCtrlID(w)), CBN_SELCHANGE),
               LPARAM(w));
  return result;
}

}  // namespace

LRESULT CALLBACK PopupComboProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  HWND dialog = GetParent(w);
  const int16_t item = int16_t(GetDlgCtrlID(w));
  switch (m) {
    case CB_DELETESTRING:
      if (lp == kDeleteAllEntries) break;
      // A stray delete while Return is pending: Return chooses the default button.
      if (EnterPending)
        if (HWND button = FirstDefaultButton(dialog)) {
          PostMessageA(w, WM_KILLFOCUS, 0, 0);
          PostMessageA(button, WM_SETFOCUS, 0, 0);
          PostMessageA(dialog, WM_COMMAND, WPARAM(GetDlgCtrlID(button)), LPARAM(button));
        }
      return CB_ERR;
    case WM_NCCALCSIZE:
      if (PopupDropped) {
        DialogItemRecord* r = PopupRecordOf(dialog, item);
        LRESULT now = SendMessageA(w, CB_GETCURSEL, 0, 0);
        Str255 text;
        if (r && now != CB_ERR && IsPopupEntryDisabled(r, int16_t(now + 1), text))
          PostMessageA(w, CB_SETCURSEL, WPARAM(r->popup.current - 1), 0);
        PopupDropped = 0;
      }
      break;
    case WM_KEYDOWN: {
      const bool jump = wp == VK_HOME || wp == VK_END || wp == VK_PRIOR || wp == VK_NEXT;
      if (!jump && wp != VK_LEFT && wp != VK_UP && wp != VK_RIGHT && wp != VK_DOWN) break;
      if (SendMessageA(w, CB_GETDROPPEDSTATE, 0, 0)) break;
      DialogItemRecord* r = PopupRecordOf(dialog, item);
      if (!r) break;
      if (jump) return JumpInClosedPopup(w, r, m, wp, lp);
      int32_t index = int32_t(SendMessageA(w, CB_GETCURSEL, 0, 0));
      if (index == CB_ERR) index = -1;
      const bool backwards = wp == VK_LEFT || wp == VK_UP;
      if (!FindEnabledPopupEntry(w, &index, backwards)) {
        // Only at the very end is the key the combo's own: passed on elsewhere it would
        // select a disabled entry beyond the last enabled one.
        const int32_t count = int32_t(SendMessageA(w, CB_GETCOUNT, 0, 0));
        if (backwards ? index <= 0 : index >= count - 1) break;
        return 0;
      }
      PostMessageA(w, CB_SETCURSEL, WPARAM(index), 0);
      // Set here: the posted notice may come before the new selection is drawn.
      r->popup.current = int16_t(index + 1);
      r->popup.chosenByUser = 1;
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(uint16_t(item), CBN_SELCHANGE), LPARAM(w));
      return 0;
    }
  }
  return CallWindowProcA(SystemComboProc, w, m, wp, lp);
}

void InstallPopupMenuItem(int16_t item, int16_t separatorsFlag, int16_t current,
                          void* menuOrList, int32_t reserved, bool plainFont, bool isMenu) {
  (void)reserved;
  HWND dialog = CurrentDialog;
  HWND combo = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!combo || !menuOrList || !FindDialogRecord(dialog)) return;
  if (isMenu && IsColourPopupMenu(menuOrList)) {
    // The text-colour menu pops up from a port that its owner draws the swatch in.
    if (!InstallColourPopup(dialog, item, current, menuOrList)) MarkDialogSetUpFailed(dialog);
    return;
  }
  DialogItemRecord* r = PopupRecordOf(dialog, item);
  bool fresh = r == nullptr;
  if (r) {
    while (SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0)
      SendMessageA(combo, CB_DELETESTRING, 0, kDeleteAllEntries);
  } else {
    r = static_cast<DialogItemRecord*>(AllocateDialogMemory(sizeof(DialogItemRecord)));
    if (!r) {
      MarkDialogSetUpFailed(dialog);
      return;
    }
    r->popup.ampersands = (GetWindowLongA(combo, GWL_STYLE) & kComboKeepsAmpersands) ? 0 : 1;
  }
  r->item = item;
  r->flags = kItemEnabled;
  r->kind = kPopupRecord;
  r->popup.current = current;
  r->popup.isMenu = isMenu ? 1 : 0;
  r->popup.plainFont = plainFont ? 1 : 0;
  r->popup.source = menuOrList;
  r->popup.separators = separatorsFlag != 32767 ? 1 : 0;
  r->popup.chosenByUser = 0;
  r->popup.maxLength = 32760;
  if (fresh) {
    AddItemRecord(dialog, r);  // linked first: the new combo measures its entries by it
    combo = RecreatePopupCombo(dialog, item);
    if (!combo) {
      MarkDialogSetUpFailed(dialog);
      return;
    }
  }
  const int16_t count = EntryCount(r);
  RECT rect;
  GetDItemRect(dialog, item, &rect);
  int16_t height = r->popup.itemHeight > 0 ? r->popup.itemHeight : 16;
  int rows = count + 2 < 10 ? count + 2 : 10;
  MoveWindow(combo, rect.left, rect.top, rect.right - rect.left, rows * height, FALSE);
  const bool fontMenu = IsFontMenu(r);
  for (int16_t entry = 1; entry <= count; ++entry) {
    uint32_t data = uint16_t(entry);
    if (fontMenu) {
      Str255 name;
      GetItem(static_cast<MenuHandle>(r->popup.source), entry, name);
      int16_t number = 0;
      GetFNum(name, &number);
      data |= uint32_t(uint16_t(number)) << 16;
    }
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(data));
  }
  if (current >= 1) SendMessageA(combo, CB_SETCURSEL, WPARAM(current - 1), 0);
}

int16_t GetPopupItemValue(int16_t item) {
  DialogItemRecord* r = CurrentDialog ? FindItemRecord(CurrentDialog, item) : nullptr;
  if (r && r->kind == kColourPopupRecord) return r->colour.current;
  return r && r->kind == kPopupRecord ? r->popup.current : 0;
}

void SetPopupItemValue(int16_t item, int16_t value) {
  DialogItemRecord* r = CurrentDialog ? PopupRecordOf(CurrentDialog, item) : nullptr;
  if (!r) return;
  r->popup.current = value;
  if (HWND combo = GetDlgItem(CurrentDialog, item))
    SendMessageA(combo, CB_SETCURSEL, WPARAM(value >= 1 ? value - 1 : -1), 0);
}
