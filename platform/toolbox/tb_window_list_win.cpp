// Windows: the list is ordered on demand from the system's z-order: top-level windows
// front to back, each followed by its children (the MDI client's documents) front to back.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tb_text.h"
#include "tb_window_record.h"
#include "tb_windows.h"

namespace {
// Creates MDI document windows and finds their records in screen order. Records() holds unowned
// pointers in order of registration; Ordered() walks the system's windows afresh at each request
// and picks those with a record, so front and next follow the real z-order.
// ML_SetDocumentWindowHost must supply the MDI client before ML_NewWindow can succeed. A record
// must be removed before its memory is released, because lookups read through the stored pointers.
std::vector<WindowRecord*>& Records() {
  static std::vector<WindowRecord*> records;
  return records;
}
HWND gMdiClient = nullptr;
std::string gDocumentClass = "ZTDB3DOC";

// A record without a window yet holds null and never matches, since both callers pass only
// non-null handles.
WindowRecord* RecordOf(HWND w) {
  for (WindowRecord* r : Records())
    if (r->window == w) return r;
  return nullptr;
}

void Collect(HWND first, std::vector<WindowRecord*>& out) {
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (WindowRecord* r = RecordOf(w)) out.push_back(r);
    // Children are searched even when the window itself has no record: a frame and client without
    // records still yield the documents inside them.
    Collect(GetWindow(w, GW_CHILD), out);
  }
}

std::vector<WindowRecord*> Ordered() {
  std::vector<WindowRecord*> out;
  if (Records().empty()) return out;
  Collect(GetTopWindow(nullptr), out);
  return out;
}
}  // namespace

void ML_SetDocumentWindowHost(void* mdiClient, const char* windowClass) {
  gMdiClient = static_cast<HWND>(mdiClient);
  if (windowClass) gDocumentClass = windowClass;
}

Boolean ML_NewWindow(WindowRecord* record, const Rect* bounds, ConstStr255Param title,
                     Boolean visible, int16_t procId, WindowRecord* behind, Boolean goAwayFlag,
                     intptr_t refCon) {
  if (!record || !bounds || procId != kDocumentWindowProc || !gMdiClient) return 0;
  std::string text = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : "";
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  record->kind = procId;
  record->visible = visible ? 1 : 0;
  record->refCon = refCon;
  record->window = nullptr;
  // Registered before creation because WM_MDICREATE runs the window procedure before it returns,
  // and lookups made from there can then find the record.
  ML_AddWindowRecord(record);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  if (goAwayFlag) style |= WS_SYSMENU;
  if (visible) style |= WS_VISIBLE;
  // The procedure's WM_CREATE takes the window handle from the creation data.
  MDICREATESTRUCTA mdi{gDocumentClass.c_str(), text.c_str(), GetModuleHandleA(nullptr),
                       bounds->left, bounds->top, bounds->right - bounds->left,
                       bounds->bottom - bounds->top, style, reinterpret_cast<LPARAM>(record)};
  HWND w = reinterpret_cast<HWND>(SendMessageA(gMdiClient, WM_MDICREATE, 0, LPARAM(&mdi)));
  // Creation failed, so the registration is undone and the record marked free again.
  if (!w) {
    ML_RemoveWindowRecord(record);
    record->kind = kWindowKindFree;
    return 0;
  }
  record->window = w;
  // The MDI client shows a new child whatever its style says.
  if (!visible) ShowWindow(w, SW_HIDE);
  // A null behind sends the window to the back; the flags keep its position, size and activation
  // unchanged.
  if (behind == nullptr) SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 1;
}

void ML_AddWindowRecord(WindowRecord* record) {
  if (!record) return;
  ML_RemoveWindowRecord(record);
  Records().push_back(record);
}

void ML_RemoveWindowRecord(WindowRecord* record) {
  auto& list = Records();
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

WindowRecord* ML_FrontWindow(void) {
  std::vector<WindowRecord*> list = Ordered();
  return list.empty() ? nullptr : list.front();
}

WindowRecord* ML_FrontFocusWindow(void) {
  // Climbs from the focused control through its parents, so focus in a field inside a document
  // gives that document's record.
  for (HWND w = GetFocus(); w; w = GetParent(w))
    if (WindowRecord* r = RecordOf(w)) return r;
  return ML_FrontWindow();
}

WindowRecord* ML_FirstWindow(void) { return ML_FrontWindow(); }

WindowRecord* GetNextWindowPtr(WindowRecord* record) {
  // The order is rebuilt at each call, so changing the z-order during a walk can make it skip or
  // repeat records.
  std::vector<WindowRecord*> list = Ordered();
  auto at = std::find(list.begin(), list.end(), record);
  return at == list.end() || at + 1 == list.end() ? nullptr : *(at + 1);
}
