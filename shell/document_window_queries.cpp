// What the document windows ask of the MDI client and the frame: the first document
// child, the destruction of a document window and of the frame, the default rectangle.
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "frame_queries.h"
#include "tb_window_record.h"

namespace {
HWND Client() { return static_cast<HWND>(MdiClientWindow); }
}  // namespace

WindowRecord* FirstDocumentChild() {
  if (!Client() || !WindowTable) return nullptr;
  for (HWND w = GetWindow(Client(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindow(w, GW_OWNER)) continue;
    for (int16_t i = 0; i < kDocumentSlots; ++i)
      if (WindowTable[i].kind == kWindowKindDocument && WindowTable[i].window == w)
        return &WindowTable[i];
  }
  return nullptr;
}

void DestroyDocumentWindow(WindowRecord* window) {
  HWND w = window ? static_cast<HWND>(window->window) : nullptr;
  if (!w) return;
  ShowWindow(w, SW_HIDE);
  window->window = nullptr;
  if (Client()) SendMessageA(Client(), WM_MDIDESTROY, WPARAM(w), 0);
  else DestroyWindow(w);
}

void DestroyFrameWindow() {
  if (FrameWindow) DestroyWindow(static_cast<HWND>(FrameWindow));
}

void GetMdiClientRect(Rect* rect) {
  RECT r{};
  if (Client()) GetClientRect(Client(), &r);
  *rect = Rect{int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}
