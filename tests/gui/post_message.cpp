// Posts a message to the top-level window of a class, as any other process could:
//   post_message CLASS MESSAGE WPARAM LPARAM   (numbers in C notation)
// Exit code 0 when the window was found, 1 when it was not.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  HWND hwnd = FindWindowA(argv[1], nullptr);
  if (!hwnd) return 1;
  UINT message = UINT(std::strtoul(argv[2], nullptr, 0));
  WPARAM wParam = WPARAM(std::strtoul(argv[3], nullptr, 0));
  LPARAM lParam = LPARAM(std::strtoul(argv[4], nullptr, 0));
  return PostMessageA(hwnd, message, wParam, lParam) ? 0 : 1;
}
