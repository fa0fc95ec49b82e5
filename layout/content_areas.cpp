/*
 * Works out page margins from the layout header's fixed values or, without them, from the
 * page-setup rectangles kept in the same window state.
 */
#include "content_areas.h"

#include <cstdlib>
#include <utility>

#include "file_record.h"
#include "layout_storage.h"
#include "layout_window_state.h"

WindowContentState* ContentStateOf(const FileRecord* file) { return &LayoutStateOf(file)->content; }

void GetPageMargins(FileRecord* file, Rect* margins, Boolean printerBorderOnly) {
  const LayoutHeader& header = LayoutStateOf(file)->header;
  const WindowContentState* content = ContentStateOf(file);
  if (!printerBorderOnly && (header.layoutFlags & kLayoutFixedMargins)) {
    *margins = header.margins;
    // The sign of the page number is dropped, and page 0 counts as even.
    Boolean evenPage = std::abs(content->previewPage) % 2 == 0;
    if ((header.layoutFlags & kLayoutFacingPages) && file->mode == kPreviewMode && evenPage)
      std::swap(margins->left, margins->right);
    return;
  }
  const Rect& paper = content->paperRect;
  const Rect& page = content->pageRect;
  margins->left = int16_t(std::abs(paper.left));
  margins->top = int16_t(std::abs(paper.top));
  // With paper from -18 to 594 and a page width of 576, the paper is 612 wide and 612 - 576 - 18 =
  // 18 remains on the right.
  margins->right = int16_t((paper.right - paper.left) - page.right - margins->left);
  margins->bottom = int16_t((paper.bottom - paper.top) - page.bottom - margins->top);
}
