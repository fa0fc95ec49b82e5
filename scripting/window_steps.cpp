// Refresh Window, Go to Layout, Omit, Perform Find, Scroll Window and Set Zoom Level.
#include "window_steps.h"

#include "document_windows.h"
#include "file_record.h"
#include "related_lists.h"
#include "script_engine.h"
#include "step_dispatch.h"

ErrorNumber RefreshWindow(FileRecord* file, Boolean bringToFront) {
  if (file == nullptr) return kStepFailedSilently;
  if (bringToFront) ActivateScriptWindow(file, 1);
  // Portals are built again from fresh lists.
  FlushRelatedLists(file);
  UpdateDocumentWindow(file->window, 1);
  return kNoError;
}
