// Showing and hiding the status bar of the frame.
#include <windows.h>

#include "app_globals.h"
#include "status_line.h"

void ShowStatusLine(Boolean show) {
  HWND status = static_cast<HWND>(StatusBarWindow);
  HWND frame = static_cast<HWND>(FrameWindow);
  if (status == nullptr || frame == nullptr) return;
  if ((IsWindowVisible(status) != FALSE) == (show != 0)) return;
  ShowWindow(status, show ? SW_SHOW : SW_HIDE);
  // One pixel smaller and back, so that the frame lays its MDI client out again.
  RECT r;
  GetWindowRect(frame, &r);
  int width = r.right - r.left, height = r.bottom - r.top;
  if (IsZoomed(frame)) {
    GetClientRect(frame, &r);
    SendMessageA(frame, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(r.right, r.bottom));
    return;
  }
  SetWindowPos(frame, nullptr, 0, 0, width - 1, height - 1,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
