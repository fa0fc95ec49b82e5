// Applying another user's added, changed or deleted record to this user's counts, lists,
// cached copies, sort order and windows; and the host's side of removing a record.
#include <cstring>

#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "found_sets.h"
#include "open_files.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "order_tree.h"
#include "record_changes.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"

namespace {

// A cached copy lives apart from the record only when the file keeps a user store; in a
// single store the "copy" is the record itself and must stay.
void DeleteCachedCopy(FileRecord* file, const unsigned char* recordId) {
  if (!FileHasUserStore(file)) return;
  TemporaryNumber records;
  if (DbFindPtr(file->userStateStore, ClassItemsKey, records.n)) DbDelete(records.n, recordId);
}

// The all-records list is the user's own only with a user store; otherwise the host keeps it.
FileNumber OwnAllRecordsStore(FileRecord* file) {
  return FileHasUserStore(file) ? file->userStateStore : kNoFileNumber;
}

bool InFoundSet(FileRecord* file, const unsigned char* recordId) {
  TemporaryNumber found;
  return DbFindPtr(ListStoreFor(file, FoundSetKey), FoundSetKey, found.n) && DbExists(found.n, recordId);
}

}  // namespace

void ApplyRecordAdded(const unsigned char* recordId, FileRecord* file) {
  file->recordCount++;
  FileNumber own = OwnAllRecordsStore(file);
  if (own != kNoFileNumber) {
    TemporaryNumber all;
    DbGetOrPutPtr(own, AllRecordsKey, all.n);
    DbPutKey(all.n, recordId);
  }
  if (!file->hasFoundSet) {
    if (file->sortState == kSorted) {
      file->sortState = kSemiSorted;
      uint8_t slot = kNoOrderTreeSlot;
      OrderTreeOpenCursor(&slot);
      unsigned char key[256];
      if (slot != kNoOrderTreeSlot) {
        int32_t count = 0;
        if (OrderTreeLast(file->settingsWriteStore, slot, key)) OrderTreeAppend(slot, recordId, &count);
        OrderTreeCloseCursor(slot);
      }
    }
    file->recordChangeFlags |= kRecordsChanged;
  }
  InvalidateRecordView(file, true, false);
  if (file->recordCount == 1 && file->recordCursor != nullptr) RefreshRecordView(file->recordCursor, true);
}

void ApplyRecordChanged(const unsigned char* recordId, FileRecord* file) {
  for (RecordCursor* c = file->cursorList; c != nullptr; c = c->nextInFile)
    if (c->editNesting > 0 && !c->isRequests && SameKey(c->recordId, recordId)) return;
  DeleteCachedCopy(file, recordId);
  if (!file->hasFoundSet || InFoundSet(file, recordId)) file->recordChangeFlags |= kRecordsChanged;
  ReleaseFilePtrCache(file, recordId);
  InvalidateRecordView(file, false, false);
  RefreshRelatingViews(file, recordId);
}

void ApplyRecordDeleted(const unsigned char* recordId, FileRecord* file) {
  if (file->recordCount > 0) file->recordCount--;
  DeleteCachedCopy(file, recordId);
  FileNumber own = OwnAllRecordsStore(file);
  if (own != kNoFileNumber) {
    TemporaryNumber all;
    if (DbFindPtr(own, AllRecordsKey, all.n)) DbDelete(all.n, recordId);
  }
  if (file->hasFoundSet && InFoundSet(file, recordId)) {
    TemporaryNumber found;
    DbFindPtr(ListStoreFor(file, FoundSetKey), FoundSetKey, found.n);
    DbDelete(found.n, recordId);
    if (file->foundCount > 0) file->foundCount--;
    file->recordChangeFlags |= kRecordsChanged;
    AdjustCursorPositions(file, nullptr, 0, 0, false, false);
    TakeRecordOutOfView(file, recordId);
  } else {
    AdjustCursorPositions(file, AllRecordsKey, 0, 0, false, false);
    // A window showing every record stands on it: it moves to a neighbour.
    if (!file->hasFoundSet) TakeRecordOutOfView(file, recordId);
  }
  if (SameKey(file->lastRecordId, recordId)) {
    file->lastRecordId[0] = 0;
  } else if (SameKey(file->previousRecordId, recordId)) {
    std::memcpy(file->previousRecordId, file->lastRecordId, sizeof file->previousRecordId);
  }
  ReleaseFilePtrCache(file, recordId);
  InvalidateRecordView(file, true, false);
  RefreshRelatingViews(file, recordId);
}

Boolean HostRemoveRecord(const unsigned char* recordId, FileNumber store) {
  // The host's own cursors may keep pointers bound to the record's level: they go first, so
  // none is handed out again onto a record that is gone.
  FileRecord* served = CurrentFileRecord;
  if (served == nullptr || served->mainFile != store) served = FindOpenFileByNumber(store);
  if (served != nullptr) ReleaseFilePtrCache(served, recordId);
  TemporaryNumber all, records;
  if (DbFindPtr(store, AllRecordsKey, all.n)) DbDelete(all.n, recordId);
  bool existed = DbFindPtr(store, ClassItemsKey, records.n) && DbDeleteFound(records.n, recordId);
  if (existed && served != nullptr && served->mainFile == store && served->servedRecordCount > 0)
    served->servedRecordCount--;
  return existed;
}

Boolean RemoveRecordService(FileNumber store, const unsigned char* recordKey) {
  return HostRemoveRecord(recordKey, store);
}
