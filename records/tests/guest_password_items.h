// The password items the hosting tests store in a served file: a password's record with its
// privilege word, and a groups class naming the item's group.
#pragma once

#include <cstring>

#include "file_numbers.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "loopback_guests.h"
#include "password_records.h"
#include "stored_record_access.h"

namespace loopback {

inline bool StorePasswordItem(FileNumber store, const uint8_t* item, const char* password,
                              PrivilegeWord word, uint32_t passwordKey, const uint8_t* group) {
  Str255 text;
  text[0] = uint8_t(std::strlen(password));
  std::memcpy(text + 1, password, text[0]);
  PasswordRecord record;
  EncodePasswordRecord(text, word, record, passwordKey);
  TemporaryNumber level, groups;
  MakePathLevel(store, item, level.n);
  if (!DbPutPrivilegeRecord(level.n, PrivilegeRecordsKey, record)) return false;
  DbPutPtr(level.n, GroupsClassKey, groups.n);
  Put(groups.n, group, "");
  return true;
}

}  // namespace loopback
