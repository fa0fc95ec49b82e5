/*
 * Keeps each file record's pagination state and moves its window between Preview pages. The page
 * picture, the page index and the state must agree, so a reset drops all three. A page beyond
 * those known is reached by leaving a request in the state and running PrintJob in counting mode,
 * which adds pages to the index.
 */
#include "preview_state.h"

#include <algorithm>
#include <map>

#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "print_engine_state.h"
#include "preview_pages.h"
#include "preview_picture_cache.h"
#include "print_job_run.h"
#include "content_areas.h"
#include "related_lists.h"
#include "status_area.h"
#include "window_content.h"
#include "window_scroll_bars.h"

namespace {
std::map<const FileRecord*, PreviewState>& States() {
  static std::map<const FileRecord*, PreviewState> states;
  return states;
}

void DeletePageIndex(FileRecord* file) {
  if (file && file->settingsWriteStore != kNoFileNumber)
    DbDelete(file->settingsWriteStore, PreviewPageIndexKey);
}

// The content draws the page the window is on.
void SetCurrentPage(FileRecord* file, PreviewState* p, int32_t page) {
  p->currentPage = page;
  ContentStateOf(file)->previewPage = page;
}
}  // namespace

// An existing entry is returned untouched. The pointer stays good while other files' entries are
// added, but not after ForgetPreviewState for this file or ResetPreviewState.
PreviewState* PreviewStateOf(const FileRecord* file) {
  auto [it, made] = States().try_emplace(file, PreviewState{1, 0, 0, 0, 0, 100});
  return &it->second;
}

void ForgetPreviewState(const FileRecord* file) {
  ForgetPreviewPicture(file);
  States().erase(file);
}

void ResetPreviewState() {
  if (const FileRecord* cached = PreviewPageCache().file) ForgetPreviewPicture(cached);
  States().clear();
}

// The other zoom is left alone, as it belongs to the mode switch and not to the pagination.
void ResetPreviewPages(FileRecord* file) {
  if (file == nullptr) return;
  ForgetPreviewPicture(file);
  DeletePageIndex(file);
  PreviewState* p = PreviewStateOf(file);
  SetCurrentPage(file, p, 1);
  p->pageNumber = 0;
  p->pagesKnown = 0;
  p->flags = 0;
  p->requestedPage = 0;
  FlushRelatedLists(file);
  InvalidateStatusArea(file);
  InvalidateWindowContent(file);
  UpdateScrollRanges(file);
}

int32_t PreviewPageCount(FileRecord* file, Boolean exact) {
  PreviewState* p = PreviewStateOf(file);
  if (p->flags & kPreviewInvalid) {
    ForgetPreviewPicture(file);
    DeletePageIndex(file);
    SetCurrentPage(file, p, 1);
    p->pagesKnown = 0;
    return 0;
  }
  // With 5 pages known and the count unfinished, this gives 5 when exact and 6 otherwise.
  return p->pagesKnown + (!exact && !(p->flags & kPreviewComplete) ? 1 : 0);
}

void GoToPreviewPage(int32_t* page, FileRecord* file) {
  PreviewState* p = PreviewStateOf(file);
  const int32_t known = PreviewPageCount(file, true);
  const bool complete = (p->flags & kPreviewComplete) != 0;
  // Page 12 of a complete 5 becomes 5, and a complete count of 0 still gives page 1.
  SetCurrentPage(file, p, std::max<int32_t>(1, complete ? std::min(*page, known)
                                                 : std::min(*page, kPreviewPageMax)));
  if (*page > known && !complete) {
    p->flags |= kPreviewCountToRequest;
    p->requestedPage = std::min(*page, kPreviewPageMax);
    PrintJob(file, kCountPagesMode);
    // The current page is read again after the count, so the content and the caller get the page
    // the state holds by then.
    SetCurrentPage(file, p, p->currentPage);
    *page = p->currentPage;
  }
  InvalidateWindowContent(file);
}
