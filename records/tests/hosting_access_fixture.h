// What the tests of the host's access checks share: keys and paths, the served file's password
// items written straight into the host's store, and the raw commands and stores of a guest
// that skips its own checks.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "file_numbers.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "loopback_guests.h"
#include "password_records.h"
#include "stored_record_access.h"

namespace loopback {

// A key's bytes, its length byte first.
inline std::string Text(const uint8_t* key) {
  return std::string(reinterpret_cast<const char*>(key), key[0] + 1u);
}

// The path of kinds, then last's bytes (none for nil).
inline std::vector<uint8_t> Path(std::initializer_list<uint8_t> kinds, const uint8_t* last) {
  std::vector<uint8_t> path{0};
  for (uint8_t k : kinds) path.insert(path.end(), {1, k});
  if (last != nullptr) path.insert(path.end(), last + 1, last + 1 + last[0]);
  path[0] = uint8_t(path.size() - 1);
  return path;
}

// The level below f at key, found by a raw command; kNoFileNumber without one.
inline FileNumber Level(FileNumber f, const uint8_t* key) {
  if (f == kNoFileNumber) return kNoFileNumber;
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  if (DbFindPtr(f, key, level)) return level;
  FreeFileNumber(level);
  return kNoFileNumber;
}

// What the guest's own store holds at path after a copy from the host.
inline std::string LocalValue(FileNumber local, const std::vector<uint8_t>& path,
                              const uint8_t* key) {
  TemporaryNumber level;
  if (!FindPathLevel(local, path.data(), level.n)) return "<no level>";
  Str255 value;
  if (!DbGet(level.n, key, value)) return "<none>";
  return std::string(reinterpret_cast<char*>(value + 1), value[0]);
}

// A guest's own store for the copies it takes, made anew at path.
inline FileNumber OwnStore(const std::string& path) {
  FileNumber local = kNoFileNumber;
  NewFileNumber(&local);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  OSDelete(path.c_str());
  return DbCreateFile(local, name, 0) ? local : kNoFileNumber;
}

// A password item of the served file: password's record with its privilege word, and a
// groups class naming group.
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
