// The uses of stored container values that records and global values hold: a record's
// container fields walked when it is duplicated or deleted, the whole pool recounted after
// a bulk deletion, and the file's container fields listed one by one.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kContainerType = 5;
constexpr uint8_t kItemsKind = 5;
constexpr uint8_t kHeaderKind = 1;
constexpr uint8_t kContainerMarksKind = 15;
constexpr int kItemKeyRoom = 6;  // an item key with its length byte

std::string Counted(const unsigned char* s) {
  return std::string(reinterpret_cast<const char*>(s), size_t(s[0]) + 1);
}

// The field keys listed in a level of container field markers.
std::set<std::string> ContainerFieldKeys(FileNumber fieldList) {
  std::set<std::string> keys;
  unsigned char key[256];
  DbRewind(fieldList);
  while (DbNextKey(fieldList, key))
    if (key[0] > 0) keys.insert(Counted(key));
  return keys;
}

// The item keys that the container values of a level name, once per value (a record's
// repetitions included: each key is cut back to its field key).
std::vector<std::string> NamedItems(const std::set<std::string>& fields, FileNumber values) {
  std::vector<std::string> items;
  unsigned char key[256], value[256], fieldKey[256];
  DbRewind(values);
  while (DbNext(values, key, value)) {
    if (value[0] == 0 || value[0] >= kItemKeyRoom) continue;  // empty, a level or not a key
    std::memcpy(fieldKey, key, size_t(key[0]) + 1);
    TrimSerialKey(fieldKey);
    if (fields.count(Counted(fieldKey)) != 0) items.push_back(Counted(value));
  }
  return items;
}

// Serial keys in numeric order (their byte order), shorter keys first.
bool KeyBefore(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The field keys of the items level {3}{5} of a store, in key order.
std::set<std::string, decltype(&KeyBefore)> FieldItems(FileNumber store) {
  std::set<std::string, decltype(&KeyBefore)> keys(&KeyBefore);
  TemporaryNumber items;
  if (!FindPathLevel(store, FieldDefinitionItemsKey, items.n)) return keys;
  unsigned char key[256];
  DbRewind(items.n);
  while (DbNextKey(items.n, key))
    if (IsValidSerialKey(key)) keys.insert(Counted(key));
  return keys;
}

}  // namespace

void AdjustRecordContainerUses(FileRecord* record, FileNumber containerFields,
                               FileNumber recordLevel, Boolean retain) {
  if (record == nullptr || containerFields == kNoFileNumber || recordLevel == kNoFileNumber) return;
  const std::set<std::string> fields = ContainerFieldKeys(containerFields);
  if (fields.empty()) return;
  for (const std::string& item : NamedItems(fields, recordLevel)) {
    const unsigned char* key = reinterpret_cast<const unsigned char*>(item.data());
    if (retain)
      RetainMultiPart(record, kContainerFieldClass, key);
    else
      ReleaseMultiPart(record, kContainerFieldClass, key);
  }
}

Boolean FindContainerFieldList(FileRecord* record, FileNumber fieldList) {
  unsigned char path[8], marks[4];
  MakeKindKey(marks, kContainerMarksKind);
  PStrConcat2(path, FieldDefinitionsClassKey, marks);
  return FindPathLevel(record->mainFile, path, fieldList);
}

void RecountContainerUses(FileRecord* record) {
  // Uses the global values still hold, by item.
  std::set<std::string> fields;
  {
    TemporaryNumber list;
    if (FindContainerFieldList(record, list.n)) fields = ContainerFieldKeys(list.n);
  }
  std::multiset<std::string> globalUses;
  TemporaryNumber globals;
  unsigned char globalsPath[8];
  PStrConcat2(globalsPath, FieldDefinitionsClassKey, OrderTreeKey);  // {3}{8}
  if (!fields.empty() && FindPathLevel(record->settingsWriteStore, globalsPath, globals.n))
    for (const std::string& item : NamedItems(fields, globals.n)) globalUses.insert(item);

  unsigned char classKey[4], kind[4], path[8];
  MakeClassKey(kContainerFieldClass, classKey);
  MakeKindKey(kind, kItemsKind);
  PStrConcat2(path, classKey, kind);
  TemporaryNumber items, item;
  if (!FindPathLevel(record->mainFile, path, items.n)) return;
  std::vector<std::string> keys;
  unsigned char key[256];
  DbRewind(items.n);
  while (DbNextKey(items.n, key)) keys.push_back(Counted(key));
  unsigned char headerKey[4];
  MakeKindKey(headerKey, kHeaderKind);
  for (const std::string& k : keys) {
    const unsigned char* itemKey = reinterpret_cast<const unsigned char*>(k.data());
    ContainerValue header;
    if (!ReadMultiPartHeader(record, kContainerFieldClass, itemKey, &header, false, false))
      continue;
    const uint32_t uses = header.layoutUseCount + uint32_t(globalUses.count(k));
    if (uses == 0) {
      ReleaseMultiPartUse(record, kContainerFieldClass, itemKey, &header, false, false);
    } else if (uses != header.useCount && DbFindPtr(items.n, itemKey, item.n)) {
      Str255 stored;
      if (!DbGetMultiPartHeader(item.n, headerKey, stored)) continue;
      std::memcpy(stored + 6, &uses, 4);  // the use count, in memory order until written
      DbPutMultiPartHeader(item.n, headerKey, stored);
    }
  }
}

Boolean NextContainerField(RecordCursor* cursor, unsigned char* fieldKey, StringPtr fieldName,
                           Boolean restart) {
  if (cursor == nullptr || cursor->file == nullptr) return false;
  FileRecord* file = cursor->file;
  // The definitions store first, then the file's other field store where it has one.
  auto keys = FieldItems(file->settingsStore);
  if (file->settingsWriteStore != file->settingsStore)
    for (const std::string& k : FieldItems(file->settingsWriteStore)) keys.insert(k);
  const std::string after = restart || fieldKey[0] == 0 ? std::string() : Counted(fieldKey);
  for (const std::string& k : keys) {
    if (!after.empty() && !KeyBefore(after, k)) continue;
    const unsigned char* key = reinterpret_cast<const unsigned char*>(k.data());
    FieldDefinition definition;
    if (!ReadFieldDefinition(file, key, &definition) || definition.type != kContainerType) continue;
    std::memcpy(fieldKey, key, k.size());
    GetFieldName(file, key, fieldName);
    return true;
  }
  return false;
}
