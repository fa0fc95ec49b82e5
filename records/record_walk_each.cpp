// Running a callback for every record of a list.
#include "edit_sessions.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "kind_keys.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"

namespace {

// The callback for every related record of the cursor's record, in key order; the error of
// opening the related cursor, else the last non-zero callback result (1 stops at once); each
// other non-zero result is counted.
int16_t EachRelatedRecord(RecordCursor* parent, const unsigned char* relationshipId,
                          RecordWalkProc callback, void* data, int32_t* count) {
  RecordCursor* related = nullptr;
  int16_t result = OpenRelatedCursor(parent, relationshipId, 0, &related);
  if (related == nullptr) return result;
  // Once a cursor is open, only the callback's answers count.
  result = 0;
  related->interactive = 0;
  related->applyLookups = parent->applyLookups;
  RecordWalk walk;
  if (BeginRecordWalk(related, true, &walk)) {
    for (;;) {
      int32_t step = 1;
      if (!WalkRecords(related, &step, false)) break;
      int16_t answer = callback(data, related);
      // The answer 1 is reserved for stopping; the break still passes through the end of the walk
      // and the closing of the cursor.
      if (answer == 1) {
        result = 1;
        break;
      }
      if (answer != 0) {
        // A later zero does not clear this: answers 0, 5, 0, 7 give the result 7 and a count of 2.
        result = answer;
        (*count)++;
      }
    }
    EndRecordWalk(related);
  }
  CloseRecordCursor(&related);
  return result;
}

}  // namespace

int16_t ForEachRecord(FileRecord* file, const unsigned char* listKey,
                      const unsigned char* relationshipId, int16_t progressDialog, int16_t flags,
                      RecordWalkProc callback, void* data, int32_t* count) {
  *count = 0;
  // An empty relationship id means the same as none: the callback gets the list's own records.
  bool throughRelationship = relationshipId != nullptr && relationshipId[0] != 0;
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, nullptr, listKey, false, &cursor)) return -1;
  // Without a user store the walk is bulk whatever the caller asked for, so records are read
  // straight from the database.
  if (!FileHasUserStore(file)) flags |= kWalkBulk;
  SetCursorBulkMode(cursor, (flags & kWalkBulk) != 0);
  SetCursorBatchMode(cursor, (flags & kWalkBatch) != 0);
  cursor->applyLookups = (flags & kWalkNoLookups) ? 0 : 1;
  cursor->interactive = 0;
  int32_t* standard = StandardListCount(cursor);
  int32_t remaining = standard != nullptr ? *standard : 0;
  ProgressRecord* progress = nullptr;
  BeginProgress(&progress, (flags & kWalkCancellable) != 0, progressDialog, 0, remaining);
  if ((flags & kWalkShowProgressNow) && progress != nullptr) ShowProgressNow(progress);
  int16_t result = 0;
  RecordWalk walk;
  if (BeginRecordWalk(cursor, (flags & kWalkKeyOrder) != 0, &walk)) {
    for (;;) {
      int32_t step = 1;
      if (!WalkRecords(cursor, &step, false)) break;
      // Asked before the callback, so after a cancel the record just reached is left alone.
      // Cancelling gives 1 and a count of 0, the same outcome as a callback that answers 1.
      if (progress != nullptr && !ProgressIdle(progress, remaining)) {
        result = 1;
        *count = 0;
        break;
      }
      int16_t answer = throughRelationship
                           ? EachRelatedRecord(cursor, relationshipId, callback, data, count)
                           : callback(data, cursor);
      if (answer == 1) {
        result = 1;
        *count = 0;
        break;
      }
      // This may also be the error of opening a related cursor; it becomes the result but is not
      // counted, and the walk goes on with the next record.
      if (answer != 0) {
        result = answer;
        // EachRelatedRecord has already counted its own answers. One record with two related
        // records that both answer 5 gives 2; counting here as well would give 3.
        if (!throughRelationship) (*count)++;
      }
      remaining--;
    }
    EndRecordWalk(cursor);
  }
  // Batched dependents were updated once per record: the summaries over them are stale.
  if (flags & kWalkBatch) InvalidateDependentSummaries(ChangedFieldsKey, file);
  // A finished, cancelled or never started walk comes through here, so the cursor and the progress
  // record are released in each case.
  SetCursorBulkMode(cursor, false);
  CloseRecordCursor(&cursor);
  EndProgress(&progress);
  return result;
}
