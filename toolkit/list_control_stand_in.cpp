// Until the list control is built, list windows behave as plain windows: dialogs holding
// them still open.
#include "list_control.h"

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
