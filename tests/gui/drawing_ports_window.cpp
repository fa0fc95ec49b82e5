// A window that paints one of every drawing primitive of a port, for the screenshot
// test: a borderless 240 x 180 window, so its X window is exactly its client area.
#include <windows.h>

#include "draw_all_primitives.h"
#include "tb_resources.h"

static const char kTitle[] = "Tessory Drawing Ports";

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawAllPrimitives(dc, 240, 180);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  if (!library) return 4;
  SetZTToolsResourceInstance(library);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "TessoryDrawingPorts";
  if (!RegisterClassA(&wc)) return 2;
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_POPUP, 40, 40, 240, 180, nullptr, nullptr,
                            instance, nullptr);
  if (!hwnd) return 3;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
