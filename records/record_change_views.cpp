// The windows' side of another user's changed or deleted record: other files' related views
// of it are refreshed and a deleted record leaves the window's view.
#include "field_follow_ups.h"
#include "file_record.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "record_changes.h"
#include "record_cursors.h"

void RefreshRelatingViews(FileRecord* file, const unsigned char* recordId) {
  if (file->relatingFileCount <= 0) return;
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, recordId, AllRecordsKey, false, &cursor)) return;
  UpdateRelatedViews(false, 1, nullptr, cursor, file);
  CloseRecordCursor(&cursor);
}

void TakeRecordOutOfView(FileRecord* file, const unsigned char* recordId) {
  RemoveFromFoundSet(file, recordId, file->sortState != kUnsorted, true);
}
