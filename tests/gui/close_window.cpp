// Asks a window, found by its exact title, to close (WM_CLOSE), as a user's click on its
// close box would. Exit code 0 when the window was found, 1 when it was not.
#include <windows.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND hwnd = FindWindowA(nullptr, argv[1]);
  if (!hwnd) return 1;
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return 0;
}
