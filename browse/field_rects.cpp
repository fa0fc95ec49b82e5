// A field's rectangles in the window for a repetition and a portal row, and under a drop.
#include <cstdlib>
#include <cstring>

#include "content_view.h"
#include "edit_session.h"
#include "field_description.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "file_record.h"
#include "format_records.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "portal_rows.h"
#include "record_cursors.h"
#include "zoom.h"

namespace {

void Move(Rect* r, int32_t dv) {
  r->top = int16_t(r->top + dv);
  r->bottom = int16_t(r->bottom + dv);
}

// The row height (zoomed) of another portal of the window's layout; 0 when it cannot be read.
int16_t PortalRowHeight(FileRecord* window, int16_t portalIndex) {
  Handle objects = nullptr;
  int16_t count = 0;
  // Returning 0 here makes the caller's row offset 0, so a field in any row then keeps the place
  // it has in the portal's first row.
  if (!AcquireLayoutObjects(window, &objects, &count)) return 0;
  int16_t height = 0;
  if (portalIndex >= 0 && portalIndex < count) {
    const LayoutObject* portal = LayoutObjectAt(portalIndex, objects);
    if (portal->objectType == kPortalObject) {
      Rect bounds = portal->bounds;
      ZoomRect(&bounds);
      const int16_t rows = portal->portal.rows > 0 ? portal->portal.rows : 1;
      Rect frame;
      Point step;
      // The portal is measured as if it were a repeating field with one repetition per row. Only
      // the vertical step between repetitions is wanted; the frame is discarded. The bounds are
      // zoomed beforehand, so the step is a zoomed distance too.
      RepetitionFrameRect(&bounds, rows, rows, 1, &frame, &step);
      height = step.v;
    }
  }
  ReleaseLayoutObjects(window, &objects);
  return height;
}

}  // namespace

// Builds the frame first and takes the text rectangle from it last, so every shift and inset
// reaches both. The list offset is added before zooming, the portal row offset after it, since the
// latter is already zoomed. With a null argument the rectangles are left untouched. In a list
// whose current row is not reachable the result is false, yet both rectangles are filled in.
Boolean FieldRectsForRow(FileRecord* window, const FieldRef* field, int32_t row,
                         Boolean forEditing, Rect* text, Rect* frame) {
  if (window == nullptr || field == nullptr || field->layoutObject == nullptr) return 0;
  const auto* description = static_cast<const FieldObjectDescription*>(field->layoutObject);
  const LayoutObject& o = description->object;
  const int16_t shown = o.field.repetitions;
  Point step;
  RepetitionFrameRect(&o.bounds, shown, int16_t(std::abs(shown)), field->repetition, frame, &step);
  const ContentView* view = ContentViewOf(window);
  const bool list = (view->viewFlags & kContentListView) != 0;
  if (list) Move(frame, view->currentRowOffset);
  ZoomRect(frame);
  unsigned char style[kFieldStyleSize] = {};
  ReadFieldStyleOverDefaults(style, &o, LayoutStateOf(window)->layoutSlot);
  LineFormat line;
  std::memcpy(&line, style + kStylePen, sizeof line);
  // The width is read as a signed byte: zero or a negative value gives a pen of 1, and only a
  // positive width is zoomed.
  const int8_t width = int8_t(line.width);
  const int16_t pen = width > 0 ? int16_t(ZoomValue(width)) : int16_t(1);
  // A pop-up menu with a visible border is narrowed to lie inside it. With a pen of 2, a frame
  // from 10 to 50 becomes 12 to 48 on that axis.
  if (o.field.displayStyle == kStylePopUpMenu && line.pattern != kTransparentPattern && width != 0) {
    frame->left = int16_t(frame->left + pen);
    frame->top = int16_t(frame->top + pen);
    frame->right = int16_t(frame->right - pen);
    frame->bottom = int16_t(frame->bottom - pen);
  }
  if (o.portalIndex >= 0 && row >= 1) {
    if (o.portalIndex == Edit.portal.objectIndex) {
      const PortalEditState& p = Edit.portal;
      // Editing counts from the first visible row and adds the scroll offset; otherwise rows count
      // from row 1. With row 7, first visible row 5, height 20 and offset 3, editing moves the
      // frame by 43 and the other case by 120.
      Move(frame, forEditing ? (row - p.firstVisibleRow) * p.rowHeight + p.rowOffset
                             : (row - 1) * p.rowHeight);
    } else {
      Move(frame, (row - 1) * PortalRowHeight(window, o.portalIndex));
    }
  }
  // Room for a scroll bar is requested only for a field showing a single repetition, whichever
  // sign its count has.
  const bool scrollBar = o.field.displayStyle == kStyleScrollBar && std::abs(shown) == 1;
  RepetitionContentRect(frame, pen, scrollBar, text);
  return !list || view->currentRowReachable;
}

Boolean FieldBoundsForDrop(FileRecord* window, RecordCursor* cursor, int32_t row,
                           const FieldRef* field, Rect* text, Rect* frame) {
  if (window == nullptr || cursor == nullptr || field == nullptr || field->layoutObject == nullptr) return 0;
  const auto* description = static_cast<const FieldObjectDescription*>(field->layoutObject);
  const bool inPortal = description->object.portalIndex >= 0;
  // When the drop lands on the very field being edited, its live rectangles are used instead of
  // computed ones. Window, object, repetition and record must all match, and the portal row too,
  // but only for a field inside a portal.
  if (window == EditOwner && EditKind == kEditKindField && Edit.cursor != nullptr &&
      EditActivity >= kEditText && EditActivity <= kEditPopUpMenu &&
      description->index == Edit.objectIndex && field->repetition == Edit.field.repetition &&
      CursorsOnSameRecord(cursor, Edit.cursor) && (!inPortal || row == Edit.portal.currentRow)) {
    *frame = Edit.frame;
    *text = Edit.text;
    return 1;
  }
  const Boolean shown = FieldRectsForRow(window, field, row, 0, text, frame);
  const ContentView* view = ContentViewOf(window);
  if ((view->viewFlags & kContentListView) && window->shownCursor != nullptr) {
    // The computed rectangles belong to the shown record's row, so they are moved by the distance
    // between the two records. For record 12 with record 10 shown and a row height of 40, that is
    // 80 before zooming; a record above gives a negative distance.
    const int32_t rows = GetCursorRecordNumber(cursor) - GetCursorRecordNumber(window->shownCursor);
    const int32_t dv = ZoomValue(rows * (view->rowHeight > 1 ? view->rowHeight : 1));
    Move(frame, dv);
    Move(text, dv);
  }
  return shown;
}
