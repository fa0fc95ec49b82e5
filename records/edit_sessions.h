// Edit sessions: every change of a record happens inside one, on a cursor. Sessions nest; the
// outermost end commits (CommitRecord). A session takes the record's update lock and works on
// a copy of the record in the temporary store.
#pragma once

#include "tb_types.h"

struct RecordCursor;

// 0; 101 the record does not exist; 301 another user holds it.
int16_t BeginRecordEdit(RecordCursor* cursor, Boolean nest);
void EndRecordEdit(RecordCursor* cursor);
Boolean CursorIsEditing(const RecordCursor* cursor);
// Sets modified; the edit buffer exists afterwards.
void MarkRecordModified(RecordCursor* cursor);
// True when the user may change the cursor's current record: a writable file and the edit
// privilege, or a record this user created in the window's session.
Boolean CanModifyRecord(RecordCursor* cursor);
