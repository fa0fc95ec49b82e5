// The erase step of a document window's paint: the region about to be painted is filled
// with the port's background colour before anything is drawn over it.
#include <windows.h>

#include "pending_services.h"
#include "tb_window_record.h"

void EraseWindowUpdate(WindowRecord* window) {
  HWND hwnd = window ? static_cast<HWND>(window->window) : nullptr;
  HDC dc = window ? static_cast<HDC>(window->port.dc) : nullptr;
  if (!hwnd || !dc) return;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetUpdateRgn(hwnd, region, FALSE) > NULLREGION) {
    const RGBColor& back = window->port.backColor;
    HBRUSH brush = CreateSolidBrush(RGB(back.red >> 8, back.green >> 8, back.blue >> 8));
    // The port's device context may carry a drawing origin: fill in device coordinates.
    POINT saved{};
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    const bool clipped = GetClipRgn(dc, clip) == 1;
    SetViewportOrgEx(dc, 0, 0, &saved);
    SelectClipRgn(dc, nullptr);
    FillRgn(dc, region, brush);
    SetViewportOrgEx(dc, saved.x, saved.y, nullptr);
    SelectClipRgn(dc, clipped ? clip : nullptr);
    DeleteObject(clip);
    DeleteObject(brush);
  }
  DeleteObject(region);
}
