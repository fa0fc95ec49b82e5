// Renaming a field: its name record, its name-index entry and the labels on the layouts.
#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "layout_services.h"
#include "pstring.h"
#include "structure_catalog.h"

namespace {

// Keeps a field's name record and the index from folded names to field keys in step, and on a
// rename has the layout labels changed too. SetFieldName reads the old name first, because both
// the labels and the removal of the old index entry depend on it.
constexpr uint8_t kFieldsLevel = 5;
constexpr uint8_t kNameIndexLevel = 1;
constexpr uint8_t kNameRecord = 1;
constexpr int16_t kRenameLabels = 1;

// Adding and deleting must fold the name alike, or a removal would miss its entry.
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

void SetFieldName(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param name,
                  Boolean rename) {
  Str255 old;
  const Boolean hadName = GetFieldName(file, fieldKey, old);
  if (rename) {
    if (hadName) AddFieldToLayouts(file, fieldKey, kRenameLabels, name, old);
    BumpChangeCounts(file, fieldKey, false);
  }
  // Deleted before the new entry is added: if only the letter case changes and both names fold
  // alike, the reverse order would delete the new entry.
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
  // Indexes the clipped name, so that a later removal starting from the stored name builds the
  // same key.
  NameIndexEntry(file, stored, fieldKey, true);
}
