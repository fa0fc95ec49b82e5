// A document window's record state: set up when the window is made (all records or the
// stored found set, the sort state, the cursors on the record and request lists) and
// released when it closes.
#pragma once

#include "tb_types.h"

struct FileRecord;

// False when the state cannot be set up (a read-only file whose all-records list is gone).
// With restore a stored found set and sort are taken up again.
Boolean ResetWindowRecordState(FileRecord* file, Boolean restore);
// What a new document window does: the stored found set and sort are restored.
void ResetWindowRecordState(FileRecord* file);
void ReleaseWindowRecordState(FileRecord* file);
