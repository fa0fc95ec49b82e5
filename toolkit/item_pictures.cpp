// Items that are no controls: bitmaps and system icons drawn by the dialog in their
// place, and user-item ports, windows of their own that the program draws in.
#include <windows.h>

#include <cstring>
#include <new>

#include "app_globals.h"
#include "colors.h"
#include "dialog_records.h"
#include "port_stack.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
// Keeps the destination where the source is black and blackens it where the source is white.
constexpr DWORD kDestAndNotSource = 0x220326;
constexpr char kPortClass[] = "ZT3DlogPort";

// A picture record for the item of the current dialog, its control hidden; nothing when
// no memory is left.
DialogItemRecord* NewPictureRecord(int16_t item, uint8_t kind) {
  HWND control = CurrentDialog ? GetDlgItem(CurrentDialog, item) : nullptr;
  if (!control || !FindDialogRecord(CurrentDialog)) return nullptr;
  auto* r = static_cast<DialogItemRecord*>(AllocateDialogMemory(sizeof(DialogItemRecord)));
  if (!r) return nullptr;
  r->item = item;
  r->kind = kind;
  r->flags = kItemEnabled;
  AddItemRecord(CurrentDialog, r);
  // The control is hidden only once its record is in place, so a failed allocation leaves it
  // showing.
  ShowWindow(control, SW_HIDE);
  return r;
}

// The bitmap at the point in its own size, magenta left out, composed off the screen.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP info;
  if (!GetObjectA(bitmap, sizeof info, &info)) return;
  const int w = info.bmWidth, h = info.bmHeight;
  HDC image = CreateCompatibleDC(dc), mask = CreateCompatibleDC(dc), back = CreateCompatibleDC(dc);
  HBITMAP maskBits = CreateBitmap(w, h, 1, 1, nullptr);
  HBITMAP backBits = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ oldImage = SelectObject(image, bitmap);
  HGDIOBJ oldMask = SelectObject(mask, maskBits);
  HGDIOBJ oldBack = SelectObject(back, backBits);
  // The mask is white where the bitmap is magenta.
  SetBkColor(image, kTransparent);
  // A copy from colour to one bit turns pixels of the source's background colour white and the
  // others black, so the background colour has to be set first.
  BitBlt(mask, 0, 0, w, h, image, 0, 0, SRCCOPY);
  // What lies under the bitmap, cleared where the bitmap shows...
  BitBlt(back, 0, 0, w, h, dc, x, y, SRCCOPY);
  // From one bit to colour, 0 bits take the text colour and 1 bits the background colour. With
  // black and white the mask therefore clears or keeps whole pixels in the AND.
  SetBkColor(back, RGB(255, 255, 255));
  SetTextColor(back, RGB(0, 0, 0));
  BitBlt(back, 0, 0, w, h, mask, 0, 0, SRCAND);
  // ...and the bitmap, black where it is magenta, laid over it.
  SetBkColor(image, RGB(255, 255, 255));
  SetTextColor(image, RGB(0, 0, 0));
  // This writes into the caller's bitmap, whose magenta is lost afterwards; DrawPictureItem loads
  // a new one for each drawing. Black pixels then add nothing in the OR that follows.
  BitBlt(image, 0, 0, w, h, mask, 0, 0, kDestAndNotSource);
  BitBlt(back, 0, 0, w, h, image, 0, 0, SRCPAINT);
  BitBlt(dc, x, y, w, h, back, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a device context, so the old objects
  // go back first. That also frees the caller's bitmap for deletion.
  SelectObject(image, oldImage);
  SelectObject(mask, oldMask);
  SelectObject(back, oldBack);
  DeleteObject(maskBits);
  DeleteObject(backBits);
  DeleteDC(image);
  DeleteDC(mask);
  DeleteDC(back);
}

// Numbers other than 0, 1 and 2 give null, for which DrawPictureItem draws nothing.
LPCSTR SystemIcon(int16_t which) {
  switch (which) {
    case 0:
      return IDI_HAND;
    case 1:
      return IDI_ASTERISK;
    case 2:
      return IDI_EXCLAMATION;
  }
  return nullptr;
}

// Other kinds of record give null, so the callers here touch userPort only on these two kinds.
DialogItemRecord* PortRecordOf(HWND dialog, int16_t item) {
  DialogItemRecord* r = FindItemRecord(dialog, item);
  return r && (r->kind == kUserPortRecord || r->kind == kColourPopupRecord) ? r : nullptr;
}

// The record is looked up by dialog and item when a message needs it, not kept with the window. A
// port whose record is not yet added, or is gone, is still painted, but without calling a
// procedure.
LRESULT CALLBACK UserItemPortProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  HWND dialog = GetParent(w);
  const int16_t item = int16_t(GetDlgCtrlID(w));
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      DialogItemRecord* r = PortRecordOf(dialog, item);
      if (r && r->userPort.proc) r->userPort.proc(dialog, item);
      // The focus rectangle comes after the procedure's drawing, which could otherwise cover it.
      if (r && r->kind == kColourPopupRecord && GetFocus() == w) {
        RECT inner;
        GetClientRect(w, &inner);
        InflateRect(&inner, -2, -2);
        DrawFocusRect(ps.hdc, &inner);
      }
      if (dialog == CurrentDialog) DialogPainted = 1;
      EndPaint(w, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (DialogItemRecord* r = PortRecordOf(dialog, item))
        if (r->kind == kColourPopupRecord && wp == VK_DOWN) {
          PostMessageA(w, WM_LBUTTONDOWN, 0, 0);  // the Down arrow opens the menu
          return 0;
        }
      break;
    case WM_LBUTTONDOWN:
    case WM_GETDLGCODE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (DialogItemRecord* r = PortRecordOf(dialog, item))
        if (r->kind == kColourPopupRecord) {
          LRESULT result = 0;
          if (ColourPopupMessage(w, r, m, &result)) return result;
        }
      // Focus changes the colour popup did not take go on to the default procedure. The 0 for
      // WM_GETDLGCODE asks for no keys, so the dialog keeps its own keyboard handling. Only a
      // click gets past both tests.
      if (m == WM_SETFOCUS || m == WM_KILLFOCUS) break;
      if (m == WM_GETDLGCODE) return 0;
      // A click on a port is a hit on its item, as for a button.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(uint16_t(item), 0), LPARAM(w));
      return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

// Has to run before InstallUserItemPort, which creates windows of this class.
void RegisterUserItemPortClass() {
  WNDCLASSA c{};
  // Each port window keeps one device context for its whole life, so the one given to ML_OpenPort,
  // with the palette selected into it, stays valid without being released.
  c.style = CS_OWNDC;
  c.lpfnWndProc = UserItemPortProc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  c.lpszMenuName = "";
  c.lpszClassName = kPortClass;
  RegisterClassA(&c);
}

void SetBitmapItem(int16_t item, int16_t bitmapId) {
  if (DialogItemRecord* r = NewPictureRecord(item, kBitmapRecord)) r->bitmap.id = bitmapId;
}

void SetIndexedBitmapItem(int16_t item, int16_t baseId, int16_t index) {
  if (DialogItemRecord* r = NewPictureRecord(item, kIndexedBitmapRecord)) {
    r->bitmap.id = baseId;
    r->bitmap.index = index;
  }
}

void SetSystemIconItem(int16_t item, int16_t icon) {
  if (DialogItemRecord* r = NewPictureRecord(item, kSystemIconRecord)) r->systemIcon.which = icon;
}

// The place is asked for at each drawing, so a moved item is drawn where it now stands, and one at
// or beyond kParkingOffset is not drawn.
void DrawPictureItem(HWND dialog, const DialogItemRecord* r, HDC dc) {
  RECT rect;
  if (!GetDItemRect(dialog, r->item, &rect) || rect.left >= kParkingOffset) return;
  if (r->kind == kSystemIconRecord) {
    // System icons are shared and must not be destroyed, unlike the bitmap below, which is loaded
    // and deleted for each drawing.
    if (LPCSTR icon = SystemIcon(r->systemIcon.which))
      DrawIcon(dc, rect.left, rect.top, LoadIconA(nullptr, icon));
    return;
  }
  int16_t id = r->bitmap.id;
  // Base 200 with index 3 loads bitmap 203.
  if (r->kind == kIndexedBitmapRecord) id = int16_t(id + r->bitmap.index);
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(ResourceInstance), MAKEINTRESOURCEA(id));
  if (!bitmap) return;
  DrawTransparentBitmap(dc, bitmap, rect.left, rect.top);
  DeleteObject(bitmap);
}

// Replaces the item's control in the current dialog by a port window with the same place, id and
// tab stop. With no such control or no dialog record it does nothing; running out of memory or
// windows marks the dialog's set-up as failed. The old control survives only a failure that comes
// before the new window exists.
void InstallUserItemPort(int16_t item) {
  HWND dialog = CurrentDialog;
  RECT rect;
  HWND old = dialog ? GetDItemRect(dialog, item, &rect) : nullptr;
  if (!old || !FindDialogRecord(dialog)) return;
  auto* port = static_cast<WindowRecord*>(AllocateDialogMemory(sizeof(WindowRecord)));
  if (!port) {
    MarkDialogSetUpFailed(dialog);
    return;
  }
  port->kind = kWindowKindList;
  port->visible = 1;
  DWORD style = WS_CHILD | WS_VISIBLE | (DWORD(GetWindowLongA(old, GWL_STYLE)) & WS_TABSTOP);
  HWND window = CreateWindowExA(0, kPortClass, "", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, dialog,
                                reinterpret_cast<HMENU>(intptr_t(item)), GetModuleHandleA(nullptr),
                                nullptr);
  if (!window) {
    // The caller still holds the dialog: it is marked, not disposed.
    ::operator delete(port);
    MarkDialogSetUpFailed(dialog);
    return;
  }
  port->window = window;
  RECT client;
  GetClientRect(window, &client);
  Rect portRect = {0, 0, int16_t(client.right), int16_t(client.bottom)};
  HDC dc = GetDC(window);  // a class DC of its own
  ML_OpenPort(&port->port, dc, kScreenPortKind, &portRect);
  // The program's colours, where it has a palette of its own.
  if (HPALETTE palette = static_cast<HPALETTE>(ProgramPalette())) {
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  SetPropA(window, MAKEINTATOM(ItemTypeAtom), reinterpret_cast<HANDLE>(intptr_t(kUserItem)));
  // Putting the port right behind the old control gives it that control's place in the tab order,
  // so this must happen before the old one is destroyed.
  SetWindowPos(window, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RemovePropA(old, MAKEINTATOM(ItemTypeAtom));
  ForgetStaticSource(old);
  DestroyWindow(old);
  auto* r = static_cast<DialogItemRecord*>(AllocateDialogMemory(sizeof(DialogItemRecord)));
  if (!r) {
    // A temporary record lets DisposeUserItemPort do the clean-up. The old control is already
    // destroyed, so the item is left without a window.
    DialogItemRecord orphan{};
    orphan.userPort.port = port;
    DisposeUserItemPort(&orphan);
    MarkDialogSetUpFailed(dialog);
    return;
  }
  r->item = item;
  r->kind = kUserPortRecord;
  r->flags = kItemEnabled;
  r->userPort.port = port;
  AddItemRecord(dialog, r);
}

// The port is closed while its window and device context still exist. Clearing the pointer makes a
// second call harmless; the record itself is not freed here.
void DisposeUserItemPort(DialogItemRecord* r) {
  WindowRecord* port = r->userPort.port;
  if (!port) return;
  ML_ClosePort(&port->port);
  if (port->window) DestroyWindow(static_cast<HWND>(port->window));
  ::operator delete(port);
  r->userPort.port = nullptr;
}

// The port must be installed first: without a port record the procedure is dropped silently.
void SetUserItemProc(DialogPtr dialog, int16_t item, UserItemProc proc) {
  if (DialogItemRecord* r = PortRecordOf(dialog, item)) r->userPort.proc = proc;
}

// Calls come in pairs: begin saves the current port and switches to the item's, and the second
// call switches back. The record has room for one saved port, so pairs for the same item must not
// nest.
GrafPort* FocusUserItemPort(DialogPtr dialog, int16_t item, Rect* rect, bool begin) {
  DialogItemRecord* r = PortRecordOf(dialog, item);
  if (!r || !r->userPort.port) return nullptr;
  WindowRecord* port = r->userPort.port;
  HWND window = static_cast<HWND>(port->window);
  RECT client;
  GetClientRect(window, &client);
  if (rect)
    *rect = {int16_t(client.left), int16_t(client.top), int16_t(client.right), int16_t(client.bottom)};
  if (begin) {
    GetCurrentPort(&r->userPort.savedPort);
    SetCurrentPort(&port->port);
  } else {
    // The whole window counts as drawn now, so no paint message stays waiting for it.
    ValidateRect(window, nullptr);
    SetCurrentPort(r->userPort.savedPort);
  }
  return &port->port;
}
