// Windows: the pointer and the button from the system, the thread's input taken in first.
#include <windows.h>

#include "tb_mouse.h"
#include "tb_time.h"

namespace tb {
void ScriptMouse(const MouseSample*, int32_t) {}
int32_t ScriptedMouseLeft() { return 0; }
}  // namespace tb

namespace {

// Screen pixels to the port's window, then past its origin, held to 16 bits.
void ScreenToPort(GrafPtr port, POINT p, Point* local) {
  HWND window = port && port->dc ? WindowFromDC(static_cast<HDC>(port->dc)) : nullptr;
  if (window) ScreenToClient(window, &p);
  const int32_t h = p.x + (port ? port->origin.h : 0), v = p.y + (port ? port->origin.v : 0);
  local->h = int16_t(h < -32768 ? -32768 : h > 32767 ? 32767 : h);
  local->v = int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

}  // namespace

extern "C" {

void ML_GetMouse(GrafPtr port, Point* where) {
  if (!where) return;
  POINT p{0, 0};
  GetCursorPos(&p);
  ScreenToPort(port, p, where);
}

void ML_GlobalToLocal(GrafPtr port, Point* point) {
  if (point) ScreenToPort(port, POINT{point->h, point->v}, point);
}

Boolean ML_StillDown(void) {
  // Peeking makes the system deliver the input that waits for this thread (under Wine the
  // display's events), so the button's state is current.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) ? 1 : 0;
}

void Delay(uint32_t ticks, uint32_t* finalTicks) {
  const uint32_t start = TickCount();
  while (uint32_t(TickCount() - start) < ticks) Sleep(5);
  if (finalTicks) *finalTicks = TickCount();
}

}  // extern "C"
