// A document window gaining or losing activation: its file's menus and spelling, smart
// quotes, and the parts of the window that show whether it is the active one.
#include <windows.h>

#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "file_record.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "script_engine.h"
#include "shared_text_edit.h"
#include "tb_qte.h"
#include "tb_window_record.h"
#include "window_scroll_bars.h"

namespace {

constexpr uint16_t kSmartQuotesOption = 0x0008;  // of the document options word

// Whether the window's visible region holds all of its content rectangle: 1 or 0, or -1
// when the visible region is empty (the window is not on screen) and nothing is known.
int ContentWhollyVisible(FileRecord* file, HWND hwnd) {
  Rect content{};
  WindowContentRect(file, &content);
  RECT r{content.left, content.top, content.right, content.bottom};
  if (IsRectEmpty(&r)) return 1;
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  HDC dc = GetDC(hwnd);
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  HRGN inside = CreateRectRgnIndirect(&r);
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  int whole = -1;
  RECT box{};
  if (GetRandomRgn(dc, visible, SYSRGN) == 1 && GetRgnBox(visible, &box) != NULLREGION) {
    CombineRgn(both, inside, visible, RGN_AND);
    whole = EqualRgn(both, inside) ? 1 : 0;
  }
  DeleteObject(both);
  DeleteObject(inside);
  DeleteObject(visible);
  ReleaseDC(hwnd, dc);
  return whole;
}

// The field editor keeps its selection across activation changes: the text record is
// only switched off and on. Not for the Size palette's edit, which has its own window.
void ActivateFieldEditor(FileRecord* file, Boolean activate) {
  if (EditOwner != file || EditKind == kEditKindSizePalette || !ActiveTextEdit) return;
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  if (activate)
    QTEActivate(te);
  else
    QTEDeactivate(te);
}

}  // namespace

void ActivateDocumentWindow(WindowRecord* window, Boolean activate) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file) return;
  DocumentWindowState* state = WindowStateOf(file);
  HWND hwnd = static_cast<HWND>(window->window);
  if (activate) {
    if (ScriptEngine.running && state && !state->contentFullyVisible && hwnd) {
      const int whole = ContentWhollyVisible(file, hwnd);
      if (whole >= 0) state->contentFullyVisible = Boolean(whole);
    }
    ActivateFileMenus(file);
    if (EditingTextRecord)
      QTESmartQuotes(EditingTextRecord, state && (state->documentOptions & kSmartQuotesOption));
    AdjustMenus(file, 0);
  }
  if (PaintDepth > 0) return;
  PushPort();
  FocusFileWindow(file, 1);
  EnableScrollBars(file, activate);
  MarkRulersDirty(file);
  ActivateFieldEditor(file, activate);
  PopPort();
}
