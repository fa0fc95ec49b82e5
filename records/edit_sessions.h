// Edit sessions: every change of a record happens inside one, on a cursor. Sessions nest; the
// outermost end commits (CommitRecord). A session takes the record's update lock and works on
// a copy of the record in the temporary store.
#pragma once

#include "tb_types.h"

struct FieldRef;
struct RecordCursor;

// 0; 101 the record does not exist; 301 another user holds it (one attempt, no waiting);
// for a portal's empty new row the result of creating the related record.
int16_t BeginRecordEdit(RecordCursor* cursor, Boolean nest);
void EndRecordEdit(RecordCursor* cursor);
Boolean CursorIsEditing(const RecordCursor* cursor);
// Sets modified; the edit buffer exists afterwards.
void MarkRecordModified(RecordCursor* cursor);
// Sets modified and puts an empty marker for the storage key into the edit buffer.
void MarkFieldChanged(RecordCursor* cursor, ConstStr255Param storageKey);
// modified (isNew) of the cursor or of the cursor it delegates to.
Boolean CursorRecordModified(const RecordCursor* cursor);
Boolean CursorRecordIsNew(const RecordCursor* cursor);
// Another cursor of the same file, kind and record that has a session open; nil when none.
RecordCursor* SessionHolder(RecordCursor* cursor);
// Discards the uncommitted changes of the current record (a new record stays, modified);
// always 0. Another cursor's session on the record hands its modified flag over first.
int16_t RevertRecord(RecordCursor* cursor);
// Puts one field back to the value it had when the session first changed it, and
// recomputes its dependents.
void RevertField(RecordCursor* cursor, FieldRef* ref);
