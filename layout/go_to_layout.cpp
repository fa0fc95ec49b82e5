// Showing another layout in a window: the edit ended, the switch, then the status area, the
// content and its scroll positions, the undo kind cleared and the menus brought up to date.
#include <cstring>

#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "window_content.h"

void GoToLayout(FileRecord* file, ConstStr255Param key) {
  if (file == nullptr || key == nullptr || key[0] == 0) return;
  LayoutWindowState* state = LayoutStateOf(file);
  if (SameLayoutKey(key, state->currentLayoutKey)) return;
  if (!DeactivateFieldEditor(file, 1)) return;
  const uint16_t listBefore = state->header.layoutFlags & kLayoutListView;
  SwitchToLayout(file, key);
  if (file->mode == kLayoutMode) {
    DrawStatusLayoutPopup(file);
    DrawStatusFormatPanel(file);
    SelectionChanged(file, 0, 0);
  } else if ((state->header.layoutFlags & kLayoutListView) != listBefore) {
    ComputeContentRect(file);
    InvalidateStatusArea(file);
  } else {
    DrawStatusLayoutPopup(file);
  }
  InvalidateWindowContent(file);
  if (file->mode == kBrowseMode || file->mode == kFindMode) {
    if (state->header.layoutFlags & kLayoutListView)
      UpdateScrollRanges(file);
    else
      ResetScrollPositions(file);
    ScrollToCurrentRecord(file);
  } else if (file->mode == kPreviewMode) {
    ResetPreviewPages(file);
  }
  // Whatever could be undone belonged to the layout just left.
  RecordUndoAction(file, nullptr, 0);
  AdjustMenus(file, 0);
}
