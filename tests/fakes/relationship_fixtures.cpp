// Relationship definitions stored in test files and loaded into the real tables.
#include "relationship_fixtures.h"

#include <cstring>
#include <map>
#include <vector>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "pstring.h"
#include "relationships.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

// id has its length byte first, so a one-letter id is two bytes long. related is null when the
// related file is to stay unavailable.
struct Added {
  std::string id;
  FileRecord* related;
};
// added is replayed after each load, so earlier relationships get their files again along with the
// newest. loaded keeps the last table handle of each file for freeing at reset; its keys may
// outlive their files.
struct Tables {
  std::map<FileRecord*, std::vector<Added>> added;
  std::map<FileRecord*, Handle> loaded;
};
Tables& State() {
  static Tables tables;
  return tables;
}

// The pointer is good only while the string lives unchanged.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A reference id that names no stored reference: resolving it finds no file.
const unsigned char kNoReference[] = {1, 'Z'};

// The class key and kind key joined are the path of the level below store; value is put there
// under key.
void PutLevelRecord(FileNumber store, uint8_t kind, const unsigned char* key, ConstStr255Param value) {
  unsigned char path[16], classKey[4], kindKey[4];
  MakeClassKey(kRelationshipClass, classKey);
  MakeKindKey(kindKey, kind);
  PStrConcat2(path, classKey, kindKey);
  TemporaryNumber level;
  MakePathLevel(store, path, level.n);
  DbPut(level.n, key, value);
}

void WriteRecord(FileRecord* file, const std::string& id, const RelationshipRecord& record) {
  unsigned char stored[kRelationshipRecordSize];
  RelationshipToStored(record, stored);
  Handle part = nullptr;
  PtrToHand(stored, &part, Size(sizeof stored));
  ContainerValue value;
  ClearContainerValue(&value);
  AddContainerPart(&value, "ZTRL", part, false);
  FinishContainerHeader(&value);
  // Holds the id with its length byte, so an id can have at most 7 characters here.
  unsigned char key[8];
  std::memcpy(key, id.data(), id.size());
  StoreMultiPart(file, kRelationshipClass, key, &value, false, true, false);
  DisposeContainerParts(&value);
}

// Loads the file's table afresh and resolves the entries to the files the test named.
void Reload(FileRecord* file) {
  // ResetRelationships empties loaded, so a file missing from it is either new or may still point
  // at a freed table. Its fields are cleared before LoadRelationships can see them.
  if (State().loaded.find(file) == State().loaded.end()) {
    // A table from before the last reset is freed already.
    file->relationshipTable = nullptr;
    file->relationshipCount = 0;
  }
  LoadRelationships(file);
  State().loaded[file] = file->relationshipTable;
  // Read after the load, which may have put another table in place.
  auto* entries = reinterpret_cast<RelationshipEntry*>(
      file->relationshipTable ? *file->relationshipTable : nullptr);
  for (const Added& a : State().added[file])
    for (int16_t i = 0; entries && i < file->relationshipCount; ++i)
      if (entries[i].state != kRelationshipFree && entries[i].id[0] + 1 == int(a.id.size()) &&
          std::memcmp(entries[i].id, a.id.data(), a.id.size()) == 0 && a.related != nullptr) {
        entries[i].related = a.related;
        entries[i].state = kRelationshipResolved;
      }
}

// The result points into the table's own block, so it must not be used after a Reload. It is null
// when the file has no table or no entry has the id. An entry with id[0] of 1 can match only a
// two-byte id.
RelationshipEntry* Entry(FileRecord* file, const std::string& id) {
  auto* entries = reinterpret_cast<RelationshipEntry*>(
      file->relationshipTable ? *file->relationshipTable : nullptr);
  for (int16_t i = 0; entries && i < file->relationshipCount; ++i)
    if (entries[i].id[0] + 1 == int(id.size()) && std::memcmp(entries[i].id, id.data(), id.size()) == 0)
      return &entries[i];
  return nullptr;
}

}  // namespace

namespace fakes {

void ResetRelationships() {
  // The files themselves may be gone: only the tables loaded here are freed.
  for (auto& [file, table] : State().loaded)
    if (table != nullptr) DisposeHandle(table);
  State().loaded.clear();
  State().added.clear();
}

void AddRelationshipTo(FileRecord* file, const std::string& name, const std::string& id,
                       FileRecord* related) {
  RelationshipRecord record;
  // A relationship of the file to itself is stored with a null reference; other files get
  // kNoReference, and Reload then sets the file on the entry.
  MakeRelationshipRecord(&record, nullptr, related == file ? nullptr : kNoReference, nullptr,
                         nullptr, 0, true);
  StoreRelationship(file, name, id, record);
  // Recorded before Reload, which sets files only for the relationships listed in added.
  State().added[file].push_back({id, related});
  Reload(file);
}

void StoreRelationship(FileRecord* file, const std::string& name, const std::string& id,
                       const RelationshipRecord& record) {
  WriteRecord(file, id, record);
  Str255 text;
  CStrToPStrMax(name.c_str(), 255, text);
  PutLevelRecord(file->settingsStore, 31, U(id), text);
  // The next free position of the item list.
  unsigned char path[16], classKey[4], kindKey[4];
  MakeClassKey(kRelationshipClass, classKey);
  MakeKindKey(kindKey, 3);
  PStrConcat2(path, classKey, kindKey);
  // Positions start at 0: with two keys already in the list, the new item gets position 2. If the
  // list level is not found, count stays 0.
  uint32_t count = 0;
  TemporaryNumber list;
  if (FindPathLevel(file->settingsStore, path, list.n)) {
    DbRewind(list.n);
    unsigned char key[256];
    while (DbNextKey(list.n, key)) ++count;
  }
  unsigned char position[8];
  MakeLongKey(count, position);
  PutLevelRecord(file->settingsStore, 3, position, U(id));
}

void SetRelationshipMatch(FileRecord* file, const std::string& id, const std::string& matchHere,
                          const std::string& matchThere, int16_t options) {
  RelationshipEntry* entry = Entry(file, id);
  if (entry == nullptr) return;
  // The change is made on a copy and goes through the store, so the table receives it by loading,
  // as it does a new relationship.
  RelationshipRecord record = entry->record;
  // An empty match is passed as a single length byte of 0. The temporary strings last until the
  // call returns, so the pointers from U stay good during it.
  MakeRelationshipRecord(&record, U(matchHere.empty() ? std::string(1, '\0') : matchHere), nullptr,
                         U(matchThere.empty() ? std::string(1, '\0') : matchThere), nullptr,
                         uint16_t(options), false);
  WriteRecord(file, id, record);
  Reload(file);
}

}  // namespace fakes
