// CreateDocumentWindow: an opened file's window made ready, and placed in the MDI client.
#include <algorithm>
#include <cstring>

#include "access_privileges.h"
#include "cursor_stack.h"
#include "document_showing.h"
#include "document_windows.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "field_dependencies.h"
#include "file_record.h"
#include "file_settings.h"
#include "frame_queries.h"
#include "default_format.h"
#include "intl_formats.h"
#include "layout_switching.h"
#include "lock_requests.h"
#include "open_document.h"
#include "pending_services.h"
#include "opened_file_state.h"
#include "relationships.h"

namespace {
constexpr uint8_t kBusyCursor = 4;
constexpr ErrorNumber kDefinitionsDamaged = 2;
}  // namespace

void PlaceDocumentWindowIn(const Rect& client, WindowSettings* settings, uint8_t mode,
                           Boolean* maximise, Rect* bounds) {
  settings->viewOptions &= ~kViewMinimised;
  const Rect& r = settings->rect;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if ((mode == kOpenNormal || mode >= kOpenPrint) &&
      (client.right - client.left < width || client.bottom - client.top < height))
    settings->viewOptions |= kViewMaximised;
  *maximise = (settings->viewOptions & kViewMaximised) != 0;
  // The stored rectangle within the client; at 0, 0 when the two do not meet.
  const bool meet = r.left < client.right && r.right > client.left && r.top < client.bottom &&
                    r.bottom > client.top;
  bounds->left = meet ? std::max(r.left, client.left) : 0;
  bounds->top = meet ? std::max(r.top, client.top) : 0;
  bounds->right = int16_t(bounds->left + width);
  bounds->bottom = int16_t(bounds->top + height);
}

void PlaceDocumentWindow(FileRecord* file, WindowSettings* settings, uint8_t mode) {
  Rect client{};
  GetMdiClientRect(&client);
  Boolean maximise = 0;
  Rect bounds{};
  PlaceDocumentWindowIn(client, settings, mode, &maximise, &bounds);
  if (maximise)
    MaximizeDocumentWindow(file);
  else
    MoveDocumentWindow(file, bounds);
}

ErrorNumber CreateDocumentWindow(FileRecord* file, const uint8_t* prefs, WindowSettings* settings,
                                 uint8_t mode) {
  PushCursor(kBusyCursor);
  DocumentWindowState* state = WindowStateOf(file);
  ErrorNumber error = 0;
  // 1.
  file->sortState = settings->sortState;
  file->pendingWork |= kPendingNewWindow;
  if (state) {
    state->viewOptions = settings->viewOptions;
    file->viewOptions = settings->viewOptions;
    state->listOrdering = settings->listOrdering;
    state->sizeUnit = settings->sizeUnit;
    state->gridUnit = settings->gridUnit;
    state->gridSpacing = settings->gridSpacing;
    state->tSquare = settings->tSquare;
    state->alignFirst = settings->alignFirst;
    state->alignSecond = settings->alignSecond;
  }
  // 2. The file's own formats (a fresh file's fields take its language), then the window's
  // choice between them and the system's; only opens of modes 0 and 4 may ask the user.
  if (const int16_t formats = SetUpFileFormats(file, mode)) {
    PopCursor();
    return formats;  // 804: a read-only file without stored formats
  }
  EnterFileLockShared(file, 1);
  LoadDefaultFormat(file);
  ComputeContentRect(file);
  // 1: the user's password is gone (no message); 2014: a field's language is unsupported.
  if (const int16_t access = ApplyFieldAccess(file)) {
    LeaveFileLock(file);
    PopCursor();
    return access;
  }
  // 3.
  int32_t records = -1;
  int16_t layouts = 0;
  // A local file's opener is its first user: the stored count stays out while it is open, so
  // a file that is not closed properly is checked at its next opening.
  CountRecordsAndLayouts(file, FileIsLocal(file), &records, &layouts);
  file->recordCount = records;
  if (state) state->layoutCount = layouts;
  // 4., 5.
  InstallScriptMenu(file);
  ReadImportExportSettings(file);
  // 6.
  if (FileIsLocal(file) && !EnsureUserStoreRoot(file)) file->userStateStore = kNoFileNumber;
  // 7., 8.
  RebuildScriptIndex(file->readOnly, 0, file->mainFile);
  if (!FileIsGuest(file) && !DefinitionsPassCheck(file)) {
    error = kDefinitionsDamaged;
  } else if (!EnsureDefinitionClasses(file)) {
    error = MapEngineError(LastEngineError() ? LastEngineError() : 2);
  }
  if (error != 0) {
    LeaveFileLock(file);
    PopCursor();
    return error;
  }
  LoadRelationships(file);
  // A definition change cut short by a crash is finished before the file is used; only this
  // machine's writable file can be mended (a host finishes its own).
  if (FileIsLocal(file) && !file->readOnly) RecoverStructureChange(file);
  // 9.
  LoadFileSpellingSettings(file);
  LoadDocumentPageSetup(file);
  LoadSummaryState(file);
  // 10.
  if (FileIsLocal(file) && !file->readOnly && (records == 0 || !DependencyTableComplete(file)))
    RebuildDependencies(file);
  // 11.
  OpenFileLayouts(nullptr, file);
  ResetWindowRecordState(file);
  UpdateFileStatistics(file, records != -1, 1);
  LeaveFileLock(file);
  // 12.
  if (FileIsLocal(file) && !file->readOnly) StoreOpeningDate(file);
  // 13.
  PlaceDocumentWindow(file, settings, mode);
  SetUpStatusArea(file);
  ZtOleNewDoc(file);
  InstallWindowDropTarget(file);
  PopCursor();
  (void)prefs;
  return 0;
}
