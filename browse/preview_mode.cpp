// Preview mode's entry and exit, and the page as the window's content.
#include "preview_mode.h"

#include <utility>

#include "content_areas.h"
#include "content_view.h"
#include "document_tables.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "preview_pages.h"
#include "preview_state.h"
#include "tb_regions.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "zoom.h"

// Entry and exit both call this, so otherZoom holds the zoom of the mode not in use and a second
// call restores the first state.
void SwapPreviewZoom(FileRecord* file) {
  if (file == nullptr) return;
  PreviewState* p = PreviewStateOf(file);
  std::swap(file->zoom, p->otherZoom);
}

void EnterPreview(FileRecord* file) {
  if (file == nullptr) return;
  ForgetPreviewPicture(file);
  SwapPreviewZoom(file);
  ResetPreviewPages(file);
}

// Undoes EnterPreview: the page state is cleared and the zooms are exchanged back. Calling it
// without a matching entry would swap in the wrong zoom.
void LeavePreview(FileRecord* file) {
  if (file == nullptr) return;
  ForgetPreviewPicture(file);
  PreviewState* p = PreviewStateOf(file);
  p->pageNumber = 0;
  p->pagesKnown = 0;
  // The stored page index can be deleted only where the file has a store for its settings.
  if (file->settingsWriteStore != kNoFileNumber)
    DbDelete(file->settingsWriteStore, PreviewPageIndexKey);
  SwapPreviewZoom(file);
  p->flags = 0;
}

void PreviewPageSize(FileRecord* file, int32_t* width, int32_t* height) {
  const Rect& paper = ContentStateOf(file)->paperRect;
  *width = ZoomValue(paper.right - paper.left);
  *height = ZoomValue(paper.bottom - paper.top);
}

// The rectangle is the window's content for any area; only area 4 moves the origin away from its
// top left corner.
void PreviewContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area) {
  *rect = ContentViewOf(file)->contentRect;
  origin->h = rect->left;
  origin->v = rect->top;
  if (area != 4) return;
  const LayoutHeader& header = LayoutStateOf(file)->header;
  if (header.layoutFlags & kLayoutFixedMargins) {
    // On facing pages the side margins trade places on even pages, so page 4 starts at the right
    // margin's width and page 5 at the left's.
    const bool evenFacing = (header.layoutFlags & kLayoutFacingPages) &&
                            PreviewStateOf(file)->currentPage % 2 == 0;
    origin->h = int16_t(origin->h + ZoomValue(evenFacing ? header.margins.right
                                                          : header.margins.left));
    origin->v = int16_t(origin->v + ZoomValue(header.margins.top));
  } else {
    const Rect& paper = ContentStateOf(file)->paperRect;
    // Without fixed margins the paper's corner is subtracted: a paper left of -18 puts the origin
    // 18 to the right, before zooming.
    origin->h = int16_t(origin->h - ZoomValue(paper.left));
    origin->v = int16_t(origin->v - ZoomValue(paper.top));
  }
}

void ScrollPreview(FileRecord* file, int16_t dh, int16_t dv) {
  if (file == nullptr || file->window == nullptr) return;
  // The window is focused first because the scroll works on the current port.
  FocusFileWindow(file, 1);
  Rect area;
  Point origin;
  PreviewContentRect(file, &area, &origin, 3);
  RgnHandle uncovered = ML_NewRgn();
  // Positive distances move the picture left and up, which uncovers its right and bottom edges.
  ML_ScrollRect(CurrentPort, &area, int16_t(-dh), int16_t(-dv), uncovered);
  // The uncovered region, rectangle by rectangle.
  Rect r;
  for (int32_t i = 0, n = ML_RgnRectCount(uncovered); i < n; ++i)
    if (ML_RgnRectAt(uncovered, i, &r)) ML_InvalRect(file->window->window, &r);
  ML_DisposeRgn(uncovered);
}
