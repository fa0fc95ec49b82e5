// The frame's answers to the menus and the command dispatcher.
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "file_record.h"
#include "frame_queries.h"
#include "menu_bar_positions.h"
#include "menu_rules.h"
#include "pending_services.h"
#include "tb_window_record.h"

namespace {
HWND Client() { return static_cast<HWND>(MdiClientWindow); }

// Asks the MDI client for its active child. When zoomed is given, the client also stores there
// whether that child is maximised.
HWND ActiveChild(BOOL* zoomed) {
  if (!Client()) return nullptr;
  return reinterpret_cast<HWND>(
      SendMessageA(Client(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(zoomed)));
}
// The value is 2051: 8 in the high byte and 3 in the low byte.
constexpr UINT kArrangeIconsCommand = 8 * 256 + 3;

// The Window pop-up of the frame's bar and its place there; nil when none.
HMENU WindowPopup(int* position) {
  HWND frame = static_cast<HWND>(FrameWindow);
  HMENU bar = frame ? GetMenu(frame) : nullptr;
  // A negative place means the bar has no Window menu; position is then left untouched.
  const int16_t at = WindowMenuPosition(bar);
  if (at < 0) return nullptr;
  if (position) *position = at;
  return GetSubMenu(bar, at);
}
}  // namespace

int16_t WindowMenuItemCount() {
  HMENU popup = WindowPopup(nullptr);
  return popup ? int16_t(GetMenuItemCount(popup)) : 0;
}

Boolean IconicDocumentWindowExists() {
  // The table pointer is tested in the loop condition, so a missing table simply answers no.
  for (int16_t i = 0; WindowTable && i < kDocumentSlots; ++i)
    if (WindowTable[i].kind == kWindowKindDocument && WindowTable[i].window &&
        IsIconic(static_cast<HWND>(WindowTable[i].window)))
      return 1;
  return 0;
}

void ApplyWindowMenuRules(const WindowMenuRules& rules) {
  int position = -1;
  HMENU popup = WindowPopup(&position);
  if (!popup) return;
  HMENU bar = GetMenu(static_cast<HWND>(FrameWindow));
  const UINT title = MF_BYPOSITION | (rules.titleEnabled ? MF_ENABLED : MF_GRAYED);
  // The old state has to be read before EnableMenuItem changes it; the last line compares the two.
  const bool titleWas = !(GetMenuState(bar, UINT(position), MF_BYPOSITION) & MF_GRAYED);
  EnableMenuItem(bar, UINT(position), title);
  EnableMenuItem(popup, kArrangeIconsCommand,
                 MF_BYCOMMAND | (rules.arrangeIconsEnabled ? MF_ENABLED : MF_GRAYED));
  const int count = GetMenuItemCount(popup);
  // Positions 0 to 2 are skipped. With six items, 3, 4 and 5 follow listEnabled.
  for (int i = 3; i < count; ++i)
    EnableMenuItem(popup, UINT(i), MF_BYPOSITION | (rules.listEnabled ? MF_ENABLED : MF_GRAYED));
  // Changing a title on the bar does not repaint it, so the bar is drawn again, but only when the
  // title's state changed.
  if (titleWas != bool(rules.titleEnabled)) DrawMenuBar(static_cast<HWND>(FrameWindow));
}

Boolean OtherProgramWindowExists() {
  HWND frame = static_cast<HWND>(FrameWindow);
  // Walks the top-level windows from front to back. A hit must be visible, belong to this process
  // and be owned by the frame, as the palettes of NewFloatingWindow are. MDI children are not
  // top-level and do not turn up here.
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

void ShowDocumentWindow(WindowRecord* window) {
  if (!window || !window->window || !Client()) return;
  HWND w = static_cast<HWND>(window->window);
  ShowWindow(w, SW_SHOW);
  SendMessageA(Client(), WM_MDIACTIVATE, WPARAM(w), 0);
  // Activation alone leaves a minimised child as an icon, so it is restored afterwards.
  if (IsIconic(w)) SendMessageA(Client(), WM_MDIRESTORE, WPARAM(w), 0);
}

// Posted and not sent, so the current command returns before the child starts to close.
void PostCloseToActiveChild() {
  if (HWND child = ActiveChild(nullptr)) PostMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A value of how other than 1, 2 or 3 does nothing.
void ArrangeDocumentWindows(int16_t how) {
  if (!Client()) return;
  if (how == 1) SendMessageA(Client(), WM_MDITILE, 0, 0);
  if (how == 2) SendMessageA(Client(), WM_MDICASCADE, 0, 0);
  if (how == 3) SendMessageA(Client(), WM_MDIICONARRANGE, 0, 0);
}

void ToggleActiveChildZoom() {
  // The flag starts as FALSE because the client is not asked when it does not exist yet.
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
  // GetDlgItem finds a direct child by its id, and the MDI client's children carry the ids used as
  // commands in the window list. An id that fits no child answers 0.
  HWND named = GetDlgItem(Client(), int(commandId));
  return named && named != ActiveChild(nullptr) ? 1 : 0;
}

// The high bit means the key is down; the low bit is the toggle state and is masked out.
Boolean InsertKeyDown() { return (GetKeyState(VK_INSERT) & 0x8000) ? 1 : 0; }

void PostFrameMessage(uint32_t message) {
  if (FrameWindow) PostMessageA(static_cast<HWND>(FrameWindow), message, 0, 0);
}

void InvalidateWholeWindow(FileRecord* file) {
  // Null stands for the whole client area, and TRUE has the background erased at the next paint.
  if (file && file->window && file->window->window)
    InvalidateRect(static_cast<HWND>(file->window->window), nullptr, TRUE);
}
