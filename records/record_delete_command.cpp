// Deleting the cursor's current record (with the cascade) or find request.
#include <cstring>

#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_deletion.h"
#include "record_layer_services.h"
#include "record_storage.h"

namespace {

// Loops because edits may nest: one EndRecordEdit need not leave the cursor out of editing.
void EndSession(RecordCursor* cursor) {
  while (CursorIsEditing(cursor)) EndRecordEdit(cursor);
}

int16_t DeleteRequest(RecordCursor* cursor) {
  FileRecord* file = cursor->file;
  EndSession(cursor);
  // Read while the entry is still in the list; AdjustCursorPositions needs the place it had.
  int32_t number = GetCursorRecordNumber(cursor);
  FileNumber list = kNoFileNumber;
  if (!OpenCursorListPtr(cursor, &list)) return 101;
  bool existed = DbDeleteFound(list, cursor->recordId);
  FreeFileNumber(list);
  if (!existed) return 101;
  // Other request lists have no counter in the file.
  if (SameKey(cursor->listKey, FindRequestItemsKey) && file->requestCount > 0) file->requestCount--;
  AdjustCursorPositions(file, cursor->listKey, number, -1, true, false);
  StepOffCurrentRecord(cursor, false);
  InvalidateRecordView(file, file->mode == kFindMode, false);
  return 0;
}

}  // namespace

int16_t DeleteRecordOrRequest(RecordCursor* cursor) {
  if (cursor == nullptr || !CursorHasRecord(cursor)) return 101;
  // Requests branch off before the delete privilege and read-only checks, which apply to records
  // only.
  if (cursor->isRequests) return DeleteRequest(cursor);
  FileRecord* file = cursor->file;
  if (!(file->privilegeFlags & kMayDeleteRecords) || file->readOnly) return 200;
  if (CursorIsEditing(cursor)) RevertRecord(cursor);
  EndSession(cursor);
  TemporaryNumber toDelete;
  // Starts an empty list, so no id left in an earlier one is deleted too.
  DbPutPtr(file->temporaryStore, ToDeleteListKey(), toDelete.n);
  DbPutKey(toDelete.n, cursor->recordId);
  int32_t inUse = 0;
  // The to-delete list is itself the input, so collecting adds only the cascade's records to it.
  ErrorNumber result = DeleteRecordList(file, ToDeleteListKey(), true, &inUse);
  // Locked records are skipped and counted, not returned as errors; one held related record gives
  // 301 even if this record went.
  if (result == 0 && inUse > 0) result = 301;
  return result;
}
