// Scrolling a Browse or Find window's content: the drawn pixels move and only the bands
// they uncover are invalidated.
#include "content_drawing.h"
#include "content_view.h"
#include "file_record.h"
#include "port_stack.h"
#include "tb_ports.h"
#include "tb_system.h"
#include "tb_regions.h"
#include "tb_window_record.h"

namespace {

// Moves the pixels of r by (-dh, -dv) and invalidates what they uncover.
void ScrollAndInvalidate(FileRecord* file, const Rect& r, int16_t dh, int16_t dv) {
  if (r.top >= r.bottom || r.left >= r.right) return;
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port == nullptr) return;
  RgnHandle uncovered = ML_NewRgn();
  if (uncovered == nullptr) {
    ML_InvalRect(file->window->window, &r);
    return;
  }
  ML_ScrollRect(port, &r, int16_t(-dh), int16_t(-dv), uncovered);
  Rect band;
  for (int32_t i = 0, n = ML_RgnRectCount(uncovered); i < n; ++i)
    if (ML_RgnRectAt(uncovered, i, &band)) ML_InvalRect(file->window->window, &band);
  ML_DisposeRgn(uncovered);
}

}  // namespace

// dh, dv: how far the scroll values grew.
void ScrollBrowseContent(FileRecord* file, int16_t dh, int16_t dv) {
  if (file == nullptr || file->window == nullptr || (dh == 0 && dv == 0)) return;
  FocusFileWindow(file, 1);
  const ContentView* view = ContentViewOf(file);
  const bool list = ListViewShown(file);
  if (dh != 0) ScrollAndInvalidate(file, list ? view->contentRect : view->recordArea, dh, 0);
  if (dv != 0) {
    if (list) {
      const Rect strip = {int16_t(view->contentRect.left - kMarginStripWidth), view->recordArea.top,
                          int16_t(view->contentRect.left - 1), view->recordArea.bottom};
      ScrollAndInvalidate(file, strip, 0, dv);
    }
    ScrollAndInvalidate(file, view->recordArea, 0, dv);
  }
}
