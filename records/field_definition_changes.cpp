// Name checks and renaming through the name index.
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

constexpr uint8_t kFieldsLevel = 5;
constexpr uint8_t kNameIndexLevel = 1;
constexpr uint8_t kNameRecord = 1;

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

void NameIndexEntry(FileRecord* file, ConstStr255Param name, ConstStr255Param fieldKey, Boolean add) {
  Str255 folded;
  PStrCopy(name, folded);
  FoldNameForCompare(folded);
  unsigned char nameKey[256];
  catalog::NameKey(folded, nameKey);
  catalog::ScopedNumber index;
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, kNameIndexLevel, index.n);
  if (add)
    DbPut(index.n, nameKey, fieldKey);
  else
    DbDelete(index.n, nameKey);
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
  if (copy[0] > 0 && LookupFieldNameKey(file->settingsStore, copy, owner) &&
      !SameKey(owner, existingKey))
    error = kFieldNameNotUnique;
  if (!Proceeds(&error, callback, nullptr, name)) return error;
  // 3. Usable in a formula.
  PStrCopy(name, copy);
  if (!IsFormulaSafeFieldName(file, copy)) error = kFieldNameNotSafe;
  Proceeds(&error, callback, nullptr, nullptr);
  return error;
}

void SetFieldName(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param name,
                  Boolean rename) {
  Str255 old;
  const Boolean hadName = GetFieldName(file, fieldKey, old);
  if (rename) BumpChangeCounts(file, fieldKey, false);
  if (hadName && old[0] > 0) NameIndexEntry(file, old, fieldKey, false);
  catalog::ScopedNumber fields, level;
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, kNameRecord);
  if (name == nullptr || name[0] == 0) {
    if (catalog::FindFieldLevel(file->settingsStore, fieldKey, level.n)) DbDelete(level.n, nameRecord);
    return;
  }
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, kFieldsLevel, fields.n);
  DbGetOrPutPtr(fields.n, fieldKey, level.n);
  Str255 stored;
  PStrCopyMax(name, stored, kMaxFieldNameLength);
  DbPut(level.n, nameRecord, stored);
  NameIndexEntry(file, stored, fieldKey, true);
}
