// A small Windows program for proving the GUI harness: one window that draws a text
// and quits with exit code 0 when it is closed.
#include <windows.h>

static const char kTitle[] = "Tessory Harness Window";

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
      SetBkMode(dc, TRANSPARENT);
      // The negative height asks GDI for characters 28 units tall; a positive one would measure
      // the whole cell, internal leading included.
      HFONT font = CreateFontA(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
      HGDIOBJ old = SelectObject(dc, font);
      DrawTextA(dc, "Hello from Tessory", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The old font goes back first because a font should not be deleted while it is still
      // selected into a DC.
      SelectObject(dc, old);
      DeleteObject(font);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      // Destroying the window sends WM_DESTROY, whose PostQuitMessage(0) ends the loop in WinMain
      // and becomes the exit code.
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = "TessoryHarnessWindow";
  if (!RegisterClassA(&wc)) return 2;
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 40, 40, 480, 240,
                            nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 3;
  // A show value of 0 is SW_HIDE, which would leave nothing on screen, so it is replaced by a
  // normal show.
  ShowWindow(hwnd, show == 0 ? SW_SHOWNORMAL : show);
  UpdateWindow(hwnd);
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on an error, so testing for more than 0 ends the loop
  // on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
