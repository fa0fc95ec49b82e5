// The per-record pass of a structure change.
#include "structure_change_pass.h"

#include <cstring>

#include "edit_sessions.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "record_cursors.h"
#include "serial_key.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Applies a set of field changes to one record at a time. UpdateRecordForChanges is handed each
// record by a walk, opens an edit, then for each change deletes the field's values or flattens
// them to short text, marks repetitions for re-indexing, and may recompute dependents before
// closing the edit. Values of former global fields are handled in the first record whose edit
// begins; the globalsDone flag in the shared pass carries that from record to record.
constexpr uint8_t kChangedSetLevel = 250;
constexpr unsigned char kReturn = 13, kSpace = 32;

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Whether an entry of a record level belongs to the field: its serial part is the field key.
bool BelongsTo(const unsigned char* entryKey, ConstStr255Param fieldKey) {
  if (entryKey[0] < fieldKey[0] || entryKey[0] == 0) return false;
  unsigned char plain[256];
  std::memcpy(plain, entryKey, size_t(entryKey[0]) + 1);
  TrimSerialKey(plain);
  return SameKey(plain, fieldKey);
}

void DeleteStyles(FileNumber level, const unsigned char* key) {
  unsigned char k[256];
  StyleRunsKey(key, k);
  DbDelete(level, k);
  ParagraphStyleKey(key, k);
  DbDelete(level, k);
  StyleMaskKey(key, k);
  DbDelete(level, k);
}

}  // namespace

// Works in two steps: matching keys are gathered first and deleted after the walk, so DbNextKey
// never steps through a level that is losing entries. Each gathered string keeps its length byte
// in front, which lets it go straight back to DbDelete as a key.
void DeleteFieldValues(RecordCursor* cursor, ConstStr255Param fieldKey, Boolean formerGlobal) {
  FileNumber level = kNoFileNumber;
  if (!AcquireCursorPtr(cursor, formerGlobal ? kGlobalValuesPtr : kRecordLevelPtr, &level)) return;
  std::vector<std::string> doomed;
  unsigned char key[256];
  DbRewind(level);
  while (DbNextKey(level, key))
    if (BelongsTo(key, fieldKey)) doomed.emplace_back(reinterpret_cast<char*>(key), key[0] + 1u);
  for (const std::string& k : doomed) DbDelete(level, reinterpret_cast<const unsigned char*>(k.data()));
  ReleaseCursorPtr(cursor, &level);
  // Values of a former global field are not in the cursor's record, so that record is not marked
  // modified for them.
  if (!doomed.empty() && !formerGlobal) MarkRecordModified(cursor);
}

void FlattenFieldText(RecordCursor* cursor, ConstStr255Param fieldKey) {
  FieldRef ref;
  if (!FieldRefFromParts(cursor->file, nullptr, fieldKey, &ref)) return;
  const int16_t repetitions = GetFieldRepetitions(cursor->file, fieldKey);
  for (int16_t r = 1; r <= repetitions; r++) {
    if (!SetFieldRefRepetition(&ref, r)) break;
    Handle data = NewHandle(0);
    FieldValue value;
    InitFieldValue(nullptr, data, 0, &value);
    const bool read = GetFieldValue(cursor, &ref, &value) == 0;
    const int32_t length = value.length;
    const bool styled = value.styleRuns != nullptr || value.paraStyle != nullptr;
    // Length and style state are taken before this call because it ends the value's use; the text
    // itself is still read from data, which is disposed separately below.
    DisposeFieldValue(&value);
    if (read && length > 0) {
      Str255 text;
      const int32_t kept = length > 255 ? 255 : length;
      text[0] = uint8_t(kept);
      std::memcpy(text + 1, *data, size_t(kept));
      // A 300-character text keeps 255 and counts as changed; so does a 10-character one with
      // styles. A plain 10-character text without returns stays as stored.
      bool changed = kept != length || styled;
      for (int i = 1; i <= kept; i++)
        if (text[i] == kReturn) {
          text[i] = kSpace;
          changed = true;
        }
      FileNumber level = kNoFileNumber;
      if (changed && AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) {
        unsigned char key[256];
        FieldStorageKey(&ref, cursor, key);
        MarkFieldChanged(cursor, key);
        DeleteStyles(level, key);
        DbDelete(level, key);
        DbPut(level, key, text);
        ReleaseCursorPtr(cursor, &level);
      }
    }
    DisposeHandle(data);
  }
}

int16_t UpdateRecordForChanges(void* data, RecordCursor* cursor) {
  auto* pass = static_cast<StructureChangePass*>(data);
  // Skipping here leaves globalsDone untouched, so the next record that can be edited still
  // handles the globals.
  if (BeginRecordEdit(cursor, true) != 0) return 0;
  for (const StructureChangePass::Entry& e : pass->changes) {
    const unsigned char* field = reinterpret_cast<const unsigned char*>(e.fieldKey.data());
    const unsigned char* flag = e.record.bytes;
    const bool formerGlobal = flag[kChangeOldKind] == kFieldKindGlobal;
    if (formerGlobal && pass->globalsDone) continue;
    // Removal wins over flattening: a field with both flags set has no text left to flatten.
    if (flag[kChangeRemoveValues] || flag[kChangeRemoveCalculatedValues])
      DeleteFieldValues(cursor, field, formerGlobal);
    else if (flag[kChangeFlattenText])
      FlattenFieldText(cursor, field);
    if (flag[kChangeReindex] && !flag[kChangeDeleted]) {
      const int16_t repetitions = GetFieldRepetitions(cursor->file, field);
      // With 3 repetitions this marks the bare field key, then the key with suffix 2, then with
      // suffix 3, since repetition 1 has no suffix.
      for (int16_t r = 1; r <= repetitions; r++) {
        unsigned char key[256];
        const unsigned char none[1] = {0};
        MakeFieldRefKey(none, field, r, key);
        MarkFieldChanged(cursor, key);
      }
    }
  }
  // A former global field's values live in the one globals record: one pass is enough.
  if (!pass->globalsDone) {
    pass->globalsDone = true;
    // Dropping the stored change records keeps a later recovery from repeating the globals work.
    // The entries in pass->changes remain, which is why the loop above has to skip them by
    // globalsDone.
    for (const StructureChangePass::Entry& e : pass->changes)
      if (e.record.bytes[kChangeOldKind] == kFieldKindGlobal)
        DeleteFieldChange(cursor->file, reinterpret_cast<const unsigned char*>(e.fieldKey.data()));
  }
  if (pass->recompute) {
    unsigned char source[4];
    // Must be the same level number EndStructureChange uses when it fills the changed set in the
    // temporary store.
    MakeKindKey(source, kChangedSetLevel);
    UpdateDependentFields(cursor, source, 0, false, false, false);
  }
  EndRecordEdit(cursor);
  if (pass->hook != nullptr) pass->hook(kStructureChangeRecordDone);
  return 0;
}
