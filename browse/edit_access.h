// The record layer's access rules as the field editor asks them (kept apart: the record
// layer's and the layout's access constants share names).
#pragma once

#include "tb_types.h"

struct FieldRef;
struct FileRecord;
struct RecordCursor;

// Narrows the reference's access through the window's layout; true when the field may be
// changed now (modifiable, and the record may be modified; always the record for a global).
Boolean ApplyEditAccess(RecordCursor* cursor, FieldRef* ref, FileRecord* file,
                        const unsigned char* layoutKey, Boolean global);
// The write hook's force: a modifiable field on a record that may be modified.
Boolean EditWriteForced(RecordCursor* cursor, const FieldRef* ref, Boolean global);
// 200 when the field is modifiable (the record is not), else 201.
int16_t EditRefusal(const FieldRef* ref);
