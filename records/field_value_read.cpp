// Reading a field's value for a cursor's current record or request.
#include <cstring>

#include "computed_fields.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "stored_record_access.h"
#include "tb_memory.h"

// On success fieldCursor is either cursor itself or a new cursor; callers compare the two to know
// whether to close it. On failure it is cursor or null, so nothing is left to close.
int16_t CursorForField(RecordCursor* cursor, const FieldRef* ref, RecordCursor** fieldCursor) {
  *fieldCursor = cursor;
  if (ref->holder == nullptr) return 103;
  bool sameRelationship =
      ref->relationshipId[0] == cursor->relationshipId[0] &&
      std::memcmp(ref->relationshipId + 1, cursor->relationshipId + 1, ref->relationshipId[0]) == 0;
  // A field of the cursor's own file named without a relationship is its own too.
  if (ref->holder == cursor->file && (sameRelationship || ref->relationshipId[0] == 0)) return 0;
  bool global = ref->definition.kind == kFieldKindGlobal;
  if (cursor->isRequests || (global && ref->relationshipId[0] == 0)) {
    // Criteria for a field of another file are stored in the request itself; a global value
    // needs no record, so any cursor of the holder file reads it.
    if (!global) return 0;
    RecordCursor* other = nullptr;
    if (!OpenFileCursor(ref->holder, nullptr, AllRecordsKey, false, &other)) return 2;
    *fieldCursor = other;
    return 0;
  }
  RecordCursor* related = nullptr;
  int16_t opened = OpenRelatedCursor(cursor, ref->relationshipId, 1, &related);
  // 101 means no related record; a global value is read without one, so the cursor is kept.
  if (opened == 101 && global) opened = 0;
  if (opened != 0) {
    CloseRecordCursor(&related);
    *fieldCursor = nullptr;
    return opened;
  }
  *fieldCursor = related;
  return 0;
}

int16_t GetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value) {
  // Emptied first, so an early error return leaves length 0 instead of the previous value's.
  value->length = 0;
  if (value->text != nullptr) value->text[0] = 0;
  if (ref->definition.access == 0) return 202;
  RecordCursor* fieldCursor = nullptr;
  int16_t result = CursorForField(cursor, ref, &fieldCursor);
  if (result != 0) {
    if (fieldCursor != nullptr && fieldCursor != cursor) CloseRecordCursor(&fieldCursor);
    return result;
  }
  uint8_t kind = ref->definition.kind;
  // On a request an unstored calculation falls through to the stored branch, which reads the
  // criterion kept there; a summary field gives an empty value and 0.
  if (kind == kFieldKindSummary || (kind == kFieldKindUnstoredCalculation && !cursor->isRequests)) {
    if (kind == kFieldKindSummary && cursor->isRequests) {
      value->holder = ref->holder;
    } else {
      result = ComputeFieldResult(fieldCursor, ref, -1, 0, value);
    }
  } else {
    FileRecord* holder = fieldCursor->file;
    // A hook returning false has settled the outcome: its result is returned and storage is not
    // read. True lets the stored read go on, and any result it set is dropped.
    if (holder->readHook == nullptr || holder->readHook(value, ref, &result, fieldCursor)) {
      result = 0;
      FileNumber level = kNoFileNumber;
      // Global values are read from a level of their own, not from the current record's.
      uint8_t pointerKind = kind == kFieldKindGlobal ? kGlobalValuesPtr : kRecordLevelPtr;
      if (!AcquireCursorPtr(fieldCursor, pointerKind, &level)) {
        result = 101;
      } else {
        unsigned char key[256];
        FieldStorageKey(ref, fieldCursor, key);
        result = ReadStoredValue(value, key, level, holder);
        // Released while fieldCursor is still open, since a cursor opened for this read is closed
        // just below.
        ReleaseCursorPtr(fieldCursor, &level);
      }
    }
  }
  if (fieldCursor != cursor) CloseRecordCursor(&fieldCursor);
  return result;
}
