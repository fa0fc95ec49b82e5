// The window procedures of the palette and pop-up list classes, as far as they exist yet:
// they take Windows' defaults (the frame's own is frame_window.cpp, the documents'
// document_window_proc.cpp).
#include <windows.h>

#include "window_procedures.h"

LRESULT CALLBACK FloatingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PopupListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
