// Shared between the cursor files: helpers on keys, the pointer cache's set-up, lists.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct RecordCursor;

bool SameKey(const unsigned char* a, const unsigned char* b);
void CopyRecordKey(const unsigned char* source, unsigned char* destination, int maximum);
Boolean CursorHasRecord(const RecordCursor* cursor);
// The FileRecord counter of a standard list; nil for any other list.
int32_t* StandardListCount(RecordCursor* cursor);
void DropSavedTreePosition(RecordCursor* cursor);
// Builds the missing related list a related cursor walks (dropped by a flush since it was
// opened); false when it cannot be made for the parent's current record.
Boolean BuildCursorRelatedList(RecordCursor* cursor);
// True when list key + id exists in the cursor's list store.
Boolean RecordIsInList(RecordCursor* cursor, const unsigned char* recordId);
void InitCursorPointerCache();
void DisposeCursorPointerCache();
// The spare number allocated at start-up for record storage.
FileNumber RecordStorageScratch();
// Slot index (0 .. kRecordCursorPoolSize - 1) of the pool, free or not; nil without a pool.
RecordCursor* CursorPoolSlot(int index);
