/*
 * Creates and destroys palette windows owned by the frame, brings windows forward and notes
 * whether a system dialog is up. A palette is a zero-filled WindowRecord joined to a Windows
 * window and a drawing port; it enters the toolbox layer's window list only once these are in
 * place. Disposal takes the record off that list first and frees its memory last. The dialog
 * tracking is separate and keeps its state in two globals shared with the rest of the program.
 */
#include "floating_windows.h"

#include <string>

#include "app_globals.h"
#include "dialogs.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "tb_window_record.h"
#include "tb_windows.h"

WindowRecord* NewFloatingWindow(ConstStr255Param title, const Rect* bounds) {
  if (!bounds) return nullptr;
  auto* record = reinterpret_cast<WindowRecord*>(MemNewPtr(sizeof(WindowRecord), kMemZeroFill));
  if (!record) return nullptr;
  record->kind = kWindowKindFloating;
  record->visible = 1;
  // The title is a Pascal string: byte 0 holds the length and the text starts at byte 1. It is
  // converted in place from the Mac to the Windows character set.
  std::string text = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : "";
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  const bool newShell = WindowsVersion >= 0x400;
  HWND w = CreateWindowExA(newShell ? WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE : 0, "ZTDBFLOAT",
                           text.c_str(), WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME, bounds->left,
                           bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top,
                           static_cast<HWND>(FrameWindow), nullptr,
                           static_cast<HINSTANCE>(ProgramInstance), nullptr);
  // The record is not yet in the window list, so freeing it is the whole clean-up.
  if (!w) {
    MemDisposePtr(reinterpret_cast<Ptr>(record));
    return nullptr;
  }
  if (!newShell) {
    // The old system menu offers what a palette cannot do.
    HMENU menu = GetSystemMenu(w, FALSE);
    // The higher position goes first; deleting 5 first would move the item at 7 to 6.
    DeleteMenu(menu, 7, MF_BYPOSITION);
    DeleteMenu(menu, 5, MF_BYPOSITION);
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_TASKLIST})
      DeleteMenu(menu, command, MF_BYCOMMAND);
  }
  record->window = w;
  RECT r;
  GetClientRect(w, &r);
  const Rect portRect{0, 0, int16_t(r.right), int16_t(r.bottom)};
  // The port keeps this device context for the window's whole life; DisposeFloatingWindow gives it
  // back.
  ML_OpenPort(&record->port, GetDC(w), kScreenPortKind, &portRect);
  ML_AddWindowRecord(record);
  return record;
}

void DisposeFloatingWindow(WindowRecord* record) {
  if (!record) return;
  ML_RemoveWindowRecord(record);
  HWND w = static_cast<HWND>(record->window);
  // The context is released while the window and the port still exist, since both handles are
  // needed for it.
  if (record->port.dc) ReleaseDC(w, static_cast<HDC>(record->port.dc));
  ML_ClosePort(&record->port);
  if (w) DestroyWindow(w);
  MemDisposePtr(reinterpret_cast<Ptr>(record));
}

void SelectWindowRecord(WindowRecord* record) {
  if (!record || !record->window) return;
  HWND w = static_cast<HWND>(record->window);
  record->visible = 1;
  BringWindowToTop(w);
  SendMessageA(w, WM_MDIACTIVATE, WPARAM(w), LPARAM(w));
}

void TrackSystemDialog(UINT message, WPARAM flag, HWND dialog) {
  switch (message) {
    case WM_INITDIALOG:
      SystemDialogWindow = dialog;
      SystemDialogOpen = 1;
      break;
    case WM_DESTROY:
      SystemDialogWindow = nullptr;
      SystemDialogOpen = 0;
      break;
    case WM_ACTIVATEAPP:
      // When the program becomes active under a system dialog, the frame is raised without taking
      // the activation or changing its place and size.
      if (flag && FrameWindow)
        SetWindowPos(static_cast<HWND>(FrameWindow), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
      break;
    default:
      break;
  }
}
