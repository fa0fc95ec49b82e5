// Form and list passes over a Browse or Find window's layout, overlay passes over one
// record, and the redraws asked for after records and fields change.
#include "content_drawing.h"

#include <algorithm>
#include <cstring>

#include "content_marks.h"
#include "content_view.h"
#include "cursor_stack.h"
#include "draw_options.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "layout_objects.h"
#include "layout_mode_services.h"
#include "layout_parts.h"
#include "layout_renderer.h"
#include "pending_services.h"
#include "port_stack.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "record_view_services.h"
#include "renderer_state.h"
#include "summaries.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "zoom.h"

namespace {

PartList* Parts(FileRecord* file) { return PartListOf(file); }

// Gives the index of the first part of that type, or -1 when the layout has no parts or none of
// that type. Callers must test for a negative result before using it as an index.
int16_t FindPart(FileRecord* file, uint8_t type) {
  PartList* parts = Parts(file);
  if (parts->parts == nullptr) return -1;
  for (int16_t i = 0; i < parts->count; ++i)
    if (PartAt(parts, i)->partType == type) return i;
  return -1;
}

// A request cursor matches Find mode and a record cursor matches Browse mode; in other modes
// nothing matches. The bool conversion lets any nonzero Boolean compare equal to the result of the
// mode test.
bool ModeMatches(FileRecord* file, RecordCursor* cursor) {
  if (file->mode != kBrowseMode && file->mode != kFindMode) return false;
  return bool(IsRequestCursor(cursor)) == (file->mode == kFindMode);
}

using content_marks::Drawable;

// Starts from a cleared option set, so anything a pass adds, such as kDrawOverlay in
// DrawRecordInView, has to be added after this call.
void BaseOptions(FileRecord* file) {
  ClearDrawOptions(&LayoutDrawOptions);
  AddDrawOption(&LayoutDrawOptions, kDrawScreenPartFill);
  if (file->mode == kFindMode) AddDrawOption(&LayoutDrawOptions, kDrawFindRequests);
}

// Switches the edited field's treatment on for one record and off again. With add set it still
// falls to the off branch unless this file owns a field edit, so editedObjectIndex is either the
// object in the editor or -1, never left over from an earlier record.
void EditedRecordOptions(FileRecord* file, bool add) {
  if (add && EditOwner == file && EditKind == kEditKindField) {
    AddDrawOption(&LayoutDrawOptions, kDrawSkipEdited);
    AddDrawOption(&LayoutDrawOptions, kDrawEntryAids);
    Renderer.editedObjectIndex = Edit.objectIndex;
  } else {
    RemoveDrawOption(&LayoutDrawOptions, kDrawSkipEdited);
    RemoveDrawOption(&LayoutDrawOptions, kDrawEntryAids);
    Renderer.editedObjectIndex = -1;
  }
}

void EraseAndInvalidate(FileRecord* file, const Rect* r) {
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port != nullptr) ML_EraseRect(port, r);
  if (file->window != nullptr) ML_InvalRect(file->window->window, r);
}

// Length byte 1 followed by a zero byte: the id that stands for being on no record.
// BeginListDrawing stores it and tests for it.
const unsigned char kEmptyRecordId[2] = {1, 0};

// List passes: the walking cursor, the first row's y (layout units) and the rows to draw.
Boolean BeginListDrawing(FileRecord* file, RecordCursor** walk, int32_t* firstY, int32_t* rowCount,
                         int16_t* savedBodyHeight) {
  // A result of 0 means nothing was begun and EndListDrawing must not be called. After a result of
  // 1 it must be called, because the part height, the list flag and the walking cursor are all
  // left changed until then.
  FocusFileWindow(file, 4);
  ContentView* view = ContentViewOf(file);
  const int16_t body = FindPart(file, kPartBody);
  *walk = nullptr;
  *firstY = 0;
  *rowCount = 0;
  if (body < 0 || !BeginLayoutDrawing()) return 0;
  if (file->shownCursor != nullptr) {
    // The first pass makes the top cursor from the shown cursor and moves it to topRecord. If
    // topRecord is below 1 or the move fails, the cursor gets the empty id, and the test on the
    // walking cursor below then yields no rows.
    if (view->listTopCursor == nullptr) {
      if (CloneRecordCursor(file->shownCursor, &view->listTopCursor) &&
          (view->topRecord < 1 || !GoToCursorRecord(view->listTopCursor, view->topRecord)))
        SetCursorRecordId(view->listTopCursor, kEmptyRecordId);
    } else {
      // An existing top cursor is kept and given the shown cursor's list key, so that both refer
      // to the same list.
      unsigned char list[kMaxListKeyLength + 1];
      GetCursorListKey(file->shownCursor, list);
      SetCursorListKey(view->listTopCursor, list);
    }
  }
  bool onRecord = false;
  // The walk uses a clone, so stepping through the rows does not move listTopCursor, which has to
  // stay at the top row for the next pass.
  if (view->listTopCursor != nullptr && CloneRecordCursor(view->listTopCursor, walk)) {
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(*walk, id);
    onRecord = !(id[0] == 1 && id[1] == 0) && id[0] != 0;
  }
  Renderer.listView = 1;
  const int16_t leading = FindPart(file, kPartLeadingGrandSummary);
  // The leading summary is drawn only while the list starts at its first record. The rows then
  // start below it: with a leadingSummaryHeight of 60, firstY is 60 instead of 0. verticalOffset
  // is in zoomed pixels, so it is unzoomed before being used as a layout position.
  if (view->topRecord <= 1 && leading >= 0) {
    DrawCursor = file->shownCursor;
    DrawLayoutPart(leading, 0, int16_t(-UnzoomValue(view->verticalOffset)), 0, nullptr);
    *firstY = view->leadingSummaryHeight;
  }
  *rowCount = onRecord ? VisibleRowCount(file) + 2 : 0;
  LayoutPart* part = PartAt(Parts(file), body);
  *savedBodyHeight = part->partHeight;
  // The body part takes the list's row height for the length of the pass. The layout's own height
  // goes back to the caller through savedBodyHeight and has to be restored by EndListDrawing.
  part->partHeight = view->rowHeight;
  return 1;
}

// Fills what is left below the rows, then undoes the changes BeginListDrawing made. y is the
// layout position just after the last row walked.
void EndListDrawing(FileRecord* file, RecordCursor** walk, int32_t y, int16_t savedBodyHeight) {
  ContentView* view = ContentViewOf(file);
  const int16_t body = FindPart(file, kPartBody);
  // From layout units to window pixels: if zooming leaves 300 unchanged, a y of 300 with
  // verticalOffset 120 and a record area top of 40 gives 220. At or beyond the area's bottom there
  // is no room left and nothing is filled.
  const int32_t zoomedY = ZoomValue(y) - view->verticalOffset + view->recordArea.top;
  if (zoomedY < view->recordArea.bottom) {
    const int16_t trailing = FindPart(file, kPartTrailingGrandSummary);
    if (trailing >= 0) {
      DrawLayoutPart(trailing, 0, int16_t(y - UnzoomValue(view->verticalOffset)), 0, nullptr);
    } else if (!DrawOption(kDrawOverlay) && body >= 0) {
      // Without a trailing summary the body's fill color is carried on down to the bottom of the
      // record area. A white fill is skipped, and so is an overlay pass, which would otherwise
      // paint over space it was not asked to redraw.
      const LayoutPart* part = PartAt(Parts(file), body);
      const bool white = part->partFill[2] == 0xFF && part->partFill[3] == 0xFF && part->partFill[4] == 0xFF;
      if (part->partFill[0] > 1 && !white) {
        GrafPtr port = nullptr;
        GetCurrentPort(&port);
        Rect rest = {view->recordArea.left, int16_t(zoomedY), view->recordArea.right, view->recordArea.bottom};
        if (port != nullptr) {
          // Multiplying by 257 spreads an 8-bit component over the full 16 bits: 0xFF becomes
          // 0xFFFF and 0x80 becomes 0x8080.
          const RGBColor fill = {uint16_t(part->partFill[2] * 257), uint16_t(part->partFill[3] * 257),
                                 uint16_t(part->partFill[4] * 257)};
          const RGBColor black = {0, 0, 0}, white = {0xFFFF, 0xFFFF, 0xFFFF};
          ML_RGBForeColor(port, &fill);
          ML_PaintRect(port, &rest);
          // Puts the port back to black on white, so the fill color does not carry over into later
          // drawing.
          ML_RGBForeColor(port, &black);
          ML_RGBBackColor(port, &white);
        }
      }
    }
  }
  // The part belongs to the window's layout and not to this pass, so its height must be put back
  // before anything else reads it, such as a form view pass.
  if (body >= 0) PartAt(Parts(file), body)->partHeight = savedBodyHeight;
  EndLayoutDrawing();
  Renderer.listView = 0;
  if (*walk != nullptr) CloseRecordCursor(walk);
}

// isCurrent must already include the caller's check that the edited field is being kept out of the
// drawing. The options are removed again after the row, otherwise the next rows would also leave
// out that field.
void DrawListRow(FileRecord* file, bool isCurrent, int32_t y) {
  ContentView* view = ContentViewOf(file);
  EditedRecordOptions(file, isCurrent);
  DrawLayoutPart(FindPart(file, kPartBody), 0,
                 int16_t(y - UnzoomValue(view->verticalOffset)), 0, nullptr);
  EditedRecordOptions(file, false);
}

}  // namespace

// Draws each part at its own partTop with the shown cursor's record. Row ids belong to list view
// and are dropped first.
void DrawFormRecord(FileRecord* file, Boolean keepEditedField) {
  FocusFileWindow(file, 4);
  DisposeRowIds(file);
  if (!BeginLayoutDrawing()) return;
  RgnHandle saved = nullptr;
  // When BeforeDrawWindow returns true, the edited field is left out of the pass and
  // AfterDrawWindow has to follow with the same saved region. When it returns false, or
  // keepEditedField is not set, the field is drawn like the others.
  const Boolean excluded = keepEditedField && BeforeDrawWindow(file, &saved, 1);
  EditedRecordOptions(file, excluded);
  DrawCursor = file->shownCursor;
  Renderer.listView = 0;
  PartList* parts = Parts(file);
  for (int16_t i = 0; parts->parts != nullptr && i < parts->count; ++i)
    DrawLayoutPart(i, 0, PartAt(parts, i)->partTop, 0, nullptr);
  if (excluded) AfterDrawWindow(file, saved, 1);
  EditedRecordOptions(file, false);
  EndLayoutDrawing();
}

// Runs its own BeginLayoutDrawing and EndLayoutDrawing pair and resets listView at the end, so
// DrawListRows calls it before BeginListDrawing and not inside that pass.
void DrawListHeaderFooter(FileRecord* file) {
  FocusFileWindow(file, 3);
  if (!BeginLayoutDrawing()) return;
  ContentView* view = ContentViewOf(file);
  DrawCursor = file->shownCursor;
  Renderer.listView = 1;
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  const int16_t header = FindPart(file, kPartHeader), footer = FindPart(file, kPartFooter);
  const int16_t areaTop = view->recordArea.top, areaBottom = view->recordArea.bottom;
  if (header >= 0 && view->headerHeight > 0) {
    DrawLayoutPart(header, 0, 0, 0, nullptr);
    if (!DrawOption(kDrawOverlay) && port != nullptr) {
      // The dividing lines lie just outside the record area, one pixel above its top and on its
      // bottom coordinate, so the rows do not draw over them. Overlay passes leave them as they
      // are.
      ML_MoveTo(port, view->contentRect.left, int16_t(areaTop - 1));
      ML_LineTo(port, view->contentRect.right, int16_t(areaTop - 1));
    }
  }
  if (footer >= 0 && view->footerHeight > 0) {
    // The footer's place is measured in pixels from the content's top and then unzoomed: with
    // areaBottom 500 and a content top of 40, it is 460 pixels turned into layout units.
    DrawLayoutPart(footer, 0, int16_t(UnzoomValue(areaBottom - view->contentRect.top)), 0, nullptr);
    if (!DrawOption(kDrawOverlay) && port != nullptr) {
      ML_MoveTo(port, view->contentRect.left, areaBottom);
      ML_LineTo(port, view->contentRect.right, areaBottom);
    }
  }
  Renderer.listView = 0;
  EndLayoutDrawing();
}

// When the row is out of reach or there are no records, bar is left unset. Otherwise it is filled
// in even if the result is false, which then means that the row is scrolled out of the record
// area.
Boolean CurrentRecordBarRect(FileRecord* file, Rect* bar) {
  ContentView* view = ContentViewOf(file);
  if (!view->currentRowReachable || ContentRecordCount(file) == 0) return 0;
  // The row is clipped to the record area. With an area from 40 to 400, a row from 30 to 80 gives
  // a bar from 40 to 80, while a row from -60 to -10 gives top 40 and bottom -10, an empty bar.
  const int32_t top = ZoomValue(view->currentRowOffset) - view->verticalOffset + view->recordArea.top +
                      ZoomValue(view->bodyTop);
  const int32_t bottom = top + ZoomValue(view->rowHeight);
  *bar = {int16_t(view->contentRect.left - kMarginStripWidth),
          int16_t(std::max<int32_t>(top, view->recordArea.top)), int16_t(view->contentRect.left - 1),
          int16_t(std::min<int32_t>(bottom, view->recordArea.bottom))};
  return bar->top < bar->bottom;
}

void DrawListMargin(FileRecord* file) {
  FocusFileWindow(file, 1);
  ContentView* view = ContentViewOf(file);
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port == nullptr) return;
  Rect strip = {int16_t(view->contentRect.left - kMarginStripWidth), view->contentRect.top,
                int16_t(view->contentRect.left - 1), view->contentRect.bottom};
  // The strip is erased first because the bar may have been at another row; then the dividing line
  // and the bar are drawn anew.
  ML_EraseRect(port, &strip);
  ML_MoveTo(port, int16_t(view->contentRect.left - 1), view->contentRect.top);
  ML_LineTo(port, int16_t(view->contentRect.left - 1), int16_t(view->contentRect.bottom - 1));
  Rect bar;
  if (CurrentRecordBarRect(file, &bar)) ML_PaintRect(port, &bar);
}

// Walks down from the top row. With a recordId the other rows are still stepped over, though not
// drawn, so that y is right for the wanted row and the list of row ids is rebuilt in full.
void DrawListRows(FileRecord* file, const unsigned char* recordId, Boolean keepEditedField,
                  Boolean topRowOnly) {
  DrawListHeaderFooter(file);
  ContentView* view = ContentViewOf(file);
  // A top row pass leaves the stored row ids alone: it neither disposes of them here nor appends
  // to them in the loop.
  if (!topRowOnly) {
    DisposeRowIds(file);
    if (recordId == nullptr) DrawListMargin(file);
  }
  RecordCursor* walk = nullptr;
  int32_t y = 0, rows = 0;
  int16_t savedBody = 0;
  if (!BeginListDrawing(file, &walk, &y, &rows, &savedBody)) return;
  RgnHandle saved = nullptr;
  const Boolean excluded = keepEditedField && BeforeDrawWindow(file, &saved, 1);
  int32_t drawn = 0;
  // Stays 0 unless the list ends before the row limit. With a limit of 12 and 5 records from the
  // top row on, the fifth move fails and shortListCount becomes 5. Rows stepped over without
  // drawing count too.
  view->shortListCount = 0;
  for (int32_t row = 0; row < rows && walk != nullptr; ++row) {
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(walk, id);
    const bool isCurrent = file->shownCursor != nullptr && CursorsOnSameRecord(walk, file->shownCursor);
    // Ids carry their length in the first byte. Equal lengths are required before the bytes are
    // compared, so a shorter id does not match a longer one that starts the same way.
    if (recordId == nullptr || (id[0] == recordId[0] && std::memcmp(id + 1, recordId + 1, id[0]) == 0)) {
      DrawCursor = walk;
      DrawListRow(file, isCurrent && excluded, y);
    }
    y += view->rowHeight;
    ++drawn;
    if (topRowOnly) break;
    AppendRowId(file, id);
    if (!MoveCursorBy(walk, 1)) {
      view->shortListCount = int16_t(drawn);
      break;
    }
  }
  // The edited field's exclusion is ended while the layout pass is still open, the reverse of the
  // order in which the two were begun.
  if (excluded) AfterDrawWindow(file, saved, 1);
  EndListDrawing(file, &walk, y, savedBody);
}

void DrawBrowseContent(FileRecord* file) {
  if (ContentViewOf(file)->viewFlags & kContentTextRuler) DrawTextRulerBand(file);
  BaseOptions(file);
  if (ListViewShown(file))
    DrawListRows(file, nullptr, 1, 0);
  else
    DrawFormRecord(file, 1);
}

// Draws the marked changes of one record over the existing content. The early return comes before
// the cursor and port are pushed, so the pushes and pops below stay paired.
void DrawRecordInView(RecordCursor* cursor, int16_t overlayKind, int16_t recordKind) {
  FileRecord* file = cursor != nullptr ? GetCursorFile(cursor) : nullptr;
  if (file == nullptr || !ModeMatches(file, cursor) || !Drawable(file)) return;
  ContentView* view = ContentViewOf(file);
  PushCursor(kWaitCursor);
  PushPort();
  BaseOptions(file);
  AddDrawOption(&LayoutDrawOptions, kDrawOverlay);
  Renderer.overlayKind = uint8_t(overlayKind);
  // Kind 2 reaches the renderer as 1; its own meaning is used only in this function, where a list
  // redraws just its header and footer.
  Renderer.recordKind = uint8_t(recordKind == 2 ? 1 : recordKind);
  if (ListViewShown(file)) {
    if (recordKind == 2) {
      DrawListHeaderFooter(file);
    } else {
      unsigned char id[kMaxRecordIdLength + 1];
      GetCursorRecordId(cursor, id);
      int32_t offset = 0;
      const Boolean found = FindRowOffset(file, id, 0, &offset);
      // This combination does not draw the row but erases from it to the bottom of the area and
      // leaves the rest to the window update. With an area top of 40 and verticalOffset 100, a row
      // offset of 150 starts at 90; an offset of 60 would give 0 and is held at 40.
      if (recordKind == 1 && overlayKind == 4) {
        FocusFileWindow(file, 4);
        Rect rest = view->recordArea;
        rest.top = int16_t(std::max<int32_t>(rest.top, rest.top + offset - view->verticalOffset));
        EraseAndInvalidate(file, &rest);
      } else if (found) {
        DrawListRows(file, id, !(EditActivity == kEditPortalRow && overlayKind != 4), 0);
      } else if (view->redrawFlags & (kRedrawMarksCarried | kRedrawGlobalDependents)) {
        DrawListRows(file, nullptr, 1, 1);
      }
    }
  } else if ((view->redrawFlags & kRedrawMarksCarried) ||
             (file->shownCursor != nullptr && CursorsOnSameRecord(cursor, file->shownCursor))) {
    DrawFormRecord(file, 1);
  }
  // The marks count as used up after kinds 1 and 3; other kinds leave the flag set for a later
  // pass. The renderer's kinds and the draw options are then reset so that the next full draw does
  // not run as an overlay.
  if (recordKind == 1 || recordKind == 3) view->redrawFlags &= uint8_t(~kRedrawMarksCarried);
  Renderer.overlayKind = 0;
  Renderer.recordKind = 0;
  ClearDrawOptions(&LayoutDrawOptions);
  PopPort();
  PopCursor();
}

void RefreshStatusAndScroll(FileRecord* file) {
  if (file->mode != kBrowseMode && file->mode != kFindMode) return;
  InvalidateStatusArea(file);
  if (ListViewShown(file)) {
    ContentView* view = ContentViewOf(file);
    // UpdateScrollRanges may change topRecord, and then the rows on screen no longer fit. Passing
    // 0 as refreshFirst keeps InvalidateRecordView from calling back into this function.
    const int32_t top = view->topRecord;
    UpdateScrollRanges(file);
    if (view->topRecord != top) InvalidateRecordView(file, 0, 0);
  }
}

void InvalidateRecordView(FileRecord* file, Boolean refreshFirst, Boolean alsoRelatedWindows) {
  if (file->mode == kBrowseMode || file->mode == kFindMode) {
    if (refreshFirst) RefreshStatusAndScroll(file);
    ContentView* view = ContentViewOf(file);
    // contentPending keeps the area from being invalidated twice and makes Drawable false, so
    // overlay requests drop out meanwhile. The carried marks are cleared because the whole content
    // is going to be drawn.
    if (!view->contentPending) {
      Rect r = view->contentRect;
      if (ListViewShown(file)) r.left = int16_t(r.left - 4);  // the margin strip
      if (file->window != nullptr) ML_InvalRect(file->window->window, &r);
      view->contentPending = 1;
      view->redrawFlags &= uint8_t(~kRedrawMarksCarried);
    }
  }
  if (alsoRelatedWindows) UpdateRelatedWindows(file);
}

void RefreshRecordView(RecordCursor* cursor, Boolean refreshFirst) {
  FileRecord* file = cursor != nullptr ? GetCursorFile(cursor) : nullptr;
  if (file == nullptr || !ModeMatches(file, cursor)) return;
  // Must come before the contentPending test: the refresh can itself invalidate the whole content,
  // and a separate overlay is then not needed.
  if (refreshFirst) RefreshStatusAndScroll(file);
  if (!ContentViewOf(file)->contentPending) DrawRecordInView(cursor, 4, 1);
}

using content_marks::MarkObjects;
using content_marks::SameKey;

// Sets marks on the matching objects and leaves the drawing to a later pass such as
// DrawRecordInView.
void RedrawFieldInRecord(RecordCursor* cursor, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, int16_t repetition, int16_t markAll,
                         Boolean inAllRows, int16_t alsoDependents) {
  FileRecord* file = cursor != nullptr ? GetCursorFile(cursor) : nullptr;
  if (file == nullptr) return;
  const bool drawable = (file->mode == kBrowseMode || file->mode == kFindMode) && Drawable(file);
  if (alsoDependents) {
    InvalidateFieldSummaries(file, fieldKey);
    // Mark 0 marks no objects but still invalidates dependent summaries and checks the sort order,
    // which matter even when the window cannot be drawn.
    if (!drawable) MarkDependentFieldObjects(file, fieldKey, 0);
  }
  if (drawable) {
    const bool edited = EditOwner == file && Edit.field.repetition == repetition &&
                        Edit.cursor != nullptr && CursorsOnSameRecord(cursor, Edit.cursor);
    uint8_t mark = edited ? kMarkEditedRepetition : kMarkFieldChanged;
    const bool ownRecordEdited = EditOwner == file && EditKind == kEditKindField;
    // In a list, the change is marked for every row unless a field of this file is being edited.
    // That mark also makes MarkObjects include the object in the editor, which it otherwise skips.
    if (ListViewShown(file) && !ownRecordEdited) inAllRows = 1;
    if (inAllRows) mark |= kMarkEveryRow;
    const bool current = file->shownCursor != nullptr && CursorsOnSameRecord(cursor, file->shownCursor);
    const bool every = inAllRows || (markAll && (ListViewShown(file) || current));
    MarkObjects(file, mark, [&](const LayoutObject* o) {
      if (o->objectType != kFieldObject || !SameKey(o->field.fieldKey, fieldKey) ||
          !SameKey(o->field.relationshipId, relationshipId))
        return false;
      return every || o->portalIndex >= 0;  // else only the fields of portals
    });
    if (alsoDependents) MarkDependentFieldObjects(file, fieldKey, mark);
  }
  if (file->sortState == kSorted && !IsRequestCursor(cursor)) CheckSortFieldChanged(file, fieldKey);
}

// Uses the shown cursor when the id is empty or is the current record's. Another record can be on
// screen only in list view, so it gets a temporary cursor there, closed at the end, and is ignored
// in form view.
void RedrawPortals(FileRecord* file, ConstStr255Param recordId, ConstStr255Param relationshipId) {
  if (file == nullptr || file->mode != kBrowseMode || !Drawable(file)) return;
  RecordCursor* cursor = file->shownCursor;
  RecordCursor* temporary = nullptr;
  if (recordId != nullptr && recordId[0] > 0 && cursor != nullptr) {
    unsigned char current[kMaxRecordIdLength + 1];
    GetCursorRecordId(cursor, current);
    if (!SameKey(current, recordId)) {
      if (!ListViewShown(file) || !OpenFileCursor(file, recordId, nullptr, 0, &temporary)) return;
      cursor = temporary;
    }
  }
  if (cursor == nullptr) return;
  const bool marked = MarkObjects(file, kMarkFieldChanged, [&](const LayoutObject* o) {
    return o->objectType == kPortalObject && SameKey(o->portal.relationshipId, relationshipId);
  });
  if (marked) DrawRecordInView(cursor, 4, 3);
  if (temporary != nullptr) CloseRecordCursor(&temporary);
}

void RedrawRecordDependentObjects(FileRecord* file) {
  if (file == nullptr || file->shownCursor == nullptr || !file->hasRecordDependentObjects) return;
  if ((file->mode != kBrowseMode && file->mode != kFindMode) || !Drawable(file)) return;
  // Objects whose text shows record-dependent symbols (record number, found count) and the
  // summaries: every text object with merge fields and every summary field.
  const bool marked = MarkObjects(file, kMarkFieldChanged | kMarkEveryRow, [](const LayoutObject* o) {
    return o->objectType == kTextObject && (o->text.textOptions & kTextHasMergeFields);
  });
  if (marked) {
    file->recordChangeFlags |= kHeaderFooterDependsOnRecord;
    DrawRecordInView(file->shownCursor, 4, 3);
  }
}

// Acts only on the step from sorted to semi-sorted. Later changes return at once, so the status
// area is not invalidated again for each of them.
void CheckSortFieldChanged(FileRecord* file, ConstStr255Param fieldKey) {
  if (file->sortState != kSorted || !FindSortOrderField(file, fieldKey)) return;
  file->sortState = kSemiSorted;
  InvalidateStatusArea(file);
}
