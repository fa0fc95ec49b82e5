// Closing document windows: one at a time, after the file's close script, or all of them
// for quitting.
#include "big_ctl.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "file_font_table.h"
#include "file_paths.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "layout_switching.h"
#include "menu_setup.h"
#include "menu_state.h"
#include "pending_services.h"
#include "pending_updates.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_window_record.h"
#include "tb_windows.h"
#include "window_frame_state.h"

namespace {
constexpr int16_t kCloseItem = 3;  // File > Close
// Engine errors of a full open-file table: a closed file makes room, so they are stale.
constexpr int16_t kTooManyOpenFiles = -42;
constexpr int16_t kTooManyOpenPaths = -121;
}

void CloseWindowCommand(FileRecord* file) {
  if (file && file->window && file->window->kind == kWindowKindDocument) CloseFileWindow(file);
  // Skipped while quitting, when the frame window has already been destroyed.
  if (!QuitInProgress) AdjustMenus(nullptr, 0);
}

void CloseFileWindow(FileRecord* file) {
  if (!file || !IsCommandEnabled(file, kFileMenuId, kCloseItem)) return;
  if (!LeaveWindowMode(file)) {
    // The mode could not be left, so the request to close is dropped and the window stays as it
    // is.
    file->pendingWork &= uint16_t(~kPendingCloseNow);
    return;
  }
  // The mode was left before the attempt. If the window stays open, because its close script was
  // started or guests remain, the mode is entered again.
  if (!CloseDocumentWindow(file->window, 0)) EnterWindowMode(file);
}

// Returns 1 once the window is gone and 0 while it is still open. A file with a close script takes
// two calls: the first sets the pending bit and starts the script, the second finds the bit set
// and goes on to close.
Boolean CloseDocumentWindow(WindowRecord* window, Boolean quitting) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file) return 0;
  const Boolean local = FileOpenedHere(file);
  if (FileHasCloseScript(file) && !(file->pendingWork & kPendingCloseWhenNoScript)) {
    // The idle pass closes the window once the script has ended.
    file->pendingWork |= kPendingCloseWhenNoScript;
    PerformCloseScript(file);
    // Remembers that the whole program was quitting, since this call returns before the window is
    // closed.
    if (quitting) QuitPending = 1;
    return 0;
  }
  if (local && !WaitForGuestsToClose(file)) {
    // With the bit cleared, a later attempt to close runs the close script again. The quit is
    // given up as well.
    file->pendingWork &= uint16_t(~kPendingCloseWhenNoScript);
    QuitPending = 0;
    return 0;
  }
  PushCursor(kWaitCursor);
  ScriptForgetFile(file);
  // Comes before the window and file state are released, because the session's length is worked
  // out from the window state.
  UpdateUsageStatsOnClose(file);
  Str255 title;
  GetFileSpecTitle(&file->spec, title);
  ParamText(title, nullptr, nullptr, nullptr);
  if (local && !file->readOnly) StoreClosingWindowState(file);
  ReleaseLayoutEditing(file);
  ReleaseWindowRecordState(file);
  ReleaseFileResources(file);
  DisposeFileWindow(file);
  const int16_t last = LastEngineError();
  if (last == kTooManyOpenFiles || last == kTooManyOpenPaths) ClearLastEngineError();
  PopCursor();
  return 1;
}

void CloseAllWindowsAndQuit() {
  // Each successful close removes the first child, so the loop moves on to the next window. A
  // window that stays open ends the attempt before the frame is touched.
  while (WindowRecord* window = FirstDocumentChild()) {
    if (!CloseDocumentWindow(window, 1)) return;
  }
  HaltScript();
  DestroyFrameWindow();
  QuitInProgress = 1;
}

void DisposeFileWindow(FileRecord* file) {
  WindowRecord* window = file ? file->window : nullptr;
  if (!window) return;
  if (const WindowFrameState* frame = FrameStateOf(file)) DetachBigCtl(frame->verticalBar);
  DisposeFileMenus(file);
  DisposeFileFontTable(file);
  FlushPendingUpdate(window);
  ML_RemoveWindowRecord(window);
  DestroyDocumentWindow(window);
  // The record is a slot of the window table, so it is marked free for reuse rather than
  // deallocated.
  window->kind = kWindowKindFree;
  if (OpenWindowCount > 0) --OpenWindowCount;
}
