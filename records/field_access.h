// Who may read and change what: a field's access narrowed for one use (layout, file, kind of
// cursor) and whether the current user may modify a record.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// Access states of a FieldRef.
constexpr uint8_t kNoFieldAccess = 0;
constexpr uint8_t kFieldModifiable = 1;
constexpr uint8_t kFieldReadOnly = 2;

// Relationship option bit: related records may be created through it.
constexpr int16_t kRelationshipCreatesRecords = 2;

// Narrows ref's access state for one use through layoutKey (nil or empty: none); a field
// with the prohibit-modification bit stays modifiable only with allowProhibited.
void ApplyFieldAccessRules(RecordCursor* cursor, FieldRef* ref, FileRecord* file,
                           ConstStr255Param layoutKey, Boolean allowProhibited);
// False for a read-only file; true with the edit privilege, for a record this user created in
// the window's session, and for a portal's empty new row ({0}) when records may be created
// there.
Boolean CanModifyRecord(FileRecord* file, int16_t relationshipOptions, ConstStr255Param recordId);
// True on request cursors and when forced; inside an edit session the answer fixed at its
// begin; else CanModifyRecord for the cursor's record.
Boolean CanModifyCursorRecord(RecordCursor* cursor, Boolean force);
