// Describes the top-level window of a class, as the program sees it, one fact a line:
//   class NAME / title TEXT / rect L T R B / zoomed 0|1 / visible 0|1 / foreground 0|1
//   menubar 0|1 / menu TEXT (each top-level menu item, where readable) / child CLASS VISIBLE (each
//   direct child) / menumode 0|1 (its thread is in a menu: the bar selected or a menu open)
//   / menupopup 0|1 (a menu of its thread is shown)
// Exit code 0 when the window was found, 1 when it was not.
#include <windows.h>

#include <cstdio>

namespace {
BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  if (GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
  char name[128];
  GetClassNameA(child, name, sizeof name);
  std::printf("child %s %d\n", name, IsWindowVisible(child) ? 1 : 0);
  return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND hwnd = FindWindowA(argv[1], nullptr);
  if (!hwnd) return 1;
  char text[256];
  GetClassNameA(hwnd, text, sizeof text);
  std::printf("class %s\n", text);
  GetWindowTextA(hwnd, text, sizeof text);
  std::printf("title %s\n", text);
  RECT r;
  GetWindowRect(hwnd, &r);
  std::printf("rect %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  std::printf("zoomed %d\n", IsZoomed(hwnd) ? 1 : 0);
  std::printf("iconic %d\n", IsIconic(hwnd) ? 1 : 0);
  std::printf("visible %d\n", IsWindowVisible(hwnd) ? 1 : 0);
  std::printf("foreground %d\n", GetForegroundWindow() == hwnd ? 1 : 0);
  HMENU menu = GetMenu(hwnd);
  std::printf("menubar %d\n", menu != nullptr ? 1 : 0);
  // Under Wine another process's menu items cannot be read; the bar's height shows that
  // one is drawn.
  MENUBARINFO bar = {};
  bar.cbSize = sizeof bar;
  if (GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar))
    std::printf("menubarheight %ld\n", bar.rcBar.bottom - bar.rcBar.top);
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    std::printf("menu %s\n", text);
  }
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  const DWORD id = GetWindowThreadProcessId(hwnd, nullptr);
  if (GetGUIThreadInfo(id, &thread))
    std::printf("menumode %d\n", (thread.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) ? 1 : 0);
  int shown = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == id) shown = 1;
  std::printf("menupopup %d\n", shown);
  EnumChildWindows(hwnd, PrintChild, reinterpret_cast<LPARAM>(hwnd));
  std::fflush(stdout);
  return 0;
}
