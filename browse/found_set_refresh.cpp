// After the found set or the current record changed: the list's rows and margin, the status
// area and the current record brought up to date.
#include "content_drawing.h"
#include "content_view.h"
#include "file_record.h"
#include "status_area.h"
#include "tb_desktop.h"
#include "tb_system.h"
#include "tb_window_record.h"

void RefreshFoundSetView(FileRecord* file, Boolean drawNow, Boolean redrawRecord) {
  if (file == nullptr || (file->mode != kBrowseMode && file->mode != kFindMode)) return;
  ContentView* view = ContentViewOf(file);
  if (view->contentPending) drawNow = 0;  // the whole content is drawn anyway
  if (ListViewShown(file)) {
    SyncListViewToScrollBars(file);
    if (drawNow) {
      DrawListMargin(file);
    } else if (file->window != nullptr) {
      const Rect strip = {int16_t(view->contentRect.left - kMarginStripWidth - 1), view->contentRect.top,
                          view->contentRect.left, view->contentRect.bottom};
      ML_InvalRect(file->window->window, &strip);
    }
  }
  if (drawNow)
    DrawStatusArea(file, 0);
  else
    InvalidateStatusArea(file);
  if (!redrawRecord || file->shownCursor == nullptr) return;
  // While a navigation key is held, only the changed objects are drawn.
  DrawRecordInView(file->shownCursor, ML_KeyMessageWaiting() ? 4 : 3, 2);
}
