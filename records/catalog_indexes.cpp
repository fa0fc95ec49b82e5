// The catalog's own indexes beside the fields' levels: the user's field order {3}{3}, the type
// index {3}{2}{t}, the container markers {3}{15} and the field count {3}{4}; their repair when
// a window is made, and the presence flags of the file record.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_formats_internal.h"
#include "file_record.h"
#include "key_paths.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kCatalogClass = 3;
constexpr uint8_t kTypeIndex = 2, kFieldOrder = 3, kFieldCount = 4, kFieldLevels = 5,
                  kContainerMarks = 15;
constexpr uint8_t kTypeContainer = 5;
constexpr uint8_t kTypeSubLevels = 8;
constexpr uint8_t kDependencyTable = 14;
const unsigned char kEmptyKey[1] = {0};
const unsigned char kNoValue[1] = {0};

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The type-index sub-level of a field's kind and type; 0 for none.
uint8_t TypeSlot(uint8_t kind, uint8_t type) {
  // Only stored fields are filed by type; the other kinds have one slot each whatever their type.
  // A global container field therefore lands in slot 8, not 5.
  switch (kind) {
    case kFieldKindStored:
      return type >= 1 && type <= kTypeContainer ? type : 0;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation:
      return 6;
    case kFieldKindSummary:
      return 7;
    case kFieldKindGlobal:
      return 8;
  }
  return 0;
}

// Keeps the length byte in front, so a two-byte key becomes a three-byte string and Bytes can hand
// it back as a key. The pointer from Bytes holds only as long as its string lives unchanged.
std::string KeyText(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), key[0] + 1u);
}
const unsigned char* Bytes(const std::string& key) {
  return reinterpret_cast<const unsigned char*>(key.data());
}

bool HasKeys(FileNumber level) {
  unsigned char key[256];
  DbRewind(level);
  return DbNextKey(level, key);
}
// True when the level below path (kind components from the root) exists and has a key.
bool PathHasKeys(FileNumber store, const unsigned char* first, const unsigned char* second) {
  catalog::ScopedNumber outer, inner;
  if (!DbFindPtr(store, first, outer.n)) return false;
  if (second == nullptr) return HasKeys(outer.n);
  return DbFindPtr(outer.n, second, inner.n) && HasKeys(inner.n);
}

}  // namespace

// The order level maps a word key, the position, to a field key. Adding appends at the last
// position plus one and removing leaves a gap: after 1, 2, 3 lose 2, the next field gets 4.
void UpdateFieldOrderList(FileNumber store, Boolean add, ConstStr255Param fieldKey) {
  catalog::ScopedNumber order;
  unsigned char key[256], value[256];
  if (add) {
    catalog::GetOrMakeKindLevel(store, kCatalogClass, kFieldOrder, order.n);
    // Called for its effect on the walk, not its result: it places the walk behind the last entry,
    // so that DbPrevKey yields the highest position. An empty level starts at 1.
    DbExists(order.n, PastLastKey);
    int16_t last = DbPrevKey(order.n, key) ? WordOfKey(key) : 0;
    MakeWordKeyOf(int16_t(last + 1), key);
    DbPut(order.n, key, fieldKey);
    return;
  }
  if (!catalog::FindKindLevel(store, kCatalogClass, kFieldOrder, order.n)) return;
  DbRewind(order.n);
  // The field key is the value here, not the key, so the entry has to be found by walking; only
  // the first match is deleted.
  while (DbNext(order.n, key, value))
    if (SameKey(value, fieldKey)) {
      DbDelete(order.n, key);
      return;
    }
}

void UpdateFieldTypeIndex(Boolean add, ConstStr255Param fieldKey, FileNumber typeIndex,
                          FileRecord* file) {
  FieldDefinition definition;
  // The slot comes from the definition as stored at this moment. When removing, call this while
  // the definition still has the kind and type the field was filed under, or the entry is sought
  // in the wrong slot.
  ReadFieldDefinition(file, fieldKey, &definition);
  uint8_t slot = TypeSlot(definition.kind, definition.type);
  if (slot == 0) return;
  unsigned char key[4];
  MakeKindKey(key, slot);
  catalog::ScopedNumber level;
  if (add) {
    DbGetOrPutPtr(typeIndex, key, level.n);
    DbPut(level.n, fieldKey, kNoValue);
  } else if (DbFindPtr(typeIndex, key, level.n)) {
    DbDelete(level.n, fieldKey);
  }
  // Container fields of every kind with a slot also get a marker, kept in the main file and not
  // beside the type index. A global one sets hasContainerFields but not hasStoredContainerFields.
  // Removing a field leaves both flags as they are; UpdateStructureFlags works them out again.
  if (definition.type != kTypeContainer) return;
  catalog::ScopedNumber marks;
  if (add) {
    catalog::GetOrMakeKindLevel(file->mainFile, kCatalogClass, kContainerMarks, marks.n);
    DbPut(marks.n, fieldKey, kNoValue);
    file->hasContainerFields = 1;
    if (definition.kind != kFieldKindGlobal) file->hasStoredContainerFields = 1;
  } else if (catalog::FindKindLevel(file->mainFile, kCatalogClass, kContainerMarks, marks.n)) {
    DbDelete(marks.n, fieldKey);
  }
}

// Keeps the order list and the type index in step for one field. The field count is not touched
// here; it changes through AdjustFieldCount.
void UpdateFieldIndexes(Boolean add, ConstStr255Param fieldKey, FileRecord* file) {
  UpdateFieldOrderList(file->settingsStore, add, fieldKey);
  catalog::ScopedNumber typeIndex;
  if (add)
    catalog::GetOrMakeKindLevel(file->settingsStore, kCatalogClass, kTypeIndex, typeIndex.n);
  else if (!catalog::FindKindLevel(file->settingsStore, kCatalogClass, kTypeIndex, typeIndex.n))
    return;
  UpdateFieldTypeIndex(add, fieldKey, typeIndex.n, file);
}

// Reads the serial key kept under kind key 0 of the catalog. The result is an empty key when the
// catalog or the entry is absent, or when the stored key is not valid.
void LastFieldKey(FileNumber store, StringPtr key) {
  key[0] = 0;
  catalog::ScopedNumber catalogLevel;
  unsigned char k[4];
  MakeKindKey(k, kCatalogClass);
  if (!DbFindPtr(store, k, catalogLevel.n)) return;
  MakeKindKey(k, 0);
  Str255 stored;
  if (DbGet(catalogLevel.n, k, stored) && IsValidSerialKey(stored))
    std::memcpy(key, stored, size_t(stored[0]) + 1);
}

// Works out the next key without storing it, so a second call gives the same answer until the
// stored key changes.
Boolean PeekNextFieldKey(FileNumber store, StringPtr key) {
  catalog::ScopedNumber catalogLevel;
  unsigned char k[4];
  MakeKindKey(k, kCatalogClass);
  key[0] = 0;
  Str255 stored;
  stored[0] = 0;
  if (DbFindPtr(store, k, catalogLevel.n)) {
    MakeKindKey(k, 0);
    if (!DbGet(catalogLevel.n, k, stored)) stored[0] = 0;
  }
  // An absent key is fine and is incremented from empty; a stored key that is not valid gives
  // false and leaves the result empty, so that no new key is derived from it.
  if (stored[0] != 0 && !IsValidSerialKey(stored)) return false;
  IncrementSerialKey(stored);
  std::memcpy(key, stored, size_t(stored[0]) + 1);
  return true;
}

void AdjustFieldCount(FileNumber store, int32_t delta) {
  catalog::ScopedNumber catalogLevel;
  unsigned char key[4];
  MakeKindKey(key, kCatalogClass);
  DbGetOrPutPtr(store, key, catalogLevel.n);
  MakeKindKey(key, kFieldCount);
  // Starting from 0 lets a catalog without a count take its first one: a delta of 1 then stores 1.
  int32_t count = 0;
  DbGetLong(catalogLevel.n, key, &count);
  DbPutLong(catalogLevel.n, key, count + delta);
}

void CreateFieldIndexLevel(FileNumber store, ConstStr255Param fieldKey) {
  catalog::ScopedNumber values, level;
  unsigned char key[4];
  MakeKindKey(key, 1);
  DbGetOrPutPtr(store, key, values.n);
  DbPutPtr(values.n, fieldKey, level.n);
  // The level is started with an empty marker key, the same one the type sub-levels get.
  DbPut(level.n, kEmptyKey, kNoValue);
}

Boolean RepairFieldIndexes(FileRecord* file) {
  FileNumber store = file->settingsStore;
  catalog::ScopedNumber catalogLevel;
  unsigned char key[256], value[256];
  MakeKindKey(key, kCatalogClass);
  bool hasCatalog = DbFindPtr(store, key, catalogLevel.n);
  auto has = [&](uint8_t kind) {
    unsigned char k[4];
    MakeKindKey(k, kind);
    return hasCatalog && DbExists(catalogLevel.n, k);
  };
  // Only these three entries decide whether a repair runs; missing container markers alone do not
  // start one.
  if (has(kFieldOrder) && has(kFieldCount) && has(kTypeIndex)) return true;
  // Checked before the first write, so a store that cannot be written is left exactly as it was.
  if (file->readOnly || !StoreIsWritable(store)) return false;
  MakeKindKey(key, kCatalogClass);
  DbGetOrPutPtr(store, key, catalogLevel.n);

  // The container markers and the type index are filed afresh.
  MakeKindKey(key, kContainerMarks);
  DbDelete(catalogLevel.n, key);
  catalog::ScopedNumber typeIndex;
  MakeKindKey(key, kTypeIndex);
  DbPutPtr(catalogLevel.n, key, typeIndex.n);
  // Every slot from 1 to 8 gets its level and empty marker, even if no field will be filed there.
  for (uint8_t t = 1; t <= kTypeSubLevels; t++) {
    catalog::ScopedNumber sub;
    MakeKindKey(key, t);
    DbPutPtr(typeIndex.n, key, sub.n);
    DbPut(sub.n, kEmptyKey, kNoValue);
  }

  // Order entries of fields that are gone are dropped; fields missing from the order are
  // appended when the counts disagree.
  std::vector<std::string> fieldKeys;
  catalog::ScopedNumber fields, order;
  if (catalog::FindKindLevel(store, kCatalogClass, kFieldLevels, fields.n)) {
    DbRewind(fields.n);
    while (DbNextKey(fields.n, key)) fieldKeys.push_back(KeyText(key));
  }
  std::set<std::string> known(fieldKeys.begin(), fieldKeys.end()), listed;
  std::vector<std::string> stale;
  catalog::GetOrMakeKindLevel(store, kCatalogClass, kFieldOrder, order.n);
  DbRewind(order.n);
  // Stale entries are only collected here and deleted after the loop, so the walk does not lose
  // its place in a level that changes under it.
  while (DbNext(order.n, key, value)) {
    if (known.count(KeyText(value)) != 0)
      listed.insert(KeyText(value));
    else
      stale.push_back(KeyText(key));
  }
  for (const std::string& k : stale) DbDelete(order.n, Bytes(k));
  // The listed keys are all known ones, so equal counts mean that no field is missing. With fields
  // A, B, C and an order of A, D, the entry for D goes, 3 differs from 1, and B and C are appended
  // behind A in the order of the field levels.
  if (fieldKeys.size() != listed.size())
    for (const std::string& k : fieldKeys)
      if (listed.count(k) == 0) UpdateFieldOrderList(store, true, Bytes(k));
  // Comes after the type index was rebuilt, and also files the container markers and sets the
  // container flags again.
  for (const std::string& k : fieldKeys) UpdateFieldTypeIndex(true, Bytes(k), typeIndex.n, file);
  MakeKindKey(key, kFieldCount);
  // Written as the number of field levels found, not adjusted from whatever count was there
  // before.
  DbPutLong(catalogLevel.n, key, int32_t(fieldKeys.size()));
  return true;
}

// Recomputes the flags from what the stores hold, so it can also clear flags that
// UpdateFieldTypeIndex only ever sets. The container markers are read from the main file,
// everything else from the settings store.
void UpdateStructureFlags(FileRecord* file) {
  FileNumber store = file->settingsStore;
  unsigned char catalogKey[4], fieldsKey[4], marksKey[4], typeKey[4], containerKey[4];
  MakeKindKey(catalogKey, kCatalogClass);
  MakeKindKey(fieldsKey, kFieldLevels);
  MakeKindKey(marksKey, kContainerMarks);
  MakeKindKey(typeKey, kTypeIndex);
  MakeKindKey(containerKey, kTypeContainer);
  file->hasFields = PathHasKeys(store, catalogKey, fieldsKey);
  file->hasContainerFields = PathHasKeys(file->mainFile, catalogKey, marksKey);
  // The container sub-level always holds its empty-key marker; a field is a second key.
  file->hasStoredContainerFields = false;
  {
    catalog::ScopedNumber catalogLevel, typeIndex, sub;
    unsigned char key[256];
    if (DbFindPtr(store, catalogKey, catalogLevel.n) &&
        DbFindPtr(catalogLevel.n, typeKey, typeIndex.n) &&
        DbFindPtr(typeIndex.n, containerKey, sub.n)) {
      DbRewind(sub.n);
      // The empty marker has length 0 and is passed over. Slot 5 holds only stored fields, so a
      // file whose only container field is global gets hasContainerFields without this flag.
      while (DbNextKey(sub.n, key))
        if (key[0] != 0) file->hasStoredContainerFields = true;
    }
  }
  unsigned char tableKey[4], createdKey[4], modifiedKey[4];
  // Spelled out as length byte 3 and three key bytes, where the neighbouring keys are
  // one-component keys from MakeKindKey.
  const unsigned char dependencyRoot[4] = {3, 2, 0xFF, 0x00};  // word key 0xFF00
  MakeKindKey(tableKey, kDependencyTable);
  MakeKindKey(createdKey, 0);
  MakeKindKey(modifiedKey, 252);
  file->hasCreationDependencies = PathHasKeys(store, tableKey, createdKey);
  file->hasModificationDependencies = PathHasKeys(store, tableKey, modifiedKey);
  file->hasDependencyBranchFF00 = PathHasKeys(store, tableKey, dependencyRoot);
}
