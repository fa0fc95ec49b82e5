// The program's document windows, front first: "window TITLE" for each MDI child of the
// frame's client, then "area LEFT TOP WIDTH HEIGHT", its client area on the screen. Exit
// code 0 when the frame was found, 1 when it was not.
#include <windows.h>

#include <cstdio>

int main() {
  HWND frame = FindWindowA("ZTDB3APP", nullptr);
  if (!frame) return 1;
  HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
  for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindow(w, GW_OWNER)) continue;  // icon titles
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    std::printf("window %s\n", title);
    RECT r = {};
    GetClientRect(w, &r);
    POINT origin = {0, 0};
    ClientToScreen(w, &origin);
    std::printf("area %ld %ld %ld %ld\n", origin.x, origin.y, r.right, r.bottom);
  }
  return 0;
}
