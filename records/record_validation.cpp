// The record-level checks run before a modified or new record is left: a required value,
// and a validation calculation tested at commit instead of on entry.
#include <cstring>

#include "catalog_paths.h"
#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "field_access.h"
#include "field_validation.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "structure_catalog.h"

namespace {

// The field's entry, or for a repeating field any repetition's entry, exists.
bool FieldHasValue(RecordCursor* cursor, FieldRef* ref) {
  FileNumber level = kNoFileNumber;
  bool global = ref->definition.kind == kFieldKindGlobal;
  // Global fields have their entries on a level of their own, not in the record.
  if (!AcquireCursorPtr(cursor, global ? kGlobalValuesPtr : kRecordLevelPtr, &level)) return false;
  bool found = false;
  int16_t saved = ref->repetition;
  int16_t last = ref->definition.repetitions < 1 ? 1 : ref->definition.repetitions;
  for (int16_t r = 1; r <= last && !found; ++r) {
    // The storage key is built from ref, so the loop sets the repetition there and puts the
    // caller's back afterwards. With 3 repetitions and only the second filled, the loop stops
    // after r = 2.
    ref->repetition = r;
    unsigned char key[256];
    FieldStorageKey(ref, cursor, key);
    found = DbExists(level, key);
  }
  ref->repetition = saved;
  ReleaseCursorPtr(cursor, &level);
  return found;
}

}  // namespace

int16_t CheckRecordValidation(RecordCursor* cursor, StringPtr fieldKey,
                              FieldErrorCallback callback) {
  if (cursor->isRequests || !(CursorRecordModified(cursor) || CursorRecordIsNew(cursor))) return 0;
  FileRecord* file = cursor->file;
  catalog::ScopedNumber checks;
  // Only fields on this list are checked; a file without the list passes.
  if (!DbFindPtr(file->settingsStore, RecordValidationFieldsKey, checks.n)) return 0;
  unsigned char key[256];
  key[0] = 0;
  DbRewind(checks.n);
  while (DbNextKey(checks.n, key)) {
    FieldRef ref;
    if (!FieldRefFromParts(file, nullptr, key, &ref) || ref.definition.access != kFieldModifiable)
      continue;
    uint16_t rules = ref.definition.validation;
    // Evaluated once, before any callback can revert the field.
    bool calcFails = (rules & kValidateByCalculation) && (rules & kValidateCalculationAtCommit) &&
                     !CheckValidationCalc(cursor, &ref);
    // The calculation (507) is reported before the missing value (509). The second step reads the
    // record afresh, so it judges the value a revert in the first step has put back.
    for (int step = 0; step < 2; ++step) {
      int16_t failure = 0;
      if (step == 0 && calcFails) failure = 507;
      if (step == 1 && (rules & kValidateNotEmpty) && !FieldHasValue(cursor, &ref)) failure = 509;
      if (failure == 0) continue;
      int16_t error = failure;
      // The callback decides through error: 0 accepts the value, 1 reverts the field and goes on,
      // and anything else ends the check with that code. Without a callback the first failure is
      // returned.
      if (callback != nullptr) callback(&ref, &error);
      if (error == 1) {
        RevertField(cursor, &ref);
        error = 0;
      }
      if (error != 0) {
        // Written only on failure, so the caller's buffer must hold the length byte and the whole
        // key.
        std::memcpy(fieldKey, key, size_t(key[0]) + 1);
        return error;
      }
    }
  }
  return 0;
}
