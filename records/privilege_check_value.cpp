// The check value of the privilege records: computed, stored, and verified at a local open.
// (Apart from the records themselves, so that a host that only looks passwords up does not
// bring in the open's verification.)
#include <cstring>

#include "engine_record_layer.h"
#include "error_alerts.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "password_records.h"

namespace {

// Files written with another seed fail verification: it is part of the file format.
constexpr uint32_t kCheckValueSeed = 0x48424D31;

// A stored record read whole into a buffer with room for four zero bytes behind it.
struct StoredValue {
  unsigned char bytes[256 + 4] = {};
};

}  // namespace

void PrivilegeRecordsCheckValue(FileNumber passwords, unsigned char* value) {
  uint32_t v = kCheckValueSeed;
  TemporaryNumber item;
  EngineKey key;
  DbRewind(passwords);
  while (DbNextKey(passwords, key)) {
    DbSetPtr(passwords, item.n);
    StoredValue r;
    if (!DbGet(item.n, PrivilegeRecordsKey, r.bytes)) continue;
    const int length = r.bytes[0];
    if (length != r.bytes[kPasswordSaltOffset] + 36) ++v;
    for (int i = 1; i <= (length + 4) / 4; ++i) {
      const unsigned char* w = r.bytes + 4 * (i - 1);
      v ^= uint32_t(w[0]) << 24 | uint32_t(w[1]) << 16 | uint32_t(w[2]) << 8 | w[3];
    }
    WipePasswordBytes(r.bytes, sizeof r.bytes);
  }
  value[0] = 5;
  value[1] = 0;
  value[2] = uint8_t(v >> 24);
  value[3] = uint8_t(v >> 16);
  value[4] = uint8_t(v >> 8);
  value[5] = uint8_t(v);
}

Boolean StorePrivilegeRecordsCheckValue(FileNumber databaseStore) {
  TemporaryNumber passwords;
  MakePathLevel(databaseStore, PasswordItemsPath(), passwords.n);
  unsigned char value[kCheckValueSize];
  PrivilegeRecordsCheckValue(passwords.n, value);
  TemporaryNumber level;
  unsigned char last[256];
  if (!FindPathParent(databaseStore, CheckValuePath(), level.n, last)) return false;
  return DbPut(level.n, last, value);
}

namespace {

Boolean PrivilegeStructureSound(FileNumber databaseStore) {
  TemporaryNumber passwords, level, classLevel;
  if (!FindPathLevel(databaseStore, PasswordItemsPath(), passwords.n)) return false;
  unsigned char computed[kCheckValueSize];
  PrivilegeRecordsCheckValue(passwords.n, computed);
  unsigned char last[256];
  Str255 stored;
  if (!FindPathParent(databaseStore, CheckValuePath(), level.n, last) ||
      !DbGet(level.n, last, stored) || std::memcmp(stored, computed, kCheckValueSize) != 0)
    return false;
  // The class holds the password level (5) and perhaps the groups (14), nothing else.
  if (!DbFindPtr(databaseStore, PasswordsClassKey, classLevel.n)) return false;
  EngineKey key;
  DbExists(classLevel.n, EndKey);
  if (!DbPrevKey(classLevel.n, key)) return false;
  if (std::memcmp(key, GroupsClassKey, 3) == 0 && !DbPrevKey(classLevel.n, key)) return false;
  if (std::memcmp(key, PasswordItemsKey, 3) != 0) return false;
  return !DbPrevKey(classLevel.n, key);
}

}  // namespace

Boolean VerifyPrivilegeRecords(FileNumber databaseStore) {
  if (PrivilegeStructureSound(databaseStore)) return true;
  ShowErrorAlert(kPrivilegesDamaged);
  return false;
}
