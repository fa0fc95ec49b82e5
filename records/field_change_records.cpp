// The change records of a structure change, in the level {253} of the database store.
#include "field_change_records.h"

#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "structure_catalog.h"

namespace {

// Stores, finds and walks the per-field notes that a structure change leaves for its end. A read
// never makes the level, while a write makes it when missing, and since the level's existence is
// what shows a change in progress, that difference matters. Flags are set by reading a record,
// changing one byte and writing it back, so earlier flags survive. The walk passes field keys from
// one call to the next and holds no position of its own.
constexpr uint8_t kChangeLevel = 253;
const unsigned char kMarkerKey[1] = {0};
const unsigned char kNoValue[1] = {0};

void ChangeLevelKey(unsigned char* key) { MakeKindKey(key, kChangeLevel); }

bool FindChangeLevel(FileRecord* file, FileNumber level) {
  unsigned char key[4];
  ChangeLevelKey(key);
  return DbFindPtr(file->mainFile, key, level);
}

void GetChangeLevel(FileRecord* file, FileNumber level) {
  unsigned char key[4];
  ChangeLevelKey(key);
  DbGetOrPutPtr(file->mainFile, key, level);
}

bool IsFileLevelKey(const unsigned char* key) {
  unsigned char none[4];
  MakeKindKey(none, 0);
  return key[0] == none[0] && std::memcmp(key + 1, none + 1, none[0]) == 0;
}

// Orders by bytes, then by length: with lengths 2 and 3 and the same first two bytes the result is
// -1, so the shorter key comes first.
int CompareKeys(const unsigned char* a, const unsigned char* b) {
  int common = a[0] < b[0] ? a[0] : b[0];
  int c = std::memcmp(a + 1, b + 1, size_t(common));
  if (c != 0) return c;
  return int(a[0]) - int(b[0]);
}

// Takes bytes 1 to 4 from the definition stored at this moment, so the record must be made before
// a new definition replaces it.
void FreshRecord(FileRecord* file, ConstStr255Param fieldKey, FieldChangeRecord* record) {
  std::memset(record->bytes, 0, sizeof record->bytes);
  record->bytes[0] = kChangeRecordLength;
  // The kind-0 key names no field, so bytes 1 to 4 of its record stay 0.
  if (IsFileLevelKey(fieldKey)) return;
  FieldDefinition definition;
  ReadFieldDefinition(file, fieldKey, &definition);
  record->bytes[kChangeOldKind] = definition.kind;
  record->bytes[kChangeOldType] = definition.type;
  record->bytes[kChangeOldIndexState] = definition.indexState;
  record->bytes[kChangeOldIndexLanguage] = definition.indexLanguage;
}

// A stored record is whole: its length byte and every flag 0 or 1.
bool IsWholeRecord(const unsigned char* value) {
  if (value[0] != kChangeRecordLength) return false;
  for (int i = kChangeRemoveValues; i <= kChangeDeleted; i++)
    if (value[i] > 1) return false;
  return true;
}

}  // namespace

Boolean StructureChangeLevelExists(FileRecord* file) {
  catalog::ScopedNumber level;
  return FindChangeLevel(file, level.n);
}

void WriteStructureChangeMarker(FileRecord* file) {
  catalog::ScopedNumber level;
  GetChangeLevel(file, level.n);
  DbPut(level.n, kMarkerKey, kNoValue);
}

void DeleteStructureChangeLevel(FileRecord* file) {
  unsigned char key[4];
  ChangeLevelKey(key);
  DbDelete(file->mainFile, key);
}

Boolean ReadFieldChange(FileRecord* file, ConstStr255Param fieldKey, FieldChangeRecord* record) {
  catalog::ScopedNumber level;
  Str255 value;
  if (FindChangeLevel(file, level.n) && DbGet(level.n, fieldKey, value) && IsWholeRecord(value)) {
    std::memcpy(record->bytes, value, sizeof record->bytes);
    return true;
  }
  FreshRecord(file, fieldKey, record);
  return false;
}

void WriteFieldChange(FileRecord* file, ConstStr255Param fieldKey, const FieldChangeRecord* record) {
  catalog::ScopedNumber level;
  GetChangeLevel(file, level.n);
  DbPut(level.n, fieldKey, record->bytes);
}

void DeleteFieldChange(FileRecord* file, ConstStr255Param fieldKey) {
  catalog::ScopedNumber level;
  if (FindChangeLevel(file, level.n)) DbDelete(level.n, fieldKey);
}

void SetFieldChangeFlag(FileRecord* file, ConstStr255Param fieldKey, int flag) {
  FieldChangeRecord record;
  ReadFieldChange(file, fieldKey, &record);
  record.bytes[flag] = 1;
  WriteFieldChange(file, fieldKey, &record);
}

Boolean NextFieldChange(FileRecord* file, StringPtr fieldKey, FieldChangeRecord* record) {
  catalog::ScopedNumber level;
  if (!FindChangeLevel(file, level.n)) return false;
  // Each call scans from the start and finds its place by comparing keys, so the caller may delete
  // the record it was just given before asking for the next.
  DbRewind(level.n);
  unsigned char key[256];
  Str255 value;
  while (DbNext(level.n, key, value)) {
    if (key[0] == 0 || IsFileLevelKey(key)) continue;
    if (fieldKey[0] != 0 && CompareKeys(key, fieldKey) <= 0) continue;
    std::memcpy(fieldKey, key, size_t(key[0]) + 1);
    // A damaged record still counts as a change: the caller gets its key with a fresh record whose
    // flags are 0.
    if (IsWholeRecord(value))
      std::memcpy(record->bytes, value, sizeof record->bytes);
    else
      FreshRecord(file, key, record);
    return true;
  }
  return false;
}

void MarkStructureChanged(FileRecord* file) {
  unsigned char key[4];
  MakeKindKey(key, 0);
  SetFieldChangeFlag(file, key, kChangeFormula);
}

Boolean FieldChangeHasFlags(const FieldChangeRecord* record) {
  for (int i = kChangeRemoveValues; i <= kChangeDeleted; i++)
    if (record->bytes[i] != 0) return true;
  return false;
}
