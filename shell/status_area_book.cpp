// The status area's book across the modes: Preview's pages from its pagination, Layout
// mode's layouts by number; records and requests through the book control.
#include <cstring>

#include "book_control.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layouts_menu.h"
#include "pending_services.h"
#include "preview_state.h"
#include "script_engine.h"
#include "scroll_rules.h"
#include "status_area.h"

void StatusBookPosition(FileRecord* file, int32_t* current, int32_t* count) {
  BookPosition(file, current, count);
  if (!file || file->mode != kPreviewMode) return;
  const PreviewState* preview = PreviewStateOf(file);
  // Until the pagination is complete any page up to the highest may still come.
  *count = (preview->flags & kPreviewComplete) ? preview->pagesKnown : kPreviewPageMax;
  if (*count < 1) *count = 1;
  *current = preview->currentPage < 1 ? 1 : preview->currentPage;
  if (*current > *count) *current = *count;
}

int32_t StatusPageCount(FileRecord* file) {
  const PreviewState* preview = PreviewStateOf(file);
  return (preview->flags & kPreviewComplete) ? preview->pagesKnown : -1;
}

void GoToStatusNumber(FileRecord* file, int32_t number, int32_t old, int32_t count) {
  if (!file) return;
  if (file->mode != kLayoutMode && file->mode != kPreviewMode) {
    GoToBookNumber(file, number, old, count);
    return;
  }
  if (number > count) number = count;
  if (number < 1) number = 1;
  if (number == old) return;
  if (file->mode == kPreviewMode) {
    // A page past those counted so far is paginated up to first.
    int32_t page = number;
    GoToPreviewPage(&page, file);
    InvalidateStatusArea(file);
    return;
  }
  unsigned char key[256];
  std::memcpy(key, file->currentLayoutKey, size_t(file->currentLayoutKey[0]) + 1);
  int32_t position = number;
  LayoutNameByNumber(key, &position, file);
  GoToLayout(file, key);
  DrawStatusLayoutPopup(file);
  InvalidateStatusArea(file);
}

void StepBook(FileRecord* file, Boolean forward) {
  if (!file) return;
  int32_t current, count;
  StatusBookPosition(file, &current, &count);
  const int32_t next = BookStepTarget(current, count, forward);
  if (next) {
    GoToStatusNumber(file, next, current, count);
    return;
  }
  if (ScriptEngine.running && (ScriptEngine.currentStep.options & kExitAfterLastOption))
    ExitLoopOrScript(0);
}
