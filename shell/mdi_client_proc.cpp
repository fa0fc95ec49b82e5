// The subclass of the MDI client: keys reaching the client itself are help keys or
// nothing, a click ends context-help mode, and update regions follow a move.
#include "mdi_client_proc.h"

#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "help.h"
#include "pending_services.h"
#include "script_engine.h"
#include "tb_window_record.h"
#include "window_search.h"

namespace {

// The client's own procedure, to which everything not handled here is passed on; set once by
// SubclassMdiClient.
WNDPROC gClientProc = nullptr;
HWND gSubclassed = nullptr;

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN: {
      // Escape counts as a help key only while the mode is on. Other keys, and help keys during a
      // running script, end here with 0 and never reach the client.
      const bool helpKey = wParam == VK_F1 || (wParam == VK_ESCAPE && HelpMode);
      if (helpKey && !ScriptEngine.running) {
        // HandleHelpKey may change HelpMode, so the old value is kept to tell entering the mode
        // from leaving it.
        const Boolean before = HelpMode;
        HandleHelpKey(int16_t(wParam), GetKeyState(VK_SHIFT) < 0, FrameWindow);
        // Only the key that entered context-help mode goes on to the client.
        if (!before && HelpMode) return CallWindowProcA(gClientProc, hwnd, message, wParam, lParam);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (HelpMode) {
        SetContextHelpMode(0);
        return 0;
      }
      break;
    case WM_MOVE: {
      // The client handles the move first, so the regions are adjusted once it is done.
      const LRESULT result = CallWindowProcA(gClientProc, hwnd, message, wParam, lParam);
      MoveDocumentUpdateRegions();
      return result;
    }
    default:
      break;
  }
  return CallWindowProcA(gClientProc, hwnd, message, wParam, lParam);
}

}  // namespace

void SubclassMdiClient(void* mdiClient) {
  HWND client = static_cast<HWND>(mdiClient);
  // Subclassing the same window twice would store MdiClientProc as its own predecessor, and
  // passing a message on would then recurse without end.
  if (client == nullptr || client == gSubclassed) return;
  gSubclassed = client;
  gClientProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MdiClientProc)));
}

WindowRecord* DocumentRecordOfWindowHandle(void* window) {
  // Without the test for a null handle, a document record that has no window would match it.
  if (!WindowTable || !window) return nullptr;
  for (int16_t i = 0; i < kDocumentSlots; ++i)
    if (WindowTable[i].kind == kWindowKindDocument && WindowTable[i].window == window)
      return &WindowTable[i];
  return nullptr;
}

FileRecord* FileRecordOfWindowHandle(void* window) {
  // For a handle that is no document window, FileRecordOfWindow is given nil.
  return FileRecordOfWindow(DocumentRecordOfWindowHandle(window));
}

void MoveDocumentUpdateRegions() {
  HWND client = static_cast<HWND>(MdiClientWindow);
  if (client == nullptr) return;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Owned and hidden children are passed over; the palette loop below skips owned ones but does
    // include hidden windows.
    if (GetWindow(child, GW_OWNER) != nullptr || !IsWindowVisible(child)) continue;
    if (WindowRecord* record = DocumentRecordOfWindowHandle(child)) ML_MoveUpdateRgn(record);
  }
}

Boolean RealizeDocumentPalettes(void* palette, uintptr_t changer) {
  WindowRecord* front = FrontDocumentWindow();
  HDC dc = front ? static_cast<HDC>(front->port.dc) : nullptr;
  HWND client = static_cast<HWND>(MdiClientWindow);
  if (palette == nullptr || dc == nullptr || client == nullptr) return 0;
  // A nonzero changer forces the palette into the background, so that answering another window's
  // change does not take the system palette back and start a new round of changes.
  SelectPalette(dc, static_cast<HPALETTE>(palette), changer != 0);
  const UINT changed = RealizePalette(dc);
  // RealizePalette returns how many entries were remapped; with 0, or on failure, the other
  // windows' colours need no update.
  if (changed == 0 || changed == GDI_ERROR) return 0;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindow(child, GW_OWNER) != nullptr) continue;
    WindowRecord* record = DocumentRecordOfWindowHandle(child);
    HDC childDc = record ? static_cast<HDC>(record->port.dc) : nullptr;
    if (childDc == nullptr) continue;
    SelectClipRgn(childDc, nullptr);  // the whole window, not the port's last clip
    UpdateColors(childDc);
  }
  return 1;
}
