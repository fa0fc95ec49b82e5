// New records and requests, deleting the current one, and the count of Omit Multiple.
#include "record_commands.h"

#include <cstring>

#include "content_view.h"
#include "dialogs.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "found_sets.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_deletion.h"
#include "record_storage.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "script_engine.h"
#include "script_step.h"
#include "stored_byte_order.h"

namespace {

constexpr int16_t kAskNewRequest = 3304;
constexpr int16_t kAskDeleteRecord = 3302;
constexpr int32_t kRequestsBeforeAsking = 10;
constexpr int32_t kCriteriaBeforeAsking = 5;
constexpr uint32_t kStepCarriesNumber = 0x02;
constexpr int16_t kOmitMultipleDialog = 515;
constexpr int16_t kOmitCountItem = 3;
constexpr int16_t kOmitButton = 1;
constexpr int16_t kCancelButton = 2;
constexpr ErrorNumber kTooManyToOmit = 405;
constexpr ErrorNumber kRecordInUse = 301;
constexpr int16_t kRecordsInUseReport = 1562;
constexpr int16_t kAskDeleteFoundSet = 3300;
constexpr int16_t kAskDeleteAll = 3301;
const unsigned char kNoText[] = {0};

}  // namespace

// The request count is compared for equality, so with few criteria the question is due at exactly
// 10 requests and not at 11; criteria count from 5 upwards.
Boolean NewRequestLooksLikeData(int32_t requestCount, int32_t criteria) {
  return requestCount == kRequestsBeforeAsking || criteria >= kCriteriaBeforeAsking;
}

Boolean ConfirmNewRequest(FileRecord* file) {
  if (file->mode != kFindMode || ScriptEngine.running || !file->confirmNewRequest) return 1;
  const int32_t criteria = file->requestCursor ? CountRequestCriteria(file->requestCursor) : 0;
  if (!NewRequestLooksLikeData(file->requestCount, criteria)) return 1;
  // Cleared before the question is put, so a refusal uses it up as well and the next new request
  // goes through unasked.
  file->confirmNewRequest = 0;
  return ConfirmAction(kAskNewRequest);
}

namespace {

constexpr int16_t kMayCreateRelated = 0x0002;

// Duplicate Record on a selected portal row duplicates the related record, not the master.
void DuplicatePortalRow(FileRecord* file) {
  RecordCursor* related = Edit.portalRowCursor;
  // A relationship that does not allow creating related records ends the command silently, with no
  // alert and no master record duplicated.
  if (!(GetCursorRelationshipOptions(related) & kMayCreateRelated)) return;
  ErrorNumber error = NewRecordOrRequest(related, 1, 1);
  if (error == 0) {
    // The new record's number among the related records serves as its portal row. When the portal
    // has no enterable field, or entering it fails, the row itself is selected; record number 0
    // there means the shown record is not changed.
    const int32_t row = GetCursorRecordNumber(related);
    int16_t portal = Edit.portal.objectIndex, object = -1, repetition = 1;
    FirstFieldInPortal(file, &portal, &object, &repetition);
    if (object < 0 || file->shownCursor == nullptr ||
        GoToFieldInRecord(file->shownCursor, row, object, repetition) != 0)
      GoToPortalRow(file, 0, row, portal, 1);
  }
  ShowErrorAlert(error < 0 ? ErrorNumber(kOutOfMemory) : error);
}

}  // namespace

void NewRecordCommand(FileRecord* file, Boolean confirmRequest, Boolean duplicate) {
  if (duplicate && EditOwner == file && EditActivity == kEditPortalRow && Edit.portalRowCursor != nullptr) {
    DuplicatePortalRow(file);
    return;
  }
  if (confirmRequest && !ConfirmNewRequest(file)) return;
  int32_t row = 1;
  int16_t object = -1, repetition = -1;
  // Find keeps the field being edited; Browse starts in the first field of the tab order.
  if (file->mode == kFindMode)
    TargetFieldForRecordMove(file, 0, 0, 1, &row, &object, &repetition);
  // The target field is read above this call because leaving the record clears the edit state it
  // is read from. A failed commit stops here, before a record is made.
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  RecordCursor* cursor = file->shownCursor;
  if (cursor == nullptr) return;
  ErrorNumber error = NewRecordOrRequest(cursor, duplicate, 0);
  if (error != 0) {
    ShowErrorAlert(error < 0 ? ErrorNumber(kOutOfMemory) : error);
    return;
  }
  RefreshFoundSetView(file, 0, 0);
  // Reached in Browse, and in Find when no field was being edited: the walk then starts from no
  // field and gives the first enterable one. If there is none, object stays -1 and
  // GoToFieldInRecord only moves to the record.
  if (object < 0) NextEnterableField(file, 1, &row, &object, &repetition);
  error = GoToFieldInRecord(cursor, row, object, repetition < 1 ? int16_t(1) : repetition);
  if (!(EditOwner == file && EditKind == kEditKindField)) {
    // Nothing could be entered: the new record is stored at once.
    EndRecordEdit(cursor);
    ScrollToCurrentRecord(file);
  }
  ShowErrorAlert(error);
}

namespace {

constexpr int16_t kAskDeleteRelated = 3303;
constexpr int16_t kRelatedOrMasterDialog = 1601;
constexpr int16_t kRelatedItem = 1, kMasterItem = 3;
constexpr ErrorNumber kNoRelatedRecord = 3;
constexpr ErrorNumber kAccessDenied = 200;

bool MayDeleteRecordsOf(const FileRecord* file) {
  return file != nullptr && (file->privilegeFlags & kMayDeleteRecords) && !file->readOnly;
}

// Whether a related record of a portal row is meant, and which; 1 when the user cancelled.
ErrorNumber PortalRowToDelete(FileRecord* file, Boolean* confirm, Boolean portalRowOnly,
                              bool* isPortal, RecordCursor** related) {
  *isPortal = false;
  *related = nullptr;
  // With no portal row open, related stays nil: the caller goes on to the master record or, with
  // portalRowOnly, reports kNoRelatedRecord. On later returns related may be open whatever the
  // result, and the caller has to close it.
  if (EditOwner != file || Edit.portalRowCursor == nullptr) return 0;
  // A cursor of our own: leaving the edit closes the session's.
  if (!CloneRecordCursor(Edit.portalRowCursor, related)) return kOutOfMemory;
  if (EditActivity == kEditPortalRow) {
    // A selected row is a related record too, under the related file's own right.
    if (!MayDeleteRecordsOf(GetCursorFile(*related))) return kAccessDenied;
    *isPortal = true;
    return 0;
  }
  if (file->mode != kBrowseMode || EditActivity == kEditNone) return 0;
  // Without the right to delete in the related file a field edit in a portal falls back to the
  // master record, while the selected row above is refused outright. With portalRowOnly the caller
  // turns this fallback into kAccessDenied.
  if (!MayDeleteRecordsOf(GetCursorFile(*related))) return 0;
  *isPortal = true;
  // The three-way question replaces the plain one: once the user has chosen related or master,
  // confirm is cleared so that the caller does not ask again.
  if (*confirm && !portalRowOnly) {
    const int16_t item = RunAlertDialog(kRelatedOrMasterDialog, kCautionAlert);
    if (item != kRelatedItem && item != kMasterItem) return kCancelled;
    *isPortal = item == kRelatedItem;
    *confirm = 0;
  }
  return 0;
}

}  // namespace

// First settles whether a related or the master record is meant, then checks rights, asks, leaves
// the edit and deletes, in that order, so a refusal or a cancel leaves the edit as it was. Each
// way out closes the related cursor.
void DeleteRecordCommand(FileRecord* file, Boolean confirm, Boolean portalRowOnly) {
  RecordCursor* cursor = file->shownCursor;
  if (cursor == nullptr) return;
  bool isPortal = false;
  RecordCursor* related = nullptr;
  ErrorNumber error = PortalRowToDelete(file, &confirm, portalRowOnly, &isPortal, &related);
  if (error == 0 && (isPortal || portalRowOnly)) {
    // The record to be deleted is passed to LeaveRecordEdit as the one being replaced, so invalid
    // contents in it are reverted instead of keeping the user in the record.
    if (related == nullptr || !isPortal)
      error = related == nullptr ? kNoRelatedRecord : kAccessDenied;
    else if (confirm && !ConfirmAction(kAskDeleteRelated))
      error = kCancelled;
    else if (!LeaveRecordEdit(1, 1, 1, related))
      error = kCancelled;
    else
      error = DeleteRecordOrRequest(related);
    if (related != nullptr) CloseRecordCursor(&related);
    ShowErrorAlert(error);
    return;
  }
  if (related != nullptr) CloseRecordCursor(&related);
  if (error != 0) {
    ShowErrorAlert(error);
    return;
  }
  // A record the user may not delete is refused before anything is committed.
  if (file->mode != kFindMode && !MayDeleteRecordsOf(file)) {
    ShowErrorAlert(kAccessDenied);
    return;
  }
  if (confirm && file->mode != kFindMode && !ConfirmAction(kAskDeleteRecord)) return;
  if (!LeaveRecordEdit(1, 1, 0, cursor)) return;
  error = DeleteRecordOrRequest(cursor);
  if (error == 0) {
    RefreshFoundSetView(file, 1, 1);
    ScrollToCurrentRecord(file);
  }
  ShowErrorAlert(error);
}

int32_t RecordsFromCurrent(FileRecord* file) {
  RecordCursor* cursor = file->recordCursor;
  if (cursor == nullptr) return 0;
  const int32_t count = GetCursorRecordCount(cursor);
  const int32_t current = GetCursorRecordNumber(cursor);
  // No current record counts the whole list. Otherwise the current record is included: record 18
  // of 20 gives 3.
  if (current <= 0) return count;
  return count - current + 1;
}

int32_t OmitCountOfStep(const ScriptStep* step, int32_t limit) {
  if (limit < 0) limit = 0;
  int32_t count = 1;
  if (step != nullptr && (step->options & kStepCarriesNumber)) {
    const unsigned char* params = StepParams(step);
    // The first parameter byte is a length; with fewer than 4 bytes the count stays 1. The number
    // is copied out bytewise, as it need not be aligned, and then swapped.
    if (params != nullptr && params[0] >= 4) {
      std::memcpy(&count, params + 1, 4);
      SwapLongInPlace(&count);
    }
  }
  // With a limit of 3 a stored 50 becomes 3 and a stored -2 becomes 0; with a limit of 0 even the
  // default of 1 becomes 0.
  if (count < 0) return 0;
  return count > limit ? limit : count;
}

OmitAnswer OmitDialogAnswer(int32_t typed, int32_t limit) {
  if (typed <= 0) return OmitAnswer::Close;
  return typed > limit ? OmitAnswer::Offer : OmitAnswer::Omit;
}

Boolean OmitMultipleDialog(FileRecord* file, int32_t* count) {
  const int32_t limit = RecordsFromCurrent(file);
  const ScriptStep* step = ScriptEngine.running ? &ScriptEngine.currentStep : nullptr;
  // The step's count is file data: held to what the found set has from here on.
  *count = OmitCountOfStep(step, limit > 0 ? limit : 0);
  // The count may be 0 here although the result is true, so OmitCommand tests it again before
  // omitting.
  if (step != nullptr && (step->options & kStepNoDialog)) return 1;
  if (step == nullptr || !(step->options & kStepCarriesNumber)) *count = 1;
  DialogPtr dialog = GetNewDialog(kOmitMultipleDialog, 0);
  if (dialog == nullptr) return 0;
  // The item accepts numbers far above limit on purpose of the check below: a larger count has to
  // reach OmitDialogAnswer, which answers Offer, instead of being stopped by the field's own
  // range.
  SetEditItemLongRange(kOmitCountItem, *count, 0, 2147483647);
  ShowDialog(dialog);
  Boolean result = 0;
  for (;;) {
    int16_t item = 0;
    ModalDialog(dialog, &item);
    if (item == kCancelButton) {
      ShowErrorAlert(kCancelled);
      break;
    }
    if (item != kOmitButton) continue;
    const int32_t typed = GetItemLong(kOmitCountItem);
    const OmitAnswer answer = OmitDialogAnswer(typed, limit);
    if (answer == OmitAnswer::Close) break;
    if (answer == OmitAnswer::Omit) {
      *count = typed;
      result = 1;
      break;
    }
    // Asked for 50 with 3 left, the alert names 3, the field is set to 3 and the dialog stays open
    // for another press of the button.
    Str255 largest;
    ErrorNumberText(limit, largest);
    ParamText(largest, kNoText, kNoText, kNoText);
    ShowErrorAlert(kTooManyToOmit);
    if (!ErrorCaptureOn) {
      SetEditItemLongRange(kOmitCountItem, limit, 0, 2147483647);
      FocusDItem(kOmitCountItem);
    }
  }
  DisposeDialog(&dialog);
  return result;
}

void OmitCommand(FileRecord* file, Boolean withDialog) {
  // The edit is left before the dialog opens, so the dialog's limit is worked out from the list as
  // it stands after the commit.
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  RecordCursor* cursor = file->recordCursor;
  if (cursor == nullptr) return;
  int32_t count = 1;
  if (withDialog && !OmitMultipleDialog(file, &count)) return;
  if (count <= 0) return;
  OmitRecords(cursor, count);
  RefreshFoundSetView(file, 1, 1);
  ScrollToCurrentRecord(file);
}

void DeleteFoundRecordsCommand(FileRecord* file, Boolean confirm) {
  const bool subset = file->hasFoundSet != 0;
  // This count only fills in the question; the deletion takes its records from the list key, read
  // after the edit has been left.
  const int32_t count = subset ? file->foundCount : file->recordCount;
  if (confirm) {
    Str255 number;
    ErrorNumberText(count, number);
    ParamText(number, kNoText, kNoText, kNoText);
    if (!ConfirmAction(subset ? kAskDeleteFoundSet : kAskDeleteAll)) return;
  }
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  int32_t inUse = 0;
  const ErrorNumber error = DeleteRecordsOfList(file, subset ? FoundSetKey : AllRecordsKey, &inUse);
  // The record the cursor stood on may be gone, so it is moved to record 1, or set to no record
  // when the list is empty or the move fails. This happens before the view is refreshed, which
  // would otherwise work with the old position.
  if (file->recordCursor != nullptr) {
    if (ContentRecordCount(file) <= 0 || !GoToCursorRecord(file->recordCursor, 1))
      SetCursorRecord(file->recordCursor, nullptr);
  }
  RefreshFoundSetView(file, 1, 1);
  ScrollToCurrentRecord(file);
  // An error takes precedence, and the number of records in use is then not reported. That number
  // is set before the alert that is to show it.
  if (error != 0) {
    ShowErrorAlert(error);
  } else if (inUse > 0) {
    SetPendingNumberedAlert(inUse, kRecordsInUseReport);
    ShowErrorAlert(kRecordInUse);
  }
}

void RevertRecordCommand(FileRecord* file, Boolean confirm) {
  constexpr int16_t kAskRevert = 3309;
  constexpr int16_t kNounList = 0, kRecordNoun = 14, kRequestNoun = 15;
  if (confirm) {
    SetAlertTextFromList(kNounList, file->mode == kFindMode ? kRequestNoun : kRecordNoun);
    if (!ConfirmAction(kAskRevert)) return;
  }
  if (EditOwner == file && EditKind == kEditKindField && Edit.cursor != nullptr) {
    // True for a field inside a portal row, not for a selected row. Its text is committed on
    // leaving, while a field of the master record is left without a text commit.
    const bool portalField = Edit.portalRowCursor != nullptr && EditActivity != kEditPortalRow &&
                             EditActivity != kEditNone;
    // Taken before the edit is left. The record itself is not committed (first argument 0), so it
    // can still be put back, and GoToNextField then enters a field again without advancing.
    RecordCursor* edited = Edit.cursor;
    if (!LeaveRecordEdit(0, portalField, 0, nullptr)) return;
    RevertRecord(edited);
    GoToNextField(file, 0, 1);
    return;
  }
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  if (file->shownCursor != nullptr) RevertRecord(file->shownCursor);
}
