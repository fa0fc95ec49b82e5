/*
 * Decides whether a field can be edited by combining two tests, the reference's access value and
 * CanModifyCursorRecord, and picks the number that tells which of them refused.
 */
#include "edit_access.h"

#include "field_access.h"

Boolean ApplyEditAccess(RecordCursor* cursor, FieldRef* ref, FileRecord* file,
                        const unsigned char* layoutKey, Boolean global) {
  // Has to run first, because the test below reads the access value this call may narrow.
  ApplyFieldAccessRules(cursor, ref, file, layoutKey, 0);
  return ref->definition.access == kFieldModifiable && CanModifyCursorRecord(cursor, global);
}

Boolean EditWriteForced(RecordCursor* cursor, const FieldRef* ref, Boolean global) {
  return ref->definition.access == kFieldModifiable && CanModifyCursorRecord(cursor, global);
}

int16_t EditRefusal(const FieldRef* ref) { return ref->definition.access == kFieldModifiable ? 200 : 201; }
