// The redraws the record layer asks of a Browse or Find window
// after records of its list or fields changed: rows of the list, the objects
// of a field and its dependents, the objects of global fields.
#include <algorithm>
#include <vector>

#include "content_drawing.h"
#include "content_marks.h"
#include "content_view.h"
#include "dependency_context.h"
#include "field_dependencies.h"
#include "file_record.h"
#include "port_stack.h"
#include "record_cursors.h"
#include "structure_catalog.h"
#include "summaries.h"
#include "tb_ports.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "zoom.h"

using content_marks::Drawable;
using content_marks::MarkObjects;
using content_marks::SameKey;

namespace {

// An empty or nil id matches no record. The test is needed because SameKey treats two empty keys
// as equal.
bool ShowsRecord(RecordCursor* cursor, ConstStr255Param recordId) {
  if (cursor == nullptr || recordId == nullptr || recordId[0] == 0) return false;
  unsigned char id[kMaxRecordIdLength + 1];
  GetCursorRecordId(cursor, id);
  return SameKey(id, recordId);
}

// Clamping in the caller can leave an empty rectangle, which is skipped. The window is used
// without a test, so callers must have checked Drawable first.
void EraseAndInvalidate(FileRecord* file, const Rect* r) {
  if (r->top >= r->bottom) return;
  FocusFileWindow(file, 4);
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port != nullptr) ML_EraseRect(port, r);
  ML_InvalRect(file->window->window, r);
}

// A field of the file itself that is global.
bool IsGlobalField(FileRecord* file, const LayoutObject* o) {
  // Fields reached through a relationship are left out before the lookup, since the key is looked
  // up in this file.
  if (o->objectType != kFieldObject || o->field.relationshipId[0] != 0) return false;
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(file, o->field.fieldKey, &kind, &type);
  return kind == kFieldKindGlobal;
}

// The fields the file's dependency table lists under the field.
std::vector<DependentEntry> Dependents(FileRecord* file, ConstStr255Param fieldKey) {
  // The count sizes the buffer, and the number actually read trims it. An empty list skips the
  // read and leaves count at 0.
  std::vector<DependentEntry> entries(size_t(CountDependents(file, fieldKey)));
  int16_t count = 0;
  if (!entries.empty()) ReadDependents(file, fieldKey, entries.data(), int16_t(entries.size()), &count);
  entries.resize(size_t(count));
  return entries;
}

}  // namespace

void RedrawRecordListFrom(FileRecord* file, ConstStr255Param recordId, Boolean isRequest,
                          Boolean useCount, Boolean fromRowDown) {
  if (file == nullptr || file->mode != (isRequest ? kFindMode : kBrowseMode)) return;
  // Runs before contentPending is read, because the refresh can invalidate the whole content and
  // make the row's own redraw needless.
  if (fromRowDown) RefreshStatusAndScroll(file);
  ContentView* view = ContentViewOf(file);
  if (view->contentPending) return;
  if (ShowsRecord(file->shownCursor, recordId)) {
    DrawRecordInView(file->shownCursor, 4, 1);
  } else if (ListViewShown(file) && Drawable(file)) {
    int32_t offset = 0;
    if (FindRowOffset(file, recordId, useCount, &offset)) {
      Rect row = view->recordArea;
      // With an area from 40 to 400 and verticalOffset 100, a row at offset 200 starts at 140 and,
      // if 50 high, ends at 190. At offset 20 it would span -40 to 10; both ends are clamped to 40
      // and nothing is erased.
      const int32_t top = view->recordArea.top + offset - view->verticalOffset;
      row.top = int16_t(std::clamp<int32_t>(top, view->recordArea.top, view->recordArea.bottom));
      if (!fromRowDown)
        row.bottom = int16_t(std::clamp<int32_t>(top + ZoomValue(view->rowHeight), row.top,
                                                 view->recordArea.bottom));
      EraseAndInvalidate(file, &row);
    }
  }
  if (view->redrawFlags & kRedrawGlobalDependents) MarkGlobalFieldObjects(file);
}

// Summaries are invalidated and the sort order is checked for each dependent field even when
// nothing can be marked, which is why callers pass mark 0 for a window that cannot be drawn.
// Relationship entries are skipped.
Boolean MarkDependentFieldObjects(FileRecord* file, ConstStr255Param fieldKey, uint8_t mark) {
  if (file == nullptr || fieldKey == nullptr) return 0;
  const bool drawable = mark != 0 && content_marks::BrowseOrFind(file) && Drawable(file);
  bool marked = false;
  for (const DependentEntry& e : Dependents(file, fieldKey)) {
    if (e.type == deps::kRelationshipDependent) continue;
    uint8_t kind = 0, type = 0;
    GetFieldKindAndType(file, e.dependent, &kind, &type);
    if (kind == kFieldKindSummary) InvalidateFieldSummaries(file, e.dependent);
    if (drawable && content_marks::MarkOwnFieldObjects(file, mark, e.dependent)) marked = true;
    CheckSortFieldChanged(file, e.dependent);
  }
  return marked;
}

// Without an id the file's recordCursor is used and the objects are marked for every row. A
// different record is reached through a temporary cursor, in list view only, and that cursor is
// closed here after drawing.
void RedrawFieldObjects(FileRecord* file, ConstStr255Param recordId, ConstStr255Param fieldKey) {
  if (file == nullptr || file->mode != kBrowseMode) return;
  if (!Drawable(file)) {
    MarkDependentFieldObjects(file, fieldKey, 0);
    return;
  }
  RecordCursor* cursor = file->recordCursor;
  RecordCursor* temporary = nullptr;
  const bool anyRecord = recordId == nullptr || recordId[0] == 0;
  if (!anyRecord && !ShowsRecord(cursor, recordId)) {
    if (!ListViewShown(file) || !OpenFileCursor(file, recordId, nullptr, 0, &temporary)) return;
    cursor = temporary;
  }
  if (cursor == nullptr) return;
  const uint8_t mark = anyRecord ? uint8_t(kMarkFieldChanged | kMarkEveryRow) : kMarkFieldChanged;
  bool marked = content_marks::MarkOwnFieldObjects(file, mark, fieldKey);
  // Kept apart from the line above so that the dependents are handled even when the field's own
  // objects were already marked; joining the two with a short-circuit "or" would skip them.
  if (MarkDependentFieldObjects(file, fieldKey, mark)) marked = true;
  // One pass draws the field and its dependents together, and kind 3 clears the carried marks
  // afterwards.
  if (marked) DrawRecordInView(cursor, 4, 3);
  if (temporary != nullptr) CloseRecordCursor(&temporary);
}

// Marks only and does not draw. Without kRedrawGlobalDependents it returns before going through
// the layout's objects, which would cost a field lookup for each of the file's own fields.
Boolean MarkGlobalFieldObjects(FileRecord* file) {
  if (file == nullptr || file->mode != kBrowseMode || !Drawable(file)) return 0;
  if (!(ContentViewOf(file)->redrawFlags & kRedrawGlobalDependents)) return 0;
  return MarkObjects(file, kMarkFieldChanged | kMarkEveryRow,
                     [&](const LayoutObject* o) { return IsGlobalField(file, o); });
}

