// The write of Set Field and Paste Result into their target field.
#include <cstring>

#include "field_access.h"
#include "field_steps.h"
#include "field_values.h"
#include "file_record.h"
#include "record_cursors.h"
#include "step_calc.h"

namespace {

// The cursor stands on the target's own record: its file and its relationship.
bool CursorServesTarget(const RecordCursor* cursor, const FieldRef* target) {
  if (cursor == nullptr || GetCursorFile(cursor) != target->holder) return false;
  unsigned char id[256];
  GetCursorRelationshipId(cursor, id);
  return id[0] == target->relationshipId[0] &&
         std::memcmp(id + 1, target->relationshipId + 1, id[0]) == 0;
}

}  // namespace

ErrorNumber WriteStepField(FileRecord* file, FieldRef* target, RecordCursor* cursor,
                           FieldValue* value) {
  RecordCursor* own = cursor;
  Boolean opened = 0;
  // A calculation that ran on another record (a portal row, a request) writes through the
  // target's own cursor.
  if (!CursorServesTarget(cursor, target)) {
    const ErrorNumber result = OpenStepFieldCursor(file, target, 0, &own, &opened);
    if (result != kNoError) return result;
  }
  ApplyFieldAccessRules(own, target, file, file->currentLayoutKey, 0);
  const ErrorNumber result = SetFieldValue(own, target, value, 0, nullptr);
  if (opened) CloseRecordCursor(&own);
  return result;
}
