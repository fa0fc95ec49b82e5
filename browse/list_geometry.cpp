// List-view geometry: rows, offsets and the scroll bars' positions in a Browse or Find
// window. Record numbers and offsets are 32-bit; what reaches the toolbox is 16-bit, so a
// current row 8000 layout units or more from the top row is marked unreachable.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "big_ctl.h"
#include "content_view.h"
#include "edit_session.h"
#include "file_record.h"
#include "portal_rows.h"
#include "record_cursors.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "zoom.h"

namespace {

int16_t RectHeight(const Rect& r) { return int16_t(r.bottom - r.top); }

}  // namespace

Boolean ListViewShown(FileRecord* file) { return (ContentViewOf(file)->viewFlags & kContentListView) != 0; }

int32_t ContentRecordCount(const FileRecord* file) {
  if (file->mode == kFindMode) return file->requestCount;
  // The found count is kept only for a subset; otherwise every record is shown.
  return file->hasFoundSet ? file->foundCount : file->recordCount;
}

// Whole rows that fit in the record area. While the first record is on top, the part of the
// leading summary not yet scrolled away takes its room first: at full size, an area of 400 with a
// summary of 60 scrolled by 20 and rows of 50 gives (400 - 40) / 50 = 7.
int32_t VisibleRowCount(FileRecord* file) {
  const ContentView* v = ContentViewOf(file);
  int32_t height = RectHeight(v->recordArea);
  if (v->topRecord <= 1)
    height -= std::max<int32_t>(0, ZoomValue(v->leadingSummaryHeight) - v->verticalOffset);
  return height / std::max<int32_t>(1, ZoomValue(v->rowHeight));
}

// The offset is in unzoomed layout units, measured from the top row. With rows of 20, record 8
// under top record 5 gives 60; under top record 1 with a summary of 30, record 3 gives 40 + 30 =
// 70. A record number of 0 or less adds no rows. The offset is stored even when the result is
// false.
Boolean RowOffsetForRecord(FileRecord* file, int32_t recordNumber, int32_t topRecord,
                           int32_t* offset) {
  const ContentView* v = ContentViewOf(file);
  int32_t o = 0;
  if (recordNumber > 0) o = std::max<int32_t>(1, v->rowHeight) * (recordNumber - topRecord);
  if (topRecord <= 1) o += v->leadingSummaryHeight;
  *offset = o;
  return std::abs(o) < kRowReachLimit;
}

Boolean CurrentRowOffset(int32_t* offset, RecordCursor* cursor, int32_t topRecord) {
  FileRecord* file = GetCursorFile(cursor);
  if (file == nullptr) {
    *offset = 0;
    // A cursor without a file counts as reachable at offset 0.
    return 1;
  }
  return RowOffsetForRecord(file, GetCursorRecordNumber(cursor), topRecord, offset);
}

void AppendRowId(FileRecord* file, const unsigned char* recordId) {
  ContentView* v = ContentViewOf(file);
  // An entry is the length byte and the id, padded to even: ids of 4 and of 5 bytes both take 6.
  // FindRowOffset steps through the list with the same sum, so the two must change together.
  const Size entry = Size((recordId[0] + 2) & ~1);  // padded to an even length
  if (v->rowIds == nullptr) v->rowIds = NewHandle(0);
  if (v->rowIds == nullptr) return;
  const Size old = GetHandleSize(v->rowIds);
  SetHandleSize(v->rowIds, old + entry);
  // When the handle cannot grow, the list stays as it was and this row is left out.
  if (MemError() != 0) return;
  std::memset(*v->rowIds + old, 0, size_t(entry));
  std::memcpy(*v->rowIds + old, recordId, size_t(recordId[0]) + 1);
}

void DisposeRowIds(FileRecord* file) {
  ContentView* v = ContentViewOf(file);
  if (v->rowIds != nullptr) DisposeHandle(v->rowIds);
  // Nil makes the next AppendRowId start a new list.
  v->rowIds = nullptr;
}

// Searches the ids gathered by AppendRowId; an entry's position in that list is its row index. The
// offset is zoomed, unlike that of RowOffsetForRecord.
Boolean FindRowOffset(FileRecord* file, const unsigned char* recordId, Boolean useCount,
                      int32_t* offset) {
  const ContentView* v = ContentViewOf(file);
  int32_t index = -1;
  if (!useCount && v->rowIds != nullptr) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*v->rowIds);
    const Size size = GetHandleSize(v->rowIds);
    int32_t i = 0;
    for (Size at = 0; at < size; ++i) {
      const unsigned char* id = p + at;
      if (id[0] == recordId[0] && std::memcmp(id + 1, recordId + 1, recordId[0]) == 0) {
        index = i;
        break;
      }
      at += (id[0] + 2) & ~1;
    }
  }
  const bool found = index >= 0;
  // With no match, or with useCount set, the row taken is the one after the last: a count of 3
  // gives index 3, the fourth row.
  if (!found) index = v->shortListCount;
  *offset = ZoomValue(std::max<int32_t>(1, v->rowHeight) * index) +
            (v->topRecord <= 1 ? ZoomValue(v->leadingSummaryHeight) : 0);
  // A record appended after a short list's last row has its row right below it.
  return found || v->shortListCount > 0;
}

void RecomputeRowOffsetFor(FileRecord* file, int32_t recordNumber) {
  ContentView* v = ContentViewOf(file);
  int32_t offset = 0;
  const Boolean reachable = RowOffsetForRecord(file, recordNumber, v->topRecord, &offset);
  offset -= v->bodyTop;
  // The old offset must be read before it is overwritten. Old and new are zoomed separately and
  // then subtracted, so the edit moves by the difference of the pixel positions.
  const int32_t before = ZoomValue(v->currentRowOffset);
  const Boolean wasReachable = v->currentRowReachable;
  v->currentRowOffset = offset;
  v->currentRowReachable = reachable;
  // An unreachable row is not followed: its field stays where it was.
  if (reachable && wasReachable) OffsetActiveEdit(file, int16_t(ZoomValue(offset) - before), 1);
}

void RecomputeCurrentRowOffset(FileRecord* file) {
  // Without a shown cursor, record number 0 is passed, which contributes no row distance.
  RecomputeRowOffsetFor(file, file->shownCursor != nullptr ? GetCursorRecordNumber(file->shownCursor) : 0);
}

// Carries the scroll bars' values into the view: top record, the cursor on it and the pixels
// scrolled past its top. The top record has to be stored before RecomputeCurrentRowOffset runs,
// since that reads it.
void SyncListViewToScrollBars(FileRecord* file) {
  ContentView* view = ContentViewOf(file);
  view->horizontalOffset = int16_t(GetBigCtlValue(view->horizontalScrollBar));
  if (!(view->viewFlags & kContentListView)) {
    // Outside list view there is no top row, so its cursor is closed and the current row counts as
    // reachable at offset 0.
    if (view->listTopCursor != nullptr) CloseRecordCursor(&view->listTopCursor);
    view->verticalOffset = int16_t(GetBigCtlValue(view->verticalScrollBar));
    view->currentRowOffset = 0;
    view->currentRowReachable = 1;
    return;
  }
  // Here verticalOffset is still the value of the previous call, compared with the present maximum
  // of the bar.
  if (view->verticalOffset > GetBigCtlMax(view->verticalScrollBar)) view->contentPending = 1;
  int32_t v = GetBigCtlValue(view->verticalScrollBar);
  const int32_t count = ContentRecordCount(file);
  int32_t top;
  // Up to the end of the first row the offset still includes the leading summary. At full size
  // with a summary of 30 and rows of 20, value 40 keeps record 1 on top with offset 40. Without
  // records the top is 0.
  if (v < ZoomValue(view->leadingSummaryHeight + view->rowHeight)) {
    top = std::min<int32_t>(1, count);
  } else {
    v -= ZoomValue(view->leadingSummaryHeight);
    const int32_t zoomedRow = ZoomValue(view->rowHeight);
    // Past the first row the summary is taken off first: value 95 leaves 65, so the top is 65 / 20
    // + 1 = 4 and, less three rows of 20, the offset is 5.
    top = zoomedRow <= 0 ? 1 : UnzoomValue(v) / view->rowHeight + 1;
    top = std::min(top, count);
    if (top > 0) v -= ZoomValue((top - 1) * view->rowHeight);
  }
  view->topRecord = top;
  if (file->shownCursor != nullptr) {
    // The clone is made once and kept for later calls; its list key is copied anew each time, so
    // it follows the shown cursor's list.
    if (view->listTopCursor == nullptr) CloneRecordCursor(file->shownCursor, &view->listTopCursor);
    if (view->listTopCursor != nullptr) {
      unsigned char list[kMaxListKeyLength + 1];
      GetCursorListKey(file->shownCursor, list);
      SetCursorListKey(view->listTopCursor, list);
      static const unsigned char kEmptyId[2] = {1, 0};
      // When there is no top record or the move to it fails, the cursor is given the id {1, 0}
      // instead of staying on its earlier record.
      if (top < 1 || !GoToCursorRecord(view->listTopCursor, top))
        SetCursorRecordId(view->listTopCursor, kEmptyId);
    }
  }
  view->verticalOffset = int16_t(v);
  RecomputeCurrentRowOffset(file);
}

// Area 2 gives the whole content rectangle, area 3 leaves out the text ruler, and other values in
// list view also leave out the held header and footer. The origin is the corner of the resulting
// rectangle.
void BrowseContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area) {
  const ContentView* v = ContentViewOf(file);
  *rect = v->contentRect;
  if (area != 2 && (v->viewFlags & kContentTextRuler))
    rect->top = int16_t(rect->top + kTextRulerBand + v->rulerControlHeight);
  if (area != 2 && area != 3 && (v->viewFlags & kContentListView)) {
    const int32_t h = ZoomValue(v->headerHeight), f = ZoomValue(v->footerHeight);
    const int32_t room = RectHeight(*rect) - ZoomValue(kHeldPartsRoom);
    // The held parts must leave kHeldPartsRoom for the records. If both would take too much, the
    // footer is given up first, then the header.
    if (h + f < room) {
      rect->top = int16_t(rect->top + h);
      rect->bottom = int16_t(rect->bottom - f);
    } else if (h < room) {
      rect->top = int16_t(rect->top + h);
    }
  }
  origin->h = rect->left;
  origin->v = rect->top;
}

void BrowseContentExtent(FileRecord* file, int32_t* width, int32_t* height) {
  const ContentView* v = ContentViewOf(file);
  *width = ZoomValue(v->layoutWidth);
  if (v->viewFlags & kContentListView)
    *height = ZoomValue(ContentRecordCount(file) * v->rowHeight) + ZoomValue(v->leadingSummaryHeight) +
              ZoomValue(v->trailingSummaryHeight);
  else
    *height = ZoomValue(v->layoutHeight);
}

// Cuts a scroll distance of more than one row to whole rows, towards zero: with rows of 20, 65
// becomes 60 and -65 becomes -60. Distances up to one row are left as they are.
void RoundToRowHeight(FileRecord* file, int32_t* amount) {
  const ContentView* v = ContentViewOf(file);
  const int32_t row = ZoomValue(v->rowHeight);
  if (!(v->viewFlags & kContentListView) || row <= 0) return;
  if (std::abs(*amount) > row) *amount -= *amount % row;
}
