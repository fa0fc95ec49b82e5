// Lists the items of a top-level window found by its exact title, one a line:
//   item ID CLASS TEXT   (each child window, in creation order)
// Exit code 0 when the window was found, 1 when it was not.
#include <windows.h>

#include <cstdio>

namespace {
BOOL CALLBACK PrintItem(HWND child, LPARAM parent) {
  if (GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
  char name[64], text[256];
  GetClassNameA(child, name, sizeof name);
  text[0] = 0;
  SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  std::printf("item %d %s %s\n", GetDlgCtrlID(child), name, text);
  return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND window = FindWindowA(nullptr, argv[1]);
  if (!window) return 1;
  EnumChildWindows(window, PrintItem, reinterpret_cast<LPARAM>(window));
  return 0;
}
