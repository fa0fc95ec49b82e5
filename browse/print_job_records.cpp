// The job's records: the found set walked in list or sort order by a cursor of the job's own
// (the break level of each sorted step), or by a summary field's order through the reorder
// index (summary_reorder.h); the record each part shows made current in the renderer's
// cursor, the sub-summaries' levels from the sort order, and the shared file lock each page is
// composed under.
#include "print_job_records.h"

#include <cstring>

#include "file_record.h"
#include "layout_parts.h"
#include "lock_requests.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "record_cursors.h"
#include "renderer_state.h"
#include "sort_orders.h"
#include "damaged_file.h"
#include "summary_reorder.h"

namespace {

RecordCursor* WalkCursor = nullptr;   // steps through the found set
RecordCursor* DrawnCursor = nullptr;  // the record the renderer draws
RecordWalk Walk;
Boolean Walking = false;
Boolean OnlyOne = false;  // the current record (or a blank record) alone

void EndWalk() {
  if (Walking && WalkCursor) EndRecordWalk(WalkCursor);
  Walking = false;
}

Boolean CurrentWalkRecord(unsigned char* id) {
  unsigned char current[16];
  GetCursorRecordId(WalkCursor, current);
  return current[0] > 0 && CopyJobRecordId(id, current);
}

// The walk in sort order from id on (the first record of a reorder group).
Boolean WalkFrom(const unsigned char* id) {
  EndWalk();
  if (!SetCursorRecord(WalkCursor, id)) return false;
  if (!BeginRecordWalk(WalkCursor, false, &Walk)) return false;
  Walking = true;
  return Walk.sorted ? Walk.positioned != 0 : true;
}

// Printing in a summary field's order: the index built at the first record of every pass.
SummaryReorder Reorder;

Boolean FirstReorderedRecord(unsigned char* id) {
  PrintJobState& j = PrintState;
  j.reorderOn = false;
  j.groupRecordId[0] = 0;
  if (!FindSummaryReorder(j.file, PartListOf(j.file), &Reorder)) return false;
  EndWalk();
  // A summary that cannot be ordered leaves the records in sort order.
  if (!BuildReorderIndex(j.file, WalkCursor, Reorder)) return false;
  unsigned char first[256];
  int16_t level = 0;
  if (!FirstReorderGroup(j.file, first, &level) || !CopyJobRecordId(id, first) ||
      !WalkFrom(id)) {
    CloseReorderGroups();
    return false;
  }
  j.reorderOn = true;
  CopyJobRecordId(j.groupRecordId, id);
  return true;
}

// The next record of the group, else the first of the next group; a layout without a body
// prints the groups alone.
Boolean NextReorderedRecord(unsigned char* id, int16_t* breakLevel) {
  PrintJobState& j = PrintState;
  if (j.hasBody && Walking) {
    int32_t step = 1;
    if (WalkRecords(WalkCursor, &step, false) && step == 1) {
      const int16_t level = GetCursorBreakLevel(WalkCursor);
      if (level > j.deepestLevel && CurrentWalkRecord(id)) {
        *breakLevel = level;
        return true;
      }
    }
  }
  unsigned char next[256];
  int16_t level = 0;
  if (!NextReorderGroup(next, &level) || !CopyJobRecordId(id, next)) return false;
  if (j.hasBody && !WalkFrom(id)) return false;
  CopyJobRecordId(j.groupRecordId, id);
  *breakLevel = level;
  return true;
}

}  // namespace

Boolean OpenJobRecords(FileRecord* file) {
  CloseJobRecords();
  RecordCursor* window = file ? file->recordCursor : nullptr;
  if (window == nullptr) return false;
  if (!CloneRecordCursor(window, &DrawnCursor)) return false;
  if (!CloneRecordCursor(window, &WalkCursor)) {
    CloseRecordCursor(&DrawnCursor);
    return false;
  }
  DrawCursor = DrawnCursor;
  return true;
}

void CloseJobRecords() {
  EndWalk();
  CloseReorderGroups();
  if (DrawCursor == DrawnCursor) DrawCursor = nullptr;
  if (WalkCursor) CloseRecordCursor(&WalkCursor);
  if (DrawnCursor) CloseRecordCursor(&DrawnCursor);
  WalkCursor = DrawnCursor = nullptr;
}

Boolean FirstJobRecord(unsigned char* id) {
  id[0] = 0;
  if (WalkCursor == nullptr) return false;
  EndWalk();
  OnlyOne = PrintState.printChoice != kPrintBrowsedRecords;
  if (OnlyOne) {
    unsigned char current[16];
    GetCursorRecordId(PrintState.file->recordCursor, current);
    return current[0] > 0 && CopyJobRecordId(id, current);
  }
  if (PrintState.sorted && FirstReorderedRecord(id)) return true;
  SetCursorRecordId(WalkCursor, NoRecordId);
  if (!BeginRecordWalk(WalkCursor, false, &Walk)) return false;
  Walking = true;
  int32_t step = 1;
  return WalkRecords(WalkCursor, &step, false) && CurrentWalkRecord(id);
}

Boolean ResumeJobRecords(const unsigned char* id) {
  if (WalkCursor == nullptr) return false;
  EndWalk();
  OnlyOne = PrintState.printChoice != kPrintBrowsedRecords;
  if (OnlyOne) return true;
  if (PrintState.reorderOn) {
    // The snapshot's group is found again in the index; without it the file is damaged.
    PrintJobState& j = PrintState;
    if (!FindSummaryReorder(j.file, PartListOf(j.file), &Reorder) ||
        !SeekReorderGroup(j.file, j.groupRecordId)) {
      AlertIfFileDamaged(false, j.file->settingsWriteStore);
      return false;
    }
    return j.hasBody ? WalkFrom(id) : true;
  }
  if (!SetCursorRecord(WalkCursor, id)) return false;
  if (!BeginRecordWalk(WalkCursor, false, &Walk)) return false;
  Walking = true;
  return Walk.sorted ? Walk.positioned != 0 : true;
}

Boolean NextJobRecord(unsigned char* id, int16_t* breakLevel) {
  if (OnlyOne) return false;
  if (PrintState.reorderOn) return NextReorderedRecord(id, breakLevel);
  if (!Walking) return false;
  int32_t step = 1;
  if (!WalkRecords(WalkCursor, &step, false) || step != 1) return false;
  *breakLevel = GetCursorBreakLevel(WalkCursor);
  return CurrentWalkRecord(id);
}

int16_t BreakFieldLevel(int16_t partIndex) {
  FileRecord* file = PrintState.file;
  PartList* parts = file ? PartListOf(file) : nullptr;
  if (!parts || !parts->parts || partIndex < 0 || partIndex >= parts->count) return 0;
  if (file->sortState == kUnsorted) return 0;
  int16_t position = 0;
  SortOrderPosition(file, PartAt(parts, partIndex)->breakField, &position);
  return position > 0 ? position : 0;
}

Boolean ShowJobRecord(const unsigned char* id) {
  if (DrawnCursor == nullptr) return false;
  DrawCursor = DrawnCursor;
  return SetCursorRecord(DrawnCursor, id);
}

void EnterJobPageLock() { EnterFileLockShared(PrintState.file, true); }

void LeaveJobPageLock() { LeaveFileLock(PrintState.file); }
