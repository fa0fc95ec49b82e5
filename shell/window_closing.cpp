// Closing document windows: one at a time, after the file's close script, or all of them
// for quitting.
#include "cursor_stack.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "menu_setup.h"
#include "menu_state.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_window_record.h"
#include "tb_windows.h"

namespace {
constexpr int16_t kCloseItem = 3;  // File > Close
}

void CloseWindowCommand(FileRecord* file) {
  if (file && file->window && file->window->kind == kWindowKindDocument) CloseFileWindow(file);
  if (!QuitInProgress) AdjustMenus(nullptr, 0);
}

void CloseFileWindow(FileRecord* file) {
  if (!file || !IsCommandEnabled(file, kFileMenuId, kCloseItem)) return;
  if (!LeaveWindowMode(file)) {
    file->pendingWork &= uint16_t(~kPendingCloseNow);
    return;
  }
  if (!CloseDocumentWindow(file->window, 0)) EnterWindowMode(file);
}

Boolean CloseDocumentWindow(WindowRecord* window, Boolean quitting) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file) return 0;
  const Boolean local = FileIsLocal(file);
  if (FileHasCloseScript(file) && !(file->pendingWork & kPendingCloseWhenNoScript)) {
    // The idle pass closes the window once the script has ended.
    file->pendingWork |= kPendingCloseWhenNoScript;
    PerformCloseScript(file);
    if (quitting) QuitPending = 1;
    return 0;
  }
  if (local && !WaitForGuestsToClose(file)) {
    file->pendingWork &= uint16_t(~kPendingCloseWhenNoScript);
    QuitPending = 0;
    return 0;
  }
  PushCursor(kWaitCursor);
  ScriptForgetFile(file);
  UpdateUsageStatsOnClose(file);
  if (local && !file->readOnly) StoreClosingWindowState(file);
  ReleaseLayoutEditing(file);
  ReleaseWindowRecordState(file);
  ReleaseFileResources(file);
  DisposeFileWindow(file);
  PopCursor();
  return 1;
}

void CloseAllWindowsAndQuit() {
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
  DisposeFileMenus(file);
  FlushPendingUpdate(window);
  ML_RemoveWindowRecord(window);
  DestroyDocumentWindow(window);
  window->kind = kWindowKindFree;
  if (OpenWindowCount > 0) --OpenWindowCount;
}
