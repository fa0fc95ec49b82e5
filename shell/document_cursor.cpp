// The pointer over a document window: the I-beam over the field being edited, Layout
// mode's pointer over its content, the rulers' and the status area's outside the content.
#include <windows.h>

#include "cursor_stack.h"
#include "dialogs.h"
#include "document_input_rules.h"
#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "field_editing.h"
#include "help.h"
#include "file_record.h"
#include "layout_mode_areas.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "script_engine.h"
#include "status_area.h"
#include "tb_qte.h"
#include "tb_window_record.h"

namespace {

// The right and bottom edges lie outside, so two rectangles sharing an edge never both claim a
// point.
bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Needs a live ActiveTextEdit and a point in the edit's coordinates; the caller checks inEditView
// first. A bare caret, with start equal to end, is no selection, and the character at end is not
// part of one.
bool InSelection(Point p) {
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  if (start >= end) return false;
  const int32_t offset = QTEPointToOffset(te, p);
  return offset >= start && offset < end;
}

}  // namespace

// Asks ChooseDocumentCursor twice. In the first pass the position facts are still zero, so
// kOutsideContent means that nothing else settled the matter and the mouse position is needed.
// Only then is the port switched and the rest gathered for the second, final choice.
void AdjustDocumentCursor(WindowRecord* window) {
  FileRecord* file = FileRecordOfWindow(window);
  DocumentCursorFacts facts{};
  facts.scriptRunning = ScriptEngine.running;
  facts.helpMode = HelpMode;
  facts.dialogTracking = IsDialogUp();
  facts.hasWindow = window != nullptr && window->window != nullptr;
  facts.tabOrderDialogOpen = TabOrderDialogOpen();
  facts.documentWindow = file != nullptr && window->kind == kWindowKindDocument;
  Point point{};
  // Only a document window the pointer may change for depends on where the pointer is.
  const bool located = ChooseDocumentCursor(facts) == DocumentCursor::kOutsideContent;
  if (located) {
    // The port stays pushed through the switch below, because the layout, ruler and status area
    // routines are given a point in this window; the matching PopPort is under the same condition.
    PushPort();
    FocusFileWindow(file, 1);
    POINT mouse{};
    GetCursorPos(&mouse);
    ScreenToClient(static_cast<HWND>(window->window), &mouse);
    point = Point{int16_t(mouse.x), int16_t(mouse.y)};
    Rect content{};
    Point origin{};
    GetWindowAreaRect(file, &content, &origin, 2);
    facts.inContent = Inside(content, point);
    facts.mode = file->mode;
    Rect view{}, frame{};
    // ActiveEditBounds stands last so that it is asked only for a field being edited in this file.
    // When it is not reached or fails, view is not used, as inEditView tests editingHere first.
    facts.editingHere = EditOwner == file && EditKind == kEditKindField &&
                        EditActivity == kEditText && ActiveTextEdit != nullptr &&
                        ActiveEditBounds(&view, &frame);
    facts.inEditView = facts.editingHere && Inside(view, point);
    facts.dragText = (PreferenceFlags & kPrefDragAndDropText) != 0;
    // The text offset is looked up only when the drag preference is on and the point is in the
    // view.
    facts.inSelection = facts.inEditView && facts.dragText && InSelection(point);
  }
  switch (ChooseDocumentCursor(facts)) {
    case DocumentCursor::kLeave:
      break;
    case DocumentCursor::kArrow:
      SetCursorKind(kArrowCursor);
      break;
    case DocumentCursor::kIBeam:
      SetCursorKind(kIBeamCursor);
      break;
    case DocumentCursor::kLayout:
      LayoutCursor(point, file);
      break;
    case DocumentCursor::kOutsideContent:
      // The rulers are asked first; the status area sets the pointer only when they decline.
      if (!AdjustRulerCursor(file, point)) StatusAreaCursor(point, file);
      break;
  }
  if (located) PopPort();
}
