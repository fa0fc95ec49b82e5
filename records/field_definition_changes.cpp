// The check of a new field name.
#include "field_definition_changes.h"

#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "pstring.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Checks a proposed field name in three steps: length, uniqueness, use in a formula. After a
// failed step the callback may clear the error, and the check goes on with the next; the first
// error left standing is returned.
Boolean SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a != nullptr && b != nullptr && a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

// False when the callback leaves the error standing.
Boolean Proceeds(int16_t* error, DefinitionErrorProc callback, ConstStr255Param fieldKey,
                 ConstStr255Param name) {
  if (*error == 0) return true;
  if (callback != nullptr) callback(error, fieldKey, name);
  return *error == 0;
}

}  // namespace

int16_t CheckNewFieldName(FileRecord* file, ConstStr255Param name, DefinitionErrorProc callback,
                          ConstStr255Param existingKey) {
  Str255 copy;
  PStrCopy(name, copy);
  int16_t error = 0;
  // 1. Length.
  if (!NormaliseFieldName(copy)) error = kBadFieldName;
  if (!Proceeds(&error, callback, nullptr, nullptr)) return error;
  // 2. Another field of that name.
  Str255 owner;
  // An empty name, possible here when the callback cleared the length error, is not looked up.
  // Without existingKey the keys never match, so any owner makes the name taken.
  if (copy[0] > 0 && LookupFieldNameKey(file->settingsStore, copy, owner) &&
      !SameKey(owner, existingKey))
    error = kFieldNameNotUnique;
  if (!Proceeds(&error, callback, nullptr, name)) return error;
  // 3. Usable in a formula.
  PStrCopy(name, copy);
  // The name is copied afresh because NormaliseFieldName works on the copy in place.
  if (!IsFormulaSafeFieldName(file, copy)) error = kFieldNameNotSafe;
  Proceeds(&error, callback, nullptr, nullptr);
  return error;
}
