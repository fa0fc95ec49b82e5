// Switching a document window between Browse, Find, Layout and Preview.
#include "content_view.h"
#include "cursor_stack.h"
#include "document_windows.h"
#include "file_record.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "preview_mode.h"
#include "request_state.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "window_content.h"

namespace {

Boolean BrowseOrFind(uint8_t mode) { return mode == kBrowseMode || mode == kFindMode; }
Boolean BrowseOrLayout(uint8_t mode) { return mode == kBrowseMode || mode == kLayoutMode; }

// Called after the mode has changed, so both modes are passed in. Without the list view, a switch
// between Browse and Find redraws just the record in view; other switches invalidate the whole
// content.
void Redraw(FileRecord* file, uint8_t oldMode, uint8_t newMode) {
  if (ListViewShown(file)) {
    InvalidateWindowContent(file);
    if (newMode == kLayoutMode || newMode == kPreviewMode) ResetScrollPositions(file);
  } else if (BrowseOrFind(oldMode) && BrowseOrFind(newMode)) {
    DrawRecordInView(file, 4, 1);
  } else {
    InvalidateWindowContent(file);
    // Browse and Layout keep their scroll positions when switching between each other; going from
    // Browse to Preview, for example, resets them.
    if (!(BrowseOrLayout(oldMode) && BrowseOrLayout(newMode))) ResetScrollPositions(file);
  }
}

}  // namespace

// Works on the mode still in file->mode, so it must run before that changes. It returns 0, with
// the mode's own leaving steps not begun, when the field editor cannot be closed.
Boolean LeaveWindowMode(FileRecord* file) {
  if (!DeactivateFieldEditor(file, 1)) return 0;
  switch (file->mode) {
    case kBrowseMode:
    case kFindMode:
      ReloadRequestsInFind(file);
      break;
    case kLayoutMode:
      LeaveLayoutMode(file);
      break;
    case kPreviewMode:
      LeavePreview(file);
      break;
    default:
      break;
  }
  return 1;
}

void EnterWindowMode(FileRecord* file) {
  switch (file->mode) {
    case kBrowseMode:
    case kFindMode:
      SelectCursorForMode(file);
      break;
    case kLayoutMode:
      EnterLayoutMode(file);
      break;
    case kPreviewMode:
      EnterPreview(file);
      break;
    default:
      break;
  }
}

Boolean SetWindowMode(FileRecord* file, uint8_t mode) {
  if (!file || mode > kPreviewMode) return 0;
  // Choosing the present mode again does nothing, except in Find, where the whole switch is run
  // once more.
  if (file->mode == mode && mode != kFindMode) return 1;
  if (!LeaveWindowMode(file)) return 0;
  PushCursor(kWaitCursor);
  const uint8_t oldMode = file->mode;
  // Set between leaving and entering, as both functions pick their steps from this field.
  file->mode = mode;
  EnterWindowMode(file);
  if (oldMode != mode && ScriptEngine.paused) HaltScript();
  AdjustMenus(file, 0);
  InvalidateStatusArea(file);
  MarkRulersDirty(file);
  Redraw(file, oldMode, mode);
  if (oldMode == kLayoutMode || mode == kLayoutMode) {
    LayoutScrollBars(file, 0);
  } else {
    UpdateScrollRanges(file);
    DrawBottomBar(file);
  }
  if (DocumentWindowState* state = WindowStateOf(file)) {
    // While this count is above 0, ScrollDrawsAtOnce returns 0, so the scroll does not draw by
    // itself and the update below can paint the result in one go.
    ++state->drawingSuspended;
    ScrollToCurrentRecord(file);
    --state->drawingSuspended;
  } else {
    ScrollToCurrentRecord(file);
  }
  if (!ScriptEngine.running) UpdateDocumentWindow(file->window, 0);
  PopCursor();
  return 1;
}
