// All records or the found set in a window, and finding.
#include "found_set_view.h"

#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "engine_record_layer.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "related_lists.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "record_moves.h"
#include "script_engine.h"
#include "script_setups.h"
#include "script_step.h"
#include "summaries.h"

namespace {

constexpr int16_t kNoRecordsMatch = 3;
constexpr int16_t kNoValidCriteria = 4;
constexpr ErrorNumber kNoCriteria = 400;
constexpr int16_t kModeMenu = 4;
constexpr int16_t kBrowseItem = 1;

void ForgetListTop(FileRecord* file) {
  ContentView* view = ContentViewOf(file);
  if (view->listTopCursor != nullptr) CloseRecordCursor(&view->listTopCursor);
  view->listTopCursor = nullptr;
}

void ShowChangedList(FileRecord* file) {
  if (file->mode == kBrowseMode) InvalidateRecordView(file, 1, 0);
  else if (file->mode == kPreviewMode) ResetPreviewPages(file);
}

// Commits the pending edit, resumes a paused script and runs the Mode menu's Browse.
void GoToBrowse(FileRecord* file) {
  LeaveRecordEdit(1, 1, 0, nullptr);
  ResumeScript();
  DoMenuCommand(file, kModeMenu, kBrowseItem);
}

// The cursor on the record with id, else on record 1. A cursor placed by id does not know
// its number until asked, and the status area's book reads the number it keeps: asked here.
void PlaceCursorOn(RecordCursor* cursor, const unsigned char* id) {
  if (id[0] == 0 || !SetCursorRecord(cursor, id)) GoToCursorRecord(cursor, 1);
  GetCursorRecordNumber(cursor);
}

// The entries of the cursor's list, walked.
int32_t CountListedRecords(RecordCursor* cursor) {
  FileNumber list = kNoFileNumber;
  if (!OpenCursorListPtr(cursor, &list)) return 0;
  int32_t n = 0;
  unsigned char key[256];
  while (DbNextKey(list, key)) ++n;
  FreeFileNumber(list);
  return n;
}

}  // namespace

void ShowAllRecords(FileRecord* file) {
  file->foundCount = 0;
  file->hasFoundSet = 0;
  InvalidateSummaries(file);
  ForgetListTop(file);
  Unsort(file, nullptr);
  AdjustCursorPositions(file, FoundSetKey, 0, 0, false, true);
  if (RecordCursor* cursor = file->recordCursor) {
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(cursor, id);
    SetCursorListKey(cursor, AllRecordsKey);
    PlaceCursorOn(cursor, id);
  }
  DbDelete(file->settingsWriteStore, FoundSetKey);
  ShowChangedList(file);
}

void ShowListedRecords(FileRecord* file, Boolean count) {
  file->hasFoundSet = 1;
  if (RecordCursor* cursor = file->recordCursor) {
    SetCursorListKey(cursor, FoundSetKey);
    AdjustCursorPositions(file, FoundSetKey, 0, 0, false, true);
    // The record layer keeps the found set's count and never walks the list for it, so the
    // list a find or an import left is counted here whether the caller asked or not: a count
    // of 0 would make the cursor take the found set for empty.
    (void)count;
    file->foundCount = CountListedRecords(cursor);
    if (!GoToCursorRecord(cursor, 1)) SetCursorRecord(cursor, nullptr);
  }
  InvalidateSummaries(file);
  ForgetListTop(file);
  Unsort(file, nullptr);
  ShowChangedList(file);
}

void PerformFind(FileRecord* file) {
  if (!LeaveRecordEdit(0, 1, 1, nullptr)) return;
  unsigned char remembered[kMaxRecordIdLength + 1] = {0};
  if (file->recordCursor != nullptr) GetCursorRecordId(file->recordCursor, remembered);
  if (file->recordCount <= 0) {
    GoToBrowse(file);
    return;
  }
  if (file->mode != kFindMode) SetWindowMode(file, kFindMode);
  ShowAllRecords(file);
  if (ScriptEngine.running && (ScriptEngine.currentStep.options & kStepRestoreSetup))
    RestoreScriptFindRequests(file);
  const ErrorNumber error = RunFindIntoList(file, file->settingsWriteStore, FindRequestItemsKey, FoundSetKey);
  int16_t message = 0;
  if (error == 0) {
    ShowListedRecords(file, 1);
    if (file->foundCount == 0) message = kNoRecordsMatch;
  } else if (error == kNoCriteria) {
    message = kNoValidCriteria;
  } else if (error == kCancelled) {
    if (ScriptEngine.running) {
      HaltScript();
      SetScriptLastError(kCancelled);
      GoToBrowse(file);
    }
    return;
  } else {
    ShowErrorAlert(error);
    return;
  }
  if (message != 0) {
    Boolean stopped = 1, modify = 0;
    AskFindFailure(file, message, &stopped, &modify);
    if (modify) {
      ShowAllRecords(file);
      if (file->recordCursor != nullptr) PlaceCursorOn(file->recordCursor, remembered);
    }
    if (!stopped) {
      GoToNextField(file, 0, 1);
      return;
    }
  }
  GoToBrowse(file);
}

void FindAllCommand(FileRecord* file) {
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  ShowAllRecords(file);
  FlushRelatedLists(file);
  ScrollToCurrentRecord(file);
}

void FindOmittedCommand(FileRecord* file) {
  if (!LeaveRecordEdit(1, 1, 0, nullptr)) return;
  if (file->hasFoundSet) {
    ShowOmittedList(file, file, AllRecordsKey, FoundSetKey);
    file->foundCount = file->recordCount - file->foundCount;
  } else {
    // The omitted set of all records is empty.
    ShowAllRecords(file);
    file->foundCount = 0;
  }
  FlushRelatedLists(file);
  ShowListedRecords(file, 0);
  ScrollToCurrentRecord(file);
}
