/*
 * Walks the toolbox window list from a given record to the first match; the four wrappers differ
 * in starting record, kind and whether hidden windows count.
 */
#include "window_search.h"

#include "tb_window_record.h"
#include "tb_windows.h"

WindowRecord* FindWindowOfKind(int16_t kind, Boolean includeInvisible, WindowRecord* first) {
  for (WindowRecord* r = first; r; r = GetNextWindowPtr(r)) {
    if (!r->visible && !includeInvisible) continue;
    // Documents are matched by kind, but another kind names what to skip: passing the floating
    // kind finds the first non-floating window.
    if (kind == kWindowKindDocument) {
      if (r->kind == kWindowKindDocument) return r;
    } else if (r->kind != kind && r->kind != kWindowKindFloating &&
               r->kind != kWindowKindFloatingTool) {
      return r;
    }
  }
  return nullptr;
}

WindowRecord* FrontFocusNonFloating() {
  return FindWindowOfKind(kWindowKindFloating, 0, ML_FrontFocusWindow());
}
WindowRecord* FrontNonFloatingWindow() {
  return FindWindowOfKind(kWindowKindFloating, 0, ML_FrontWindow());
}
WindowRecord* FrontDocumentWindow() {
  return FindWindowOfKind(kWindowKindDocument, 0, ML_FrontWindow());
}
WindowRecord* FirstNonDialogWindow() {
  return FindWindowOfKind(kWindowKindList, 1, ML_FirstWindow());
}
