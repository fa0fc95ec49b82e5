// Painting a document window, or postponing it into the pending-update list while a
// script runs, while drawing is suspended or while another paint is in progress.
#include "cursor_stack.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "pending_services.h"
#include "pending_updates.h"
#include "port_stack.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_window_record.h"
#include "window_content.h"

void UpdateDocumentWindow(WindowRecord* window, Boolean force) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file) {  // nothing to draw, but an update left standing would be asked for again and again
    BeginUpdate(window);
    EndUpdate(window);
    return;
  }
  if (file->pendingWork & kPendingRedrawCurrentRecord) DrawRecordInView(file, 4, 3);
  // A script that froze its window and ended without a refresh would leave it frozen for
  // good: outside a running script (a pause included) it paints again.
  if (!ScriptEngine.running) file->windowFrozen = 0;
  // Nothing may stay unpainted under a dialog the script brought up, unless the script
  // froze the window.
  if (ScriptEngine.running && !force && !file->windowFrozen && (CurrentDialog || AlertDepth > 0))
    force = 1;
  const DocumentWindowState* state = WindowStateOf(file);
  if ((ScriptEngine.running && !force) || (state && state->drawingSuspended > 0) ||
      PaintDepth > 0) {
    DeferWindowUpdate(window);
    return;
  }
  if (!WindowHasVisibleArea(window)) {
    FlushPendingUpdate(window);
    BeginUpdate(window);
    EndUpdate(window);
    return;
  }
  ++PaintDepth;
  PushCursor(kWaitCursor);
  PushPort();
  FocusFileWindow(file, 1);
  FlushPendingUpdate(window);
  if ((file->mode == kBrowseMode || file->mode == kFindMode) && window->eraseSuppressed == 0)
    EraseWindowUpdate(window);
  BeginUpdate(window);
  DrawWindowFrameParts(file);
  DrawWindowContent(file);
  EndUpdate(window);
  PopPort();
  PopCursor();
  window->eraseSuppressed = 0;
  --PaintDepth;
}
