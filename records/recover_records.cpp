// Recover's records step: whole records without their level are skipped, values that are
// not well formed are skipped, and every field the records use is noted in "Flds".
#include <cstring>

#include "engine.h"
#include "engine_record_layer.h"
#include "file_settings.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_layer_internal.h"
#include "recover_run.h"
#include "serial_key.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kRecordsStep = 4;
constexpr uint8_t kFirstMarkKind = 252;
constexpr uint8_t kContainerType = 5;  // a record's marks from (252) on stay as they are
const unsigned char kGlobalValuesKey[] = {4, 1, 3, 1, 8};  // {3}{8}
const unsigned char kGlobalValuesKind[] = {2, 1, 8};

bool IsRecordMark(const unsigned char* key) {
  return key[0] == 2 && key[1] == 1 && key[2] >= kFirstMarkKind;
}

// The field's "Flds" value: its key, with the suffix of its last repetition when its
// definition makes it repeating.
void NoteField(RecoverRun* run, const unsigned char* fieldKey, unsigned char* noted) {
  if (DbGet(run->fields, fieldKey, noted)) return;
  std::memcpy(noted, fieldKey, size_t(fieldKey[0]) + 1);
  FieldDefinition definition;
  if (FD_GetFieldDefinition(records::EngineId(run->file), fieldKey,
                            reinterpret_cast<uint8_t*>(&definition)) &&
      (definition.entryOptions & kEntryRepeating) && definition.repetitions > 1 &&
      noted[0] + 2 <= 255)
    AppendRepetition(noted, definition.repetitions);
  DbPut(run->fields, fieldKey, noted);
}

// The values of one record (or of the global values level).
void CheckValues(RecoverRun* run, FileNumber values) {
  unsigned char key[256], value[256], fieldKey[256], noted[256];
  int32_t kept = 0;
  DbRewind(values);
  while (DbNext(values, key, value)) {
    if (IsRecordMark(key)) continue;
    RecoverProgress(run, run->recordsKept);
    std::memcpy(fieldKey, key, size_t(key[0]) + 1);
    TrimSerialKey(fieldKey);
    const bool formed = fieldKey[0] > 0 && IsValidSerialKey(fieldKey) && key[0] <= fieldKey[0] + 2 &&
                        (value[0] > 0 || HasLevelMark(value));
    if (!formed) {
      DbDelete(values, key);
      ++run->counts.valuesSkipped;
      continue;
    }
    NoteField(run, fieldKey, noted);
    if (ComparePrefixed(key, noted) > 0) {
      // A repetition beyond the field's last one: nothing the user could see.
      DbDelete(values, key);
      continue;
    }
    // A container field's value names a stored container, which it then uses.
    FieldDefinition definition;
    if (FD_GetFieldDefinition(records::EngineId(run->file), fieldKey,
                              reinterpret_cast<uint8_t*>(&definition)) &&
        definition.type == kContainerType) {
      if (!IsStoredContainer(run, value)) {
        DbDelete(values, key);
        ++run->counts.valuesSkipped;
        continue;
      }
      NoteContainerUse(run, value, false);
    }
    ++kept;
  }
  if (kept > run->mostValues) run->mostValues = kept;
}

}  // namespace

void RecoverRecords(RecoverRun* run) {
  SetRecoverStep(run, kRecordsStep, run->rebuilt[1]);
  TemporaryNumber records, list, values;
  DbGetOrPutPtr(run->file, ClassItemsKey, records.n);
  DbPutPtr(run->file, AllRecordsKey, list.n);
  if (FindPathLevel(run->file, kGlobalValuesKey, values.n)) {
    CheckValues(run, values.n);
  } else {
    TemporaryNumber definitions;
    if (DbFindPtr(run->file, FieldDefinitionsClassKey, definitions.n))
      DbDelete(definitions.n, kGlobalValuesKind);
  }
  unsigned char key[256], value[256], last[256] = {0};
  DbRewind(records.n);
  while (!run->cancelled && DbNext(records.n, key, value)) {
    RecoverProgress(run, run->recordsKept);
    if (!IsRecoverItem(key, value) || !DbFindPtr(records.n, key, values.n)) {
      DbDelete(records.n, key);
      ++run->counts.recordsSkipped;
      continue;
    }
    DbPutKey(list.n, key);
    CheckValues(run, values.n);
    DbExists(records.n, key);  // back to where the walk was
    ++run->recordsKept;
    std::memcpy(last, key, size_t(key[0]) + 1);
  }
  if (run->cancelled) return;
  SetLevelCounter(run->file, last);
  StoreRecordCount(run->file, run->recordsKept);
}
