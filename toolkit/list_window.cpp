// The list control's windows under Windows: the item window and its port, the scroll
// bars (the vertical one with the shell's 32-bit values), the mouse, colours, the frame,
// list items of dialogs and the window procedure of the class "ZT3List".
#include <windows.h>

#include "big_ctl.h"
#include "dialog_records.h"
#include "dialogs.h"
#include "list_control.h"
#include "list_window.h"
#include "list_window_services.h"
#include "tb_desktop.h"
#include "ticks.h"

namespace {

// Connects the portable list code with Windows: thin wrappers over window, scroll bar, mouse and
// colour calls, and the procedure that turns window messages into list calls. The procedure first
// finds the list of its window, through the parent's dialog record or else through a window
// property, and leaves the message to Windows if there is none. Keys, clicks and scrolling then go
// to the list, and the parent hears of them by WM_COMMAND. Vertical scroll bars go through the
// BigCtl calls and horizontal ones through the standard scroll calls, so the bar functions take a
// flag for the direction.
HWND W(void* window) { return static_cast<HWND>(window); }

}  // namespace

// Item 0 stands for the parent's first child window, whatever its control number is.
void* ListItemWindow(void* parent, int16_t item) {
  return item ? GetDlgItem(W(parent), item) : GetWindow(W(parent), GW_CHILD);
}

Rect ListWindowClientRect(void* window) {
  RECT c{};
  GetClientRect(W(window), &c);
  return Rect{int16_t(c.left), int16_t(c.top), int16_t(c.right), int16_t(c.bottom)};
}

void ListMoveWindow(void* window, const Rect* r) {
  MoveWindow(W(window), r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
}

// The border is measured as the outer size less the client size, whose left and top are always 0.
// An item 104 wide with a client area of 100 is made 204 wide when 200 is asked.
void ListSizeWindow(void* window, int16_t width, int16_t height) {
  // The size asked is the client area's; a border of the item's style comes on top.
  RECT outer, inner;
  GetWindowRect(W(window), &outer);
  GetClientRect(W(window), &inner);
  int extraWidth = (outer.right - outer.left) - inner.right;
  int extraHeight = (outer.bottom - outer.top) - inner.bottom;
  SetWindowPos(W(window), nullptr, 0, 0, width + extraWidth, height + extraHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ListWindowVisible(void* window) { return window && IsWindowVisible(W(window)); }
bool ListWindowHasFocus(void* window) { return window && GetFocus() == W(window); }
// Without a window the answer is true here, while the two tests above answer false.
bool ListWindowEnabled(void* window) { return !window || IsWindowEnabled(W(window)); }

namespace {
const char kListProperty[] = "ZT3ListRecord";
}  // namespace

// The property holds the list handle itself, for ListOfItemWindow to read, so it must be removed
// with ListDetachWindow before the list goes away.
void ListAttachWindow(void* window, ListHandle list) {
  if (window) SetPropA(W(window), kListProperty, list);
}

void ListDetachWindow(void* window) {
  if (window) RemovePropA(W(window), kListProperty);
}

// The device context stays with the port for as long as the port is open. ListCloseWindowPort
// releases it; only when the port cannot be opened is it released here.
bool ListOpenWindowPort(WindowRecord* port, void* window) {
  HDC dc = GetDC(W(window));
  if (!dc) return false;
  Rect r = ListWindowClientRect(window);
  port->window = window;
  if (!ML_OpenPort(&port->port, dc, kScreenPortKind, &r)) {
    ReleaseDC(W(window), dc);
    return false;
  }
  return true;
}

void ListCloseWindowPort(WindowRecord* port) {
  // The context is read before the port is closed, so its release does not depend on what the port
  // holds afterwards.
  HDC dc = static_cast<HDC>(port->port.dc);
  ML_ClosePort(&port->port);
  if (dc) ReleaseDC(W(port->window), dc);
}

// A vertical bar is usable only once AttachBigCtl has accepted it, so a refusal destroys the new
// window and counts as a failure. The length of 10 is only a starting size.
void* ListNewScrollBar(void* window, bool vertical) {
  HWND bar = CreateWindowExA(0, "scrollbar", nullptr,
                             WS_CHILD | WS_VISIBLE | (vertical ? SBS_VERT : SBS_HORZ), 0, 0,
                             vertical ? GetSystemMetrics(SM_CXVSCROLL) : 10,
                             vertical ? 10 : GetSystemMetrics(SM_CYHSCROLL), W(window), nullptr,
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(W(window), GWLP_HINSTANCE)),
                             nullptr);
  if (!bar) return nullptr;
  if (vertical && !AttachBigCtl(bar)) {
    DestroyWindow(bar);
    return nullptr;
  }
  return bar;
}

void ListDisposeScrollBar(void* bar, bool vertical) {
  // Detaching comes first, while the bar's window still exists.
  if (vertical) DetachBigCtl(bar);
  DestroyWindow(W(bar));
}

void ListSetScrollRange(void* bar, bool vertical, int32_t page, int32_t maximum) {
  if (vertical) {
    SetBigCtlMax(bar, maximum);
    return;
  }
  // The page size sets the thumb and also limits the position: Windows stops at maximum - page +
  // 1, so a maximum of 100 with a page of 20 scrolls to 81. ListGetScrollMaximum still reports
  // 100. The vertical bar makes no use of the page.
  SCROLLINFO si{sizeof si, SIF_PAGE | SIF_RANGE, 0, int(maximum), UINT(page), 0, 0};
  SetScrollInfo(W(bar), SB_CTL, &si, TRUE);
}

int32_t ListGetScrollValue(void* bar, bool vertical) {
  return vertical ? GetBigCtlValue(bar) : GetScrollPos(W(bar), SB_CTL);
}

void ListSetScrollValue(void* bar, bool vertical, int32_t value) {
  if (value < 0) value = 0;
  if (vertical)
    SetBigCtlValue(bar, value);
  else
    SetScrollPos(W(bar), SB_CTL, int(value), TRUE);
}

int32_t ListGetScrollMaximum(void* bar, bool vertical) {
  if (vertical) return GetBigCtlMax(bar);
  int lo = 0, hi = 0;
  GetScrollRange(W(bar), SB_CTL, &lo, &hi);
  return hi;
}

// For vertical bars only, as it asks the BigCtl code. The answer is 0 if that call leaves value
// alone.
int32_t ListScrollValueFromPosition(void* bar, int32_t position) {
  int32_t value = 0;
  BigCtlValueFromPos(bar, int16_t(position), &value);
  return value;
}

int16_t ListScrollBarWidth() { return int16_t(GetSystemMetrics(SM_CXVSCROLL)); }
int16_t ListScrollBarHeight() { return int16_t(GetSystemMetrics(SM_CYHSCROLL)); }

bool ListStillDown() {
  // GetAsyncKeyState reports the physical buttons, so with swapped buttons the main one is the
  // right.
  return (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
}

Point ListMouseInWindow(void* window) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(W(window), &p);
  return Point{int16_t(p.x), int16_t(p.y)};
}

bool ListPaintPending(void* window) {
  MSG m;
  // The paint message is only looked for and stays in the queue, so the window is still painted
  // later.
  return PeekMessageA(&m, W(window), WM_PAINT, WM_PAINT, PM_NOREMOVE) != 0;
}

void ListInvalidate(void* window, const Rect* r) {
  RECT rc{r->left, r->top, r->right, r->bottom};
  // No erasing is asked for; the window procedure reports the background as erased anyway.
  InvalidateRect(W(window), &rc, FALSE);
}

RGBColor ListSystemColour(int16_t index) {
  COLORREF c = GetSysColor(index);
  // Multiplying by 257 spreads 8 bits over 16 exactly: 0 stays 0 and 255 becomes 65535.
  return RGBColor{uint16_t(GetRValue(c) * 257), uint16_t(GetGValue(c) * 257),
                  uint16_t(GetBValue(c) * 257)};
}

// Milliseconds to sixtieths of a second: 500 ms give 30 ticks.
uint32_t ListDoubleClickTicks() { return GetDoubleClickTime() * 60 / 1000; }

bool ListLargeImages() { return GetSystemMetrics(SM_CXICON) > 32; }

// Draws inside the client area: a single black line for a pop-up, otherwise a sunken edge two
// pixels deep.
void ListDrawItemFrame(const ListRecord* list, bool popupFrame) {
  HWND window = W(list->port->window);
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT c;
  GetClientRect(window, &c);
  // A negative colour means black. The old pen is selected again first, since a pen still in use
  // by the context must not be deleted.
  auto line = [&](int x1, int y1, int x2, int y2, int colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour < 0 ? RGB(0, 0, 0) : GetSysColor(colour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  int r = c.right - 1, b = c.bottom - 1;
  if (popupFrame) {
    // LineTo leaves out its end point, so each side starts on the corner that the one before did
    // not draw.
    line(0, 0, r, 0, -1);
    line(r, 0, r, b, -1);
    line(r, b, 0, b, -1);
    line(0, b, 0, 0, -1);
  } else {
    line(0, b, 0, 0, COLOR_BTNSHADOW);
    line(0, 0, r + 1, 0, COLOR_BTNSHADOW);
    line(r, 1, r, b + 1, COLOR_BTNHIGHLIGHT);
    line(0, b, r, b, COLOR_BTNHIGHLIGHT);
    line(1, b - 1, 1, 1, COLOR_WINDOWFRAME);
    line(1, 1, r, 1, COLOR_WINDOWFRAME);
    line(r - 1, 2, r - 1, b, COLOR_BTNFACE);
    // With the scroll bar inside the frame, the bottom line ends at the list's own right edge
    // instead of running on under the bar.
    int innerRight = (list->scrollBarFlags & kListBarInside) ? list->bounds.right : r - 1;
    line(1, b - 1, innerRight, b - 1, COLOR_BTNFACE);
  }
  ReleaseDC(window, dc);
}

// Does not wait. A key found is taken off the queue, so the message loop no longer sees it.
// WM_CHAR gives kind 2 with a character code; otherwise the kind is 1 and the code is a virtual
// key.
bool ListTakeQueuedKey(void* window, int16_t* kind, uint32_t* code) {
  MSG m;
  if (!PeekMessageA(&m, W(window), WM_KEYDOWN, WM_CHAR, PM_REMOVE)) return false;
  *kind = m.message == WM_CHAR ? 2 : 1;
  *code = uint32_t(m.wParam);
  return true;
}

// Adds a list to the dialog being set up. A failed allocation is noted on the dialog, as there is
// no result to return.
void InstallListItem(int16_t item, void* list) {
  if (!CurrentDialog || !list) return;
  auto* r = static_cast<DialogItemRecord*>(AllocateDialogMemory(sizeof(DialogItemRecord)));
  if (!r) {
    MarkDialogSetUpFailed(CurrentDialog);
    return;
  }
  r->item = item;
  r->kind = kListItemRecord;
  r->flags = kItemEnabled;
  auto h = static_cast<ListHandle>(list);
  r->list.list = list;
  // The rectangles are emptied first, so that a column the list does not report stays empty.
  // Column 1 is the handle and column 2 the check.
  r->list.handleColumn = r->list.checkColumn = Rect{0, 0, 0, 0};
  ListGetColumnRect(h, 1, &r->list.handleColumn);
  ListGetColumnRect(h, 2, &r->list.checkColumn);
  AddItemRecord(CurrentDialog, r);
}

// Brings one of the rectangles stored by InstallListItem up to date, or empties it if clear is
// set.
void SetListItemColumnRect(int16_t item, void* list, bool checkColumn, bool clear) {
  DialogItemRecord* r = CurrentDialog ? FindItemRecord(W(CurrentDialog), item) : nullptr;
  if (!r || r->kind != kListItemRecord || !list) return;
  Rect* column = checkColumn ? &r->list.checkColumn : &r->list.handleColumn;
  *column = Rect{0, 0, 0, 0};
  if (!clear) ListGetColumnRect(static_cast<ListHandle>(list), checkColumn ? 2 : 1, column);
}

ListHandle ListOfItemWindow(HWND window) {
  HWND parent = GetParent(window);
  DialogItemRecord* r = parent ? FindItemRecord(parent, int16_t(GetDlgCtrlID(window))) : nullptr;
  if (r && r->kind == kListItemRecord) return static_cast<ListHandle>(r->list.list);
  // A list that fills a window of its own, as the value-list pop-up's does.
  return static_cast<ListHandle>(GetPropA(window, kListProperty));
}

bool ListInValueListPopup(HWND window) {
  HWND parent = GetParent(window);
  char name[32] = {};
  return parent && GetClassNameA(parent, name, sizeof name) > 0 &&
         lstrcmpiA(name, "ZTDB3POPUPLIST") == 0;
}

namespace {

// Presses the list's delete button when a row is selected and the button is enabled.
bool PressDeleteItem(ListHandle list, HWND window) {
  ListRecord* r = ListPtr(list);
  int32_t row;
  HWND button = r->deleteItem > 0 ? GetDlgItem(GetParent(window), r->deleteItem) : nullptr;
  if (!button || !IsWindowEnabled(button) || !ListGetSelection(list, &row)) return false;
  // Posted rather than sent, so the parent acts on the button after this key has been dealt with.
  PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(r->deleteItem, BN_CLICKED), LPARAM(button));
  return true;
}

// Window keys as the list's key events: the key code in the second byte, or the
// arrow characters. Control with the arrows moves the selected row (kept rows with a
// move-handle column); Backspace and Delete press the delete button.
bool ListItemKey(ListHandle list, HWND window, UINT message, WPARAM key) {
  uint32_t event = 0;
  if (message == WM_CHAR) {
    if (key == 8 || key == 12) return PressDeleteItem(list, window);
    // Only printable ASCII goes on to the list as characters.
    if (key < 32 || key > 126) return false;
    event = uint32_t(key);
  } else if (key == VK_DELETE) {
    return PressDeleteItem(list, window);
  } else if ((GetKeyState(VK_CONTROL) & 0x8000) &&
             (key == VK_UP || key == VK_LEFT || key == VK_DOWN || key == VK_RIGHT)) {
    return ListMoveStep(list, key == VK_UP || key == VK_LEFT ? -1 : 1);
  } else {
    switch (key) {
      // The key code is shifted up one byte and the character byte stays 0: 116 becomes 29696.
      case VK_PRIOR: event = 116u << 8; break;
      case VK_NEXT: event = 121u << 8; break;
      case VK_END: event = 119u << 8; break;
      case VK_HOME: event = 115u << 8; break;
      case VK_LEFT: case VK_UP: event = 30; break;
      case VK_RIGHT: case VK_DOWN: event = 31; break;
      // Letter keys end here and come back as WM_CHAR, so they are not handled twice.
      default: return false;
    }
  }
  // ListKey takes no list, so the current one must be set before the call.
  CurrentList = list;
  ListKey(event, ToolkitTicks());
  return true;
}

}  // namespace

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A hidden window is treated as having no list, so all its messages get the default handling.
  ListHandle list = IsWindowVisible(window) ? ListOfItemWindow(window) : nullptr;
  if (!list) return DefWindowProcA(window, message, wParam, lParam);
  HWND parent = GetParent(window);
  int id = GetDlgCtrlID(window);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ListActivate(list);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // This pair only marks the window as painted; without it Windows would keep sending
      // WM_PAINT. The drawing follows in ListDraw.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      ListDraw(list);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      // Without this answer a dialog would use the arrow keys itself to move between its items.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      // The value-list pop-up answers its own keys (choosing, dismissing) first.
      bool popup = ListInValueListPopup(window);
      if (popup && SendMessageA(parent, WM_KEYDOWN, wParam, lParam) != 0) return 0;
      // Insert counts as a double click, run through this same procedure. 32767 is the largest
      // 16-bit coordinate, so it passes the narrowing below unchanged.
      if (wParam == VK_INSERT) return ListWindowProc(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(32767, 32767));
      if (ListItemKey(list, window, message, wParam) && !popup)
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, id), LPARAM(window));
      return 0;
    }
    case WM_MOUSEMOVE: {
      // The cast to a signed 16-bit value keeps points left of or above the window negative:
      // 0xFFFB is -5.
      Point p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      int16_t cursor = ListPointerCursor(list, p);
      if (cursor < 0) return DefWindowProcA(window, message, wParam, lParam);
      CursorHandle shape = cursor ? ML_LoadLibraryCursor(cursor) : nullptr;
      // The arrow serves both for cursor 0 and for a library cursor that could not be loaded.
      M_SetCursor(shape ? shape : ML_LoadSystemCursor(uint16_t(reinterpret_cast<uintptr_t>(IDC_ARROW))));
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_CONTROL) ListEndMove(list);  // the keyboard move ends like a drop
      return 0;
    case WM_CHAR:
      ListItemKey(list, window, message, wParam);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      int code = LOWORD(wParam);
      // The table covers the scroll codes 0 to 4, from line up to the thumb's final position.
      // Higher codes, such as thumb tracking, must not index it.
      if (code > 4) return DefWindowProcA(window, message, wParam, lParam);
      static const int16_t kParts[] = {20, 21, 22, 23, 129};
      ListScrollAction(list, kParts[code], HIWORD(wParam), message == WM_HSCROLL ? 1 : 2);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ListRecord* r = ListPtr(list);
      // A list without click options ignores the mouse and does not even take the focus.
      if (ListSetEmpty(r->clickOptions)) return 0;
      SetFocus(window);
      ItemHit = 0;
      Point p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      bool twice = message == WM_LBUTTONDBLCLK;
      bool hit = ListClick(list, p, twice);
      if (!twice) {
        // The parent is told of a single click whether or not it hit a row; a double click goes on
        // only after a hit.
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, 2), LPARAM(window));
      } else if (hit && ListInValueListPopup(window)) {
        SendMessageA(parent, WM_LBUTTONDBLCLK, wParam, lParam);
      } else if (hit) {
        // The record is looked up again, because ListClick ran since r was taken and may have
        // moved it.
        int16_t button = ListPtr(list)->doubleClickItem;
        HWND control = button > 0 ? GetDlgItem(parent, button) : nullptr;
        if (control && IsWindowEnabled(control)) {
          SetFocus(control);
          PostMessageA(parent, WM_COMMAND, MAKEWPARAM(button, id), LPARAM(control));
        }
      }
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
