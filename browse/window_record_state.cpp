// Setting up and releasing a window's record state.
#include "window_record_state.h"

#include "content_view.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "file_settings.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pending_services.h"
#include "preview_state.h"
#include "record_changes.h"
#include "record_cursors.h"
#include "request_state.h"
#include "summaries.h"

namespace {

// The view-state bit that a restored sort leaves set.
constexpr uint8_t kSortedViewFlag = 0x80;

// The entries directly below key in store; -1 when the level is missing.
int32_t CountLevel(FileNumber store, const unsigned char* key) {
  TemporaryNumber level;
  // A missing level and an empty one are told apart, as ResetWindowRecordState rebuilds the first
  // but accepts the second with a count of 0.
  if (!DbFindPtr(store, key, level.n)) return -1;
  int32_t count = 0;
  unsigned char entry[256];
  DbRewind(level.n);
  while (DbNextKey(level.n, entry)) ++count;
  return count;
}

// The requests stored for the window; a fresh file record knows none of them.
int32_t CountRequests(FileRecord* file) {
  TemporaryNumber level;
  // Unlike CountLevel, a missing level simply counts as no requests.
  if (!FindPathLevel(file->settingsWriteStore, FindRequestItemsKey, level.n)) return 0;
  int32_t count = 0;
  unsigned char entry[256];
  DbRewind(level.n);
  while (DbNextKey(level.n, entry)) ++count;
  return count;
}

// The all-records list made anew from the ids of the record-id level; the record count.
int32_t RebuildAllRecords(FileRecord* file) {
  TemporaryNumber records, all;
  // The list is written before the record ids are looked for, so a file without that level still
  // gets an all-records list, an empty one, and a count of 0.
  DbPutPtr(file->userStateStore, AllRecordsKey, all.n);
  int32_t count = 0;
  if (!DbFindPtr(file->mainFile, ClassItemsKey, records.n)) return 0;
  unsigned char id[256];
  DbRewind(records.n);
  while (DbNextKey(records.n, id)) {
    DbPutKey(all.n, id);
    ++count;
  }
  return count;
}

// Leaves the pointer null, so it can be called again on the same cursor or on one never opened.
void CloseIfOpen(RecordCursor** cursor) {
  if (*cursor != nullptr) CloseRecordCursor(cursor);
  *cursor = nullptr;
}

}  // namespace

// Settles the stored lists first, then the sort state, and opens the cursors last, because they
// walk those lists. The one failing return comes after the mode and found-set fields have already
// been reset.
Boolean ResetWindowRecordState(FileRecord* file, Boolean restore) {
  file->mode = kBrowseMode;
  file->foundCount = 0;
  file->hasFoundSet = 0;
  if (FileIsLocal(file)) {
    const int32_t listed = CountLevel(file->userStateStore, AllRecordsKey);
    // Only a missing list is rebuilt, and rebuilding writes to the store, which a read-only file
    // rules out.
    if (listed < 0) {
      if (file->readOnly) return 0;
      file->recordCount = RebuildAllRecords(file);
    } else if (!restore) {
      file->recordCount = listed;
      if (!file->readOnly) StoreRecordCount(file->mainFile, listed);
    } else {
      file->recordCount = listed;
    }
    // Without restore the count is set to -1, which sends the code to the branch that deletes the
    // stored found set. A stored set with no entries counts 0 and is still taken up as a found
    // set.
    const int32_t found = restore ? CountLevel(file->mainFile, FoundSetKey) : -1;
    if (found >= 0) {
      if (file->readOnly) DbCopySubtree(file->mainFile, file->settingsWriteStore, FoundSetKey);
      file->foundCount = found;
      file->hasFoundSet = 1;
    } else {
      DbDelete(file->settingsWriteStore, FoundSetKey);
    }
  }
  // A guest walks a copy of the host's list in its own store.
  const FileNumber allRecords = FileIsGuest(file) ? file->mainFile : file->userStateStore;
  DbCopySubtree(allRecords, file->settingsWriteStore, AllRecordsKey);
  ContentView* view = ContentViewOf(file);
  // Clearing the bit leaves the other view flags alone: 0x85 becomes 0x05.
  if (FileIsGuest(file) || !restore) {
    file->sortState = kUnsorted;
    view->viewFlags &= uint8_t(~kSortedViewFlag);
  }
  // An unsorted window must not keep an old order tree. A read-only file that is sorted gets its
  // order copied into the store for settings writes.
  if (file->sortState == kUnsorted) {
    DbDelete(file->settingsWriteStore, OrderTreeKey);
  } else if (file->readOnly) {
    DbCopySubtree(file->settingsStore, file->settingsWriteStore, SortOrderKey);
    DbCopySubtree(file->settingsStore, file->settingsWriteStore, OrderTreeKey);
  }
  CloseIfOpen(&view->listTopCursor);
  view->topRecord = 1;
  DisposeRowIds(file);
  view->verticalOffset = 0;
  file->lastRecordId[0] = 0;
  SetUpFileRecordLayer(file, 1);
  CloseIfOpen(&file->requestCursor);
  CloseIfOpen(&file->recordCursor);
  file->requestCount = CountRequests(file);
  OpenFileCursor(file, nullptr, FindRequestItemsKey, 1, &file->requestCursor);
  const unsigned char* list = file->hasFoundSet ? FoundSetKey : AllRecordsKey;
  if (OpenFileCursor(file, nullptr, list, 0, &file->recordCursor)) {
    // Going to record 1 fails on an empty list; the cursor is then set to no record.
    if (!GoToCursorRecord(file->recordCursor, 1)) SetCursorRecord(file->recordCursor, nullptr);
  }
  SelectCursorForMode(file);
  LoadFindRequests(file, 1);
  return 1;
}

void ResetWindowRecordState(FileRecord* file) { ResetWindowRecordState(file, 1); }

void ReleaseWindowRecordState(FileRecord* file) {
  ForgetPreviewState(file);
  // Cleared before the cursors are closed, so that it can't go on pointing at one of them.
  file->shownCursor = nullptr;
  CloseIfOpen(&file->recordCursor);
  CloseIfOpen(&file->requestCursor);
  ContentView* view = ContentViewOf(file);
  CloseIfOpen(&view->listTopCursor);
  // A guest's or a read-only file's stored order and found set are left untouched on closing.
  if (FileIsLocal(file) && !file->readOnly) {
    if (view->redrawFlags & kRedrawGlobalDependents) InvalidateSummaries(file);
    // A sorted order and a subset are kept for the next opening.
    if (file->sortState == kUnsorted) DbDelete(file->settingsWriteStore, OrderTreeKey);
    if (!file->hasFoundSet) DbDelete(file->settingsWriteStore, FoundSetKey);
  }
  DisposeRowIds(file);
  // The counterpart of the call with 1 in ResetWindowRecordState.
  SetUpFileRecordLayer(file, 0);
}
