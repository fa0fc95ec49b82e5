// The window procedures of the program's classes, as far as they exist yet: the frame
// lays out its MDI client above the status bar, closes and quits; documents, palettes and
// the pop-up list take Windows' defaults.
#include <windows.h>

#include "app_globals.h"
#include "window_procedures.h"

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The status bar (when shown) sizes itself along the bottom; the MDI client takes
      // the rest.
      HWND status = static_cast<HWND>(StatusBarWindow);
      int statusHeight = 0;
      if (status != nullptr && IsWindowVisible(status)) {
        SendMessageA(status, WM_SIZE, wParam, lParam);
        InvalidateRect(status, nullptr, TRUE);
        RECT r;
        GetWindowRect(status, &r);
        statusHeight = r.bottom - r.top;
      }
      if (MdiClientWindow != nullptr)
        MoveWindow(static_cast<HWND>(MdiClientWindow), 0, 0, LOWORD(lParam),
                   HIWORD(lParam) - statusHeight, TRUE);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefFrameProcA(hwnd, static_cast<HWND>(MdiClientWindow), message, wParam, lParam);
}

LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FloatingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PopupListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
