/*
 * Carries field definitions along when a guest packs the field definitions class. On the host,
 * AddDefinitionsToGuestPack builds a copy of the class in the temporary store, under a key made
 * from the session number, adds a level of definitions and points the caller's bulkId at the
 * result. The drop functions rebuild the same key to delete that copy. On the guest,
 * TakeFetchedDefinitions reads the added level back, stores each definition and removes the level.
 */
#include "guest_definition_copies.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_command_serve.h"
#include "file_record.h"
#include "guest_access_internal.h"
#include "guest_sessions.h"
#include "kind_keys.h"
#include "layout_design_checks.h"
#include "lock_table.h"
#include "record_layer_internal.h"

namespace {

// Below the class: the definitions, keyed by field key. No kind of the class uses it.
constexpr uint8_t kCarriedDefinitions = 0xC6;
// At the root of the host's temporary store: a guest session's copy of the class.
constexpr uint8_t kDefinitionsCopy = 0xC6;
constexpr uint8_t kFieldLevels = 5;

// Three engine ids that live as long as the scope, so every early return gives them back. The -1
// start marks an id not yet taken: when Get stops partway, the destructor frees only those that
// are not negative.
struct Ids {
  int16_t id[3] = {-1, -1, -1};
  bool Get() {
    for (int16_t& i : id)
      if (LocalGetNewId(&i) != kEngNoErr) return false;
    return true;
  }
  ~Ids() {
    for (int16_t i : id)
      if (i >= 0) LocalFreeId(i);
  }
};

// Writes five bytes, the length byte included, with the session number high byte first: session
// 0x0102 gives 4, 3, 0xC6, 1, 2.
void CopyKeyOf(unsigned char* key, uint16_t session) {
  key[0] = 4;
  key[1] = 3;
  key[2] = kDefinitionsCopy;
  key[3] = uint8_t(session >> 8);
  key[4] = uint8_t(session & 0xFF);
}

// Outside a guest's request the number is 0, which no transport session has, so the key cannot
// match a guest's copy.
void CopyKey(unsigned char* key) {
  CopyKeyOf(key, CurrentGuestSession != nullptr ? CurrentGuestSession->sessionId : 0);
}

// Works through an id of its own, so the caller's temporary store id stays where it is. The result
// of the delete is ignored: a copy that does not exist is no error.
void DropCopy(int16_t temporary, const unsigned char* copyKey) {
  int16_t root = -1;
  if (temporary < 0 || LocalGetNewId(&root) != kEngNoErr) return;
  if (LocalCopyPtr(temporary, root) == kEngNoErr) LocalDelete(root, copyKey);
  LocalFreeId(root);
}

// The -1 for no current file is tested by the callers before any engine call uses it.
int16_t HostTemporaryStore() {
  return CurrentFileRecord != nullptr ? LocalStoreId(CurrentFileRecord->temporaryStore) : -1;
}

const unsigned char* Bytes(const std::string& key) {
  return reinterpret_cast<const unsigned char*>(key.data());
}

}  // namespace

Boolean AddDefinitionsToGuestPack(FileNumber fileNumber, const unsigned char* key,
                                  int16_t bulkId) {
  // True here means there is nothing to add, and bulkId stays as it was. The length bytes are
  // compared first, so memcmp reads no further than both keys reach.
  if (CurrentGuestSession == nullptr || key[0] != FieldDefinitionsClassKey[0] ||
      std::memcmp(key, FieldDefinitionsClassKey, size_t(key[0]) + 1) != 0)
    return true;
  const unsigned char root[1] = {0};
  if (!AddressesMainLevel(fileNumber, root)) return true;
  const int16_t temporary = HostTemporaryStore();
  const int16_t definitions = LocalStoreId(fileNumber);
  if (temporary < 0 || definitions < 0) return false;
  Ids ids;  // the temporary store's root, the copy, the level of definitions
  if (!ids.Get() || LocalCopyPtr(temporary, ids.id[0]) != kEngNoErr) return false;
  unsigned char copyKey[8];
  CopyKey(copyKey);
  // A copy left by the session's earlier pack goes first, so none of its entries mix with the new
  // ones.
  LocalDelete(ids.id[0], copyKey);
  if (LocalPutPtr(ids.id[0], copyKey, ids.id[1]) != kEngNoErr) return false;
  // What the guest may see of the class (bulkId may already walk a filtered copy).
  for (const std::string& entry : guestaccess::LevelKeys(bulkId))
    if (LocalMakeCopy(bulkId, Bytes(entry), ids.id[1], Bytes(entry), 0) != kEngNoErr) return false;
  unsigned char carried[4], fields[4];
  MakeKindKey(carried, kCarriedDefinitions);
  MakeKindKey(fields, kFieldLevels);
  // An entry copied from the class under this key would otherwise end up among the definitions
  // sent.
  LocalDelete(ids.id[1], carried);
  if (LocalPutPtr(ids.id[1], carried, ids.id[2]) != kEngNoErr) return false;
  Ids levels;
  if (!levels.Get() || LocalCopyPtr(ids.id[1], levels.id[0]) != kEngNoErr) return false;
  // The field list is read from the copy, not from the class itself, so a field filtered out of
  // the guest's view gets no definition either.
  if (LocalGetPtr(levels.id[0], fields, levels.id[1])) {
    for (const std::string& field : guestaccess::LevelKeys(levels.id[1])) {
      uint8_t definition[kFieldDefinitionSize];
      // A field without a definition is passed over, while a definition that cannot be written
      // fails the whole pack.
      if (!FD_GetFieldDefinition(definitions, Bytes(field), definition)) continue;
      int16_t length = kFieldDefinitionSize;
      if (LocalPut(ids.id[2], Bytes(field), definition, &length) != kEngNoErr) return false;
    }
  }
  // Done last because bulkId is the source of the copying above; a failure before this point
  // leaves it on the level the caller gave.
  return LocalCopyPtr(ids.id[1], bulkId) == kEngNoErr;
}

void DropGuestDefinitionsCopy() {
  unsigned char copyKey[8];
  CopyKey(copyKey);
  DropCopy(HostTemporaryStore(), copyKey);
}

void DropGuestDefinitionsCopyOf(const FileRecord* file, uint16_t session) {
  unsigned char copyKey[8];
  CopyKeyOf(copyKey, session);
  DropCopy(file != nullptr ? LocalStoreId(file->temporaryStore) : -1, copyKey);
}

void TakeFetchedDefinitions(FileNumber store) {
  if (!records::IsLocal(store)) return;
  TemporaryNumber fieldsClass, carried;
  unsigned char carriedKey[4];
  MakeKindKey(carriedKey, kCarriedDefinitions);
  // A class that arrived without the extra level leaves the store's definitions untouched.
  if (!DbFindPtr(store, FieldDefinitionsClassKey, fieldsClass.n) ||
      !DbFindPtr(fieldsClass.n, carriedKey, carried.n))
    return;
  const int16_t id = records::EngineId(store);
  unsigned char key[256];
  uint8_t definition[kEngMaxData + 2];
  int16_t length = 0;
  DbRewind(carried.n);
  // FD_PutFieldDefinition is given no length, so an entry of another size is skipped here. It
  // still disappears with the level below.
  while (DbNextData(carried.n, key, definition, &length))
    if (length == kFieldDefinitionSize) FD_PutFieldDefinition(id, key, definition);
  DbDelete(fieldsClass.n, carriedKey);
}
