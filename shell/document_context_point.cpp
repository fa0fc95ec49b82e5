// Where a context menu asked for from the keyboard opens: at the current selection.
#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "pending_services.h"
#include "port_stack.h"
#include "selection_operations.h"
#include "tb_qte.h"

Boolean KeyboardContextPoint(FileRecord* file, Point* where) {
  if (!file || !where) return 0;
  const bool editingText = EditOwner == file && EditActivity == kEditText && ActiveTextEdit;
  if (file->mode == kLayoutMode && !editingText) return SelectionContextPoint(file, where);
  if (!editingText || file->mode == kPreviewMode) return 0;
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  PushPort();
  FocusActiveEdit();
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  const Point p = QTEOffsetToPoint(te, start);
  // The edit's port coordinates to the window's own.
  const Point origin = port ? port->origin : Point{0, 0};
  *where = Point{int16_t(p.h - origin.h), int16_t(p.v - origin.v)};
  PopPort();
  return 1;
}
