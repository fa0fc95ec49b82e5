// Running a callback for every record of a list.
#include "edit_sessions.h"
#include "file_record.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"

int16_t ForEachRecord(FileRecord* file, const unsigned char* listKey,
                      const unsigned char* relationshipId, int16_t progressDialog, int16_t flags,
                      RecordWalkProc callback, void* data, int32_t* count) {
  *count = 0;
  // Related records are walked through related cursors, which need the related lists.
  if (relationshipId != nullptr && relationshipId[0] != 0) return 103;
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, nullptr, listKey, false, &cursor)) return -1;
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
      if (progress != nullptr && !ProgressIdle(progress, remaining)) {
        result = 1;
        *count = 0;
        break;
      }
      int16_t answer = callback(data, cursor);
      if (answer == 1) {
        result = 1;
        *count = 0;
        break;
      }
      if (answer != 0) {
        result = answer;
        (*count)++;
      }
      remaining--;
    }
    EndRecordWalk(cursor);
  }
  SetCursorBulkMode(cursor, false);
  CloseRecordCursor(&cursor);
  EndProgress(&progress);
  return result;
}
