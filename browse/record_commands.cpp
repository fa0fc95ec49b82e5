// New records and requests, deleting the current one, and the count of Omit Multiple.
#include "record_commands.h"

#include <cstring>

#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "file_record.h"
#include "found_set_services.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "record_storage.h"
#include "script_engine.h"
#include "script_step.h"
#include "stored_byte_order.h"

namespace {

constexpr int16_t kAskNewRequest = 3304;
constexpr int16_t kAskDeleteRecord = 3302;
constexpr int32_t kRequestsBeforeAsking = 10;
constexpr int32_t kCriteriaBeforeAsking = 5;
constexpr uint32_t kStepCarriesNumber = 0x02;

}  // namespace

Boolean NewRequestLooksLikeData(int32_t requestCount, int32_t criteria) {
  return requestCount == kRequestsBeforeAsking || criteria >= kCriteriaBeforeAsking;
}

Boolean ConfirmNewRequest(FileRecord* file) {
  if (file->mode != kFindMode || ScriptEngine.running || !file->confirmNewRequest) return 1;
  const int32_t criteria = file->requestCursor ? CountRequestCriteria(file->requestCursor) : 0;
  if (!NewRequestLooksLikeData(file->requestCount, criteria)) return 1;
  file->confirmNewRequest = 0;
  return ConfirmAction(kAskNewRequest);
}

void NewRecordCommand(FileRecord* file, Boolean confirmRequest, Boolean duplicate) {
  if (confirmRequest && !ConfirmNewRequest(file)) return;
  int32_t row = 1;
  int16_t object = -1, repetition = -1;
  // Find keeps the field being edited; Browse starts in the first field of the tab order.
  if (file->mode == kFindMode)
    TargetFieldForRecordMove(file, 0, 0, 1, &row, &object, &repetition);
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  RecordCursor* cursor = file->shownCursor;
  if (cursor == nullptr) return;
  ErrorNumber error = NewRecordOrRequest(cursor, duplicate, 0);
  if (error != 0) {
    ShowErrorAlert(error < 0 ? ErrorNumber(kOutOfMemory) : error);
    return;
  }
  RefreshFoundSetView(file, 0, 0);
  if (object < 0) NextEnterableField(file, 1, &row, &object, &repetition);
  error = GoToFieldInRecord(cursor, row, object, repetition < 1 ? int16_t(1) : repetition);
  if (!(EditOwner == file && EditKind == kEditKindField)) {
    // Nothing could be entered: the new record is stored at once.
    EndRecordEdit(cursor);
    ScrollToCurrentRecord(file);
  }
  ShowErrorAlert(error);
}

void DeleteRecordCommand(FileRecord* file, Boolean confirm, Boolean portalRowOnly) {
  RecordCursor* cursor = file->shownCursor;
  if (cursor == nullptr) return;
  const bool portalRow = EditOwner == file && Edit.portalRowCursor != nullptr &&
                         (EditActivity == kEditPortalRow || portalRowOnly);
  if (portalRowOnly && !portalRow) {
    ShowErrorAlert(3);
    return;
  }
  if (portalRow) {
    RecordCursor* related = Edit.portalRowCursor;
    if (confirm && !ConfirmAction(3303)) return;
    if (!LeaveRecordEdit(1, 1, 1, related)) return;
    ShowErrorAlert(DeleteRecordOrRequest(related));
    return;
  }
  if (confirm && file->mode != kFindMode && !ConfirmAction(kAskDeleteRecord)) return;
  if (!LeaveRecordEdit(1, 1, 0, cursor)) return;
  const ErrorNumber error = DeleteRecordOrRequest(cursor);
  if (error == 0) {
    RefreshFoundSetView(file, 1, 1);
    ScrollToCurrentRecord(file);
  }
  ShowErrorAlert(error);
}

int32_t RecordsFromCurrent(FileRecord* file) {
  const int32_t count = ContentRecordCount(file);
  const int32_t current = file->shownCursor ? GetCursorRecordNumber(file->shownCursor) : 0;
  if (current <= 0) return count;
  return count - current + 1;
}

int32_t OmitCountOfStep(const ScriptStep* step, int32_t limit) {
  if (limit < 0) limit = 0;
  int32_t count = 1;
  if (step != nullptr && (step->options & kStepCarriesNumber)) {
    const unsigned char* params = StepParams(step);
    if (params != nullptr && params[0] >= 4) {
      std::memcpy(&count, params + 1, 4);
      SwapLongInPlace(&count);
    }
  }
  if (count < 0) return 0;
  return count > limit ? limit : count;
}
