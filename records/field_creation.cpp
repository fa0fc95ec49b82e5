// Creating, duplicating and deleting fields.
#include <cstring>

#include "access_privileges.h"
#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "field_drafts.h"
#include "field_indexes.h"
#include "file_record.h"
#include "layout_services.h"
#include "key_paths.h"
#include "pstring.h"
#include "script_paths.h"
#include "relationships.h"
#include "serial_key.h"
#include "structure_catalog.h"
#include "text_utils.h"

namespace {

// Adds, copies and removes fields in the structure catalog, and leaves change records for the data
// work that follows when the structure change ends. New and copied fields both go through
// CreateFieldRecords, which makes the key, level, name and value index; the callers then add the
// field to the lists and indexes. Deletion asks first, then takes the catalog entries away, then
// notes what is to happen to the stored values.
constexpr uint8_t kCatalogClass = 3, kFieldLevels = 5, kNameRecord = 1, kValueIndexes = 1;

// The file whose name index MakeCopyName's test reads.
FileRecord* gNamingFile = nullptr;

// Has no parameter for the file, so gNamingFile must be set before MakeCopyName runs. A name that
// cannot be normalised counts as free.
bool NameTaken(ConstStr255Param name) {
  Str255 folded, owner;
  PStrCopy(name, folded);
  if (!NormaliseFieldName(folded)) return false;
  return LookupFieldNameKey(gNamingFile->settingsStore, folded, owner);
}

// The callback may clear the error or put another in its place; only 0 lets the caller go on, and
// without a callback an error stands.
bool Proceeds(int16_t* error, DefinitionErrorProc callback, ConstStr255Param fieldKey,
              ConstStr255Param name) {
  if (*error == 0) return true;
  if (callback != nullptr) callback(error, fieldKey, name);
  return *error == 0;
}

// The name of a script ({1} of its level); empty when it has none.
void ScriptName(FileRecord* file, ConstStr255Param scriptKey, StringPtr name) {
  name[0] = 0;
  unsigned char path[32], key[4];
  catalog::ScopedNumber level;
  if (!ScriptPath(scriptKey, path) || !FindPathLevel(file->userStateStore, path, level.n)) return;
  MakeKindKey(key, kNameRecord);
  if (!DbGet(level.n, key, name)) name[0] = 0;
}

}  // namespace

int16_t CreateFieldRecords(FileRecord* file, ConstStr255Param name, ConstStr255Param copiedKey,
                           StringPtr fieldKey) {
  FileNumber store = file->settingsStore;
  catalog::ScopedNumber top, fields, level;
  unsigned char key[4];
  MakeKindKey(key, kCatalogClass);
  DbGetOrPutPtr(store, key, top.n);
  if (!NextSerialKey(top.n, fieldKey)) return 2;
  catalog::GetOrMakeKindLevel(store, kCatalogClass, kFieldLevels, fields.n);
  if (copiedKey != nullptr && copiedKey[0] > 0 && DbExists(fields.n, copiedKey)) {
    DbMakeCopy(fields.n, copiedKey, fields.n, fieldKey, 1);
    DbFindPtr(fields.n, fieldKey, level.n);
    MakeKindKey(key, kNameRecord);
    // The copied level still carries the original's name. It goes before SetFieldName runs,
    // because that call also removes the index entry of a field's old name, which here would be
    // the original's.
    DbDelete(level.n, key);
    FieldDefinition definition;
    // The definition is kept in the engine's cache and not in this level, so copying the level
    // does not bring it along.
    ReadFieldDefinition(file, copiedKey, &definition);
    StoreFieldDefinition(file, fieldKey, &definition);
  } else {
    DbGetOrPutPtr(fields.n, fieldKey, level.n);
    GrantGroupsToNewItem(file->mainFile, level.n);
  }
  SetFieldName(file, fieldKey, name, false);
  CreateFieldIndexLevel(file->mainFile, fieldKey);
  AdjustFieldCount(store, 1);
  return 0;
}

void CreateField(FieldDraft* draft) {
  FileRecord* file = draft->file;
  if (CreateFieldRecords(file, draft->fieldName, nullptr, draft->fieldKey) != 0) return;
  // A new field has no stored definition to compare with: its options are written as given.
  WriteFieldDefinition(file, draft->fieldKey, &draft->definition, &draft->entryOptions);
  AppendFieldToLists(file, draft->fieldKey);
  UpdateFieldIndexes(true, draft->fieldKey, file);
  // Runs last because it compares with what is stored: the kind now matches, while a calculation's
  // non-empty formula, still missing there, counts as changed and is written.
  StoreFieldDraft(draft);
}

int16_t DuplicateField(FileRecord* file, ConstStr255Param fieldKey, StringPtr newKey) {
  Str255 name;
  FieldDisplayName(file, nullptr, fieldKey, name);
  gNamingFile = file;
  MakeCopyName(name, kMaxFieldNameLength, NameTaken);
  gNamingFile = nullptr;
  if (CreateFieldRecords(file, name, fieldKey, newKey) != 0) return 0;
  AppendFieldToLists(file, newKey);
  UpdateFieldIndexes(true, newKey, file);
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(file, newKey, &kind, &type);
  if (kind == kFieldKindStoredCalculation) SetFieldChangeFlag(file, newKey, kChangeDependents);
  MarkStructureChanged(file);
  return 0;
}

int16_t DeleteField(FileRecord* file, ConstStr255Param fieldKey, DefinitionErrorProc callback) {
  Str255 fieldName, user, userName;
  GetFieldName(file, fieldKey, fieldName);
  // 1. Uses, then the confirmation.
  int16_t error = 0;
  const int16_t use = FindFieldUse(file, fieldKey, 0, 0,
                                   kUseBySummaryType | kUseByField | kUseByScript | kUseByRelationship,
                                   user);
  userName[0] = 0;
  if (use == kFieldUsedByField) {
    error = kFieldUsedByFieldError;
    GetFieldName(file, user, userName);
  } else if (use == kFieldUsedByScript) {
    error = kFieldUsedByScriptError;
    ScriptName(file, user, userName);
  } else if (use == kFieldUsedByRelationship) {
    error = kFieldUsedByRelationshipError;
    GetRelationshipName(file, user, userName);
  }
  if (!Proceeds(&error, callback, fieldKey, userName)) return error;
  error = kConfirmDeleteField;
  // The error is set to the question itself, so without a callback the deletion stops here with
  // 3200.
  if (!Proceeds(&error, callback, fieldKey, nullptr)) return error;

  // 2. The field's records go.
  PushCursor(kWaitCursor);
  FieldChangeRecord change;
  // Read before the definition is replaced below: a fresh record copies the stored kind, which
  // would otherwise already be 0.
  ReadFieldChange(file, fieldKey, &change);
  const uint8_t kind = change.bytes[kChangeOldKind];
  AddFieldToLayouts(file, fieldKey, 0, fieldName, fieldName);
  unsigned char empty[1] = {0};
  // The name record lies in the field's level, so the name and its index entry are removed before
  // that level is deleted.
  SetFieldName(file, fieldKey, empty, false);
  UpdateFieldIndexes(false, fieldKey, file);
  AdjustFieldCount(file->settingsStore, -1);
  catalog::ScopedNumber fields, values;
  if (catalog::FindKindLevel(file->settingsStore, kCatalogClass, kFieldLevels, fields.n))
    DbDelete(fields.n, fieldKey);
  unsigned char key[4];
  MakeKindKey(key, kValueIndexes);
  if (DbFindPtr(file->mainFile, key, values.n)) DbDelete(values.n, fieldKey);
  // The engine keeps definitions apart from the catalog: a deleted field's reads as no kind.
  FieldDefinition gone{};
  gone.access = 1;
  gone.repetitions = 1;
  StoreFieldDefinition(file, fieldKey, &gone);
  FlushFieldDefinitions(file, fieldKey);

  // 3. What the data needs when the change ends.
  change.bytes[kChangeDeleted] = 1;
  // The kind comes from the change record, so a field that was stored when the change began and
  // has since become unstored still has its values removed.
  if (kind != kFieldKindSummary && kind != kFieldKindUnstoredCalculation)
    change.bytes[kChangeRemoveValues] = 1;
  WriteFieldChange(file, fieldKey, &change);
  MarkStructureChanged(file);
  RemoveFieldFromLists(file, fieldKey, false);
  PopCursor();
  return 0;
}
