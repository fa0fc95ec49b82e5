// Omitting records from what a window shows.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"

// Omits up to count records, starting at the cursor's current one. Each pass deletes that record's
// key from the cursor's list and then steps the cursor off it, so the next pass finds a new
// current record.
void OmitRecords(RecordCursor* cursor, int32_t count) {
  FileRecord* f = cursor->file;
  ProgressRecord* progress = nullptr;
  BeginProgress(&progress, true, kOmitProgressDialog, 0, count);
  bool madeFoundSet = false;
  if (SameKey(cursor->listKey, AllRecordsKey)) {
    // A window showing every record gets a found set of them first.
    CopyRecordList(f, f, AllRecordsKey, FoundSetKey);
    f->hasFoundSet = 1;
    // The new found set holds every record, so its count starts at the record count and the loop
    // lowers it from there.
    f->foundCount = f->recordCount;
    SetCursorListKey(cursor, FoundSetKey);
    madeFoundSet = true;
  }
  bool foundSet = SameKey(cursor->listKey, FoundSetKey);
  if (foundSet) {
    f->recordChangeFlags |= kRecordsChanged;
    RefreshRecordView(cursor, true);
  }
  // The position is read before the loop, which moves the cursor.
  int32_t firstNumber = GetCursorRecordNumber(cursor);
  FileNumber list = kNoFileNumber;
  if (!OpenCursorListPtr(cursor, &list)) {
    EndProgress(&progress);
    return;
  }
  int32_t done = 0;
  // When ProgressIdle returns false the loop ends, and records already omitted stay omitted.
  while (count > 0 && CursorHasRecord(cursor) && ProgressIdle(progress, done)) {
    bool sorted = CursorWalksSorted(cursor);
    unsigned char id[kMaxRecordIdLength + 1];
    std::memcpy(id, cursor->recordId, size_t(cursor->recordId[0]) + 1);
    // The count drops only for a key that was really deleted, and never below zero.
    if (DbDeleteFound(list, id) && foundSet && f->foundCount > 0) f->foundCount--;
    StepOffCurrentRecord(cursor, sorted);
    // If stepping off left the file unsorted, the walk ends early.
    if (sorted && f->sortState == kUnsorted) count = 0;
    if (!CursorHasRecord(cursor)) count = 0;
    done++;
    count--;
  }
  FreeFileNumber(list);
  DropCursorPtrs(cursor);
  EndProgress(&progress);
  // A first number of 5 gives 4, and 0 stays 0.
  int32_t from = firstNumber > 0 ? firstNumber - 1 : 0;
  AdjustCursorPositions(f, madeFoundSet ? nullptr : cursor->listKey, from, 0, false, false);
  if (foundSet) {
    RefreshRecordView(cursor, true);
    RecordCursor* shown = f->shownCursor;
    if (shown != nullptr && CursorsOnSameRecord(shown, cursor)) InvalidateRecordView(f, true, false);
  }
}
