// The frame's answers to the menus and the command dispatcher.
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "file_record.h"
#include "frame_queries.h"
#include "pending_services.h"
#include "tb_window_record.h"

namespace {
HWND Client() { return static_cast<HWND>(MdiClientWindow); }

HWND ActiveChild(BOOL* zoomed) {
  if (!Client()) return nullptr;
  return reinterpret_cast<HWND>(
      SendMessageA(Client(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(zoomed)));
}
}  // namespace

Boolean OtherProgramWindowExists() {
  HWND frame = static_cast<HWND>(FrameWindow);
  for (HWND w = GetTopWindow(nullptr); w; w = GetNextWindow(w, GW_HWNDNEXT)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (w != frame && pid == GetCurrentProcessId() && IsWindowVisible(w) &&
        GetWindow(w, GW_OWNER) == frame)
      return 1;
  }
  return 0;
}

Boolean InPlaceObjectActive() { return 0; }  // objects come with data exchange

void PostCloseToActiveChild() {
  if (HWND child = ActiveChild(nullptr)) PostMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void ArrangeDocumentWindows(int16_t how) {
  if (!Client()) return;
  if (how == 1) SendMessageA(Client(), WM_MDITILE, 0, 0);
  if (how == 2) SendMessageA(Client(), WM_MDICASCADE, 0, 0);
  if (how == 3) SendMessageA(Client(), WM_MDIICONARRANGE, 0, 0);
}

void ToggleActiveChildZoom() {
  BOOL zoomed = FALSE;
  HWND child = ActiveChild(&zoomed);
  if (!child) return;
  SendMessageA(Client(), zoomed ? WM_MDIRESTORE : WM_MDIMAXIMIZE, WPARAM(child), 0);
}

Boolean ActiveChildIsZoomed() {
  BOOL zoomed = FALSE;
  return ActiveChild(&zoomed) && zoomed ? 1 : 0;
}

Boolean CommandNamesOtherChild(uint16_t commandId) {
  if (!Client()) return 0;
  HWND named = GetDlgItem(Client(), int(commandId));
  return named && named != ActiveChild(nullptr) ? 1 : 0;
}

Boolean InsertKeyDown() { return (GetKeyState(VK_INSERT) & 0x8000) ? 1 : 0; }

void PostFrameMessage(uint32_t message) {
  if (FrameWindow) PostMessageA(static_cast<HWND>(FrameWindow), message, 0, 0);
}

void InvalidateWholeWindow(FileRecord* file) {
  if (file && file->window && file->window->window)
    InvalidateRect(static_cast<HWND>(file->window->window), nullptr, TRUE);
}
