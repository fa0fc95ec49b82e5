// Scrolling a list view so that the current record's row is in sight.
#include "content_view.h"
#include "file_record.h"
#include "record_cursors.h"
#include "window_scroll_bars.h"
#include "zoom.h"

// Measures the current row and scrolls a list view by the least amount that shows it. The climb to
// the outermost cursor comes before the row is looked up, and nothing scrolls when that lookup
// fails.
void ScrollToCurrentRecord(FileRecord* file) {
  if (file == nullptr || !ListViewShown(file)) return;
  RecordCursor* cursor = file->shownCursor != nullptr ? file->shownCursor : file->recordCursor;
  if (cursor == nullptr) return;
  while (cursor->parent != nullptr) cursor = cursor->parent;  // a related row: its record's row
  int32_t offset = 0;
  if (!CurrentRowOffset(&offset, cursor, 1)) return;
  const ContentView* view = ContentViewOf(file);
  const int32_t rowHeight = view->rowHeight > 0 ? view->rowHeight : 1;
  const int32_t top = ZoomValue(offset);
  const int32_t bottom = ZoomValue(offset + rowHeight);
  const int32_t scroll = VerticalScrollValue(file);
  const int32_t height = view->recordArea.bottom - view->recordArea.top;
  // Both edges are in zoomed units, like the scroll value. With scroll 100 and height 300, a row
  // from 380 to 420 scrolls by 420 - 400 = 20.
  if (top < scroll)
    ScrollWindowBy(file, 0, top - scroll);
  else if (bottom > scroll + height)
    ScrollWindowBy(file, 0, bottom - (scroll + height));
}
