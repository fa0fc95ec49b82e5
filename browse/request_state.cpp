// Mode cursors and find requests.
#include "request_state.h"

#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "file_record.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "record_storage.h"

namespace {

// An open edit of the file's current request is committed.
void CommitRequestEdit(FileRecord* file) {
  RecordCursor* request = file->requestCursor;
  // An edit held by the global Edit state is left through LeaveRecordEdit; one that only the
  // cursor itself still has open is ended directly.
  if (request != nullptr && Edit.cursor == request) LeaveRecordEdit(1, 1, 1, nullptr);
  else if (request != nullptr && CursorIsEditing(request)) EndRecordEdit(request);
}

}  // namespace

void ReloadRequestsInFind(FileRecord* file) {
  LoadFindRequests(file, 1);
  ContentView* view = ContentViewOf(file);
  if (view->listTopCursor != nullptr) CloseRecordCursor(&view->listTopCursor);
  view->listTopCursor = nullptr;
}

void SelectCursorForMode(FileRecord* file) {
  if (file->mode == kFindMode) {
    file->shownCursor = file->requestCursor;
    file->confirmNewRequest = 1;
    ReloadRequestsInFind(file);
  } else {
    file->shownCursor = file->recordCursor;
  }
}

void LoadFindRequests(FileRecord* file, Boolean createIfNone) {
  RecordCursor* request = file->requestCursor;
  if (request == nullptr) return;
  // Done before the count and the move to request 1, so neither happens in the middle of an edit.
  CommitRequestEdit(file);
  file->requestCount = GetCursorRecordCount(request);
  if (file->requestCount <= 0 && createIfNone) {
    const ErrorNumber error = NewRecordOrRequest(request, 0, 1);
    if (error == 0) file->requestCount = GetCursorRecordCount(request);
    // Reached on success too, with error 0. A negative error is shown as kOutOfMemory, a positive
    // one as it is.
    ShowErrorAlert(error < 0 ? ErrorNumber(kOutOfMemory) : error);
    return;
  }
  if (file->requestCount > 0) GoToCursorRecord(request, 1);
}

void ClearFindRequests(FileRecord* file) {
  RecordCursor* request = file->requestCursor;
  if (request == nullptr) return;
  CommitRequestEdit(file);
  // Every request goes, the first each time, however many the list claims.
  for (int32_t left = GetCursorRecordCount(request); left > 0; --left) {
    // The count is read once as a limit, and the first failure ends the loop, so a request that
    // cannot be deleted does not keep it running.
    if (!GoToCursorRecord(request, 1) || DeleteRecordOrRequest(request) != 0) break;
  }
  file->requestCount = 0;
  // Counts again: after a full clear it makes one empty request, after an early stop it goes to
  // the first of those left.
  LoadFindRequests(file, 1);
}

void SetRequestOmit(FileRecord* file, Boolean toggle, Boolean omit) {
  // If the field editor does not close, the request's Omit state stays as it was.
  if (!DeactivateFieldEditor(file, 0)) return;
  if (file->requestCursor == nullptr) return;
  // This is the overload that takes a RecordCursor, not a call back into this function.
  SetRequestOmit(file->requestCursor, toggle, omit);
  DrawStatusButtons(file);
}
