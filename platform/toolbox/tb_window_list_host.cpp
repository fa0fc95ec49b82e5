// Native build: no windows are made; the list keeps the records in the order they came,
// newest in front unless made behind all others.
#include <algorithm>
#include <vector>

#include "tb_window_record.h"
#include "tb_windows.h"

namespace {
// Keeps window records in a front-to-back vector, with no real windows behind them. Adding a
// record first removes it, so it is listed at most once. The list stores bare pointers and owns
// nothing: a record has to be removed before its memory goes away.
std::vector<WindowRecord*>& List() {
  static std::vector<WindowRecord*> list;
  return list;
}
}  // namespace

void ML_SetDocumentWindowHost(void*, const char*) {}

Boolean ML_NewWindow(WindowRecord* record, const Rect*, ConstStr255Param, Boolean visible,
                     int16_t procId, WindowRecord* behind, Boolean, intptr_t refCon) {
  if (!record) return 0;
  record->kind = procId;
  record->visible = visible ? 1 : 0;
  record->refCon = refCon;
  record->window = nullptr;
  ML_RemoveWindowRecord(record);
  // Null puts the record at the back; any other value puts it in front, whichever window it names.
  if (behind == nullptr) List().push_back(record);
  else List().insert(List().begin(), record);
  return 1;
}

void ML_AddWindowRecord(WindowRecord* record) {
  if (!record) return;
  ML_RemoveWindowRecord(record);
  List().insert(List().begin(), record);
}

void ML_RemoveWindowRecord(WindowRecord* record) {
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

WindowRecord* ML_FrontWindow(void) { return List().empty() ? nullptr : List().front(); }
WindowRecord* ML_FrontFocusWindow(void) { return ML_FrontWindow(); }
WindowRecord* ML_FirstWindow(void) { return ML_FrontWindow(); }
WindowRecord* GetNextWindowPtr(WindowRecord* record) {
  auto& list = List();
  auto at = std::find(list.begin(), list.end(), record);
  // An unlisted record gives null just as the last one does, so a walk simply ends there.
  return at == list.end() || at + 1 == list.end() ? nullptr : *(at + 1);
}
