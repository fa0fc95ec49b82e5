// A menu popped up from a 3-D control, and the press that closed it kept from reopening it.
#include <windows.h>

#include "controls_3d.h"
#include "document_tables.h"
#include "geometry.h"
#include "menu_state.h"
#include "pending_services.h"

namespace {

// Takes a waiting left-button press of the window that lies inside rect.
void DropClosingPress(HWND window, const Rect& rect, bool noConversion) {
  MSG msg;
  if (!window || !PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) return;
  Point at{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
  if (!noConversion && CurrentPort) {
    at.h = int16_t(at.h + CurrentPort->origin.h);
    at.v = int16_t(at.v + CurrentPort->origin.v);
  }
  if (RectContainsPoint(at, &rect))
    PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
}

}  // namespace

Boolean PopUpControl3DMenu(int16_t slot, const Rect* rect, MenuHandle menu, Point point,
                           int16_t* item, int16_t button, int16_t flags, void* window,
                           Boolean noConversion) {
  if (!menu || !rect) return false;
  if (slot) DrawControl3DPressed(slot, rect, false);
  HWND owner = static_cast<HWND>(window);
  if (!owner && CurrentPort && CurrentPort->dc)
    owner = WindowFromDC(static_cast<HDC>(CurrentPort->dc));
  if (item && *item != 0) {
    CheckOnlyMenuItem(menu, *item);
    RecalcMenuSize(menu);
  }
  GrafPtr port = CurrentPort;
  Point origin = port ? port->origin : Point{0, 0};
  int32_t chosen = DoPopUpMenu(0, owner, flags, button, point.h, point.v, menu);
  int16_t chosenItem = int16_t(chosen & 0xFFFF);
  if (chosenItem && item) *item = chosenItem;
  if (slot) {
    // Windows painting while the menu was up may have moved the origin: put it back
    // so the control is drawn where it was.
    if (port && (port->origin.h != origin.h || port->origin.v != origin.v))
      ML_SetOrigin(port, origin.h, origin.v);
    DrawControl3D(slot, rect);
  }
  DropClosingPress(owner, *rect, noConversion);
  return chosenItem != 0;
}
