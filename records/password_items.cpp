/*
 * Edits the password and group records of a file's store and answers the questions that come
 * before saving them. Passwords are items with a level of their own, groups are plain key-to-name
 * records, and both take their key from a serial counter in the class level above. Membership and
 * access are records under the group's key in a group level below a password, field or layout
 * item, so adding or deleting a group walks those items. Password edits write the item first and
 * the privilege check value last.
 */
#include "password_items.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "scramble.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "tb_text.h"

namespace {

// (23)(5) and (23)(14): the levels whose kind-0 records count the items.
const unsigned char kPasswordClassPath[] = {4, 1, 23, 1, 5};
const unsigned char kGroupClassPath[] = {4, 1, 23, 1, 14};

// Byte 0 is the key's length. Comparing it first keeps a key from matching a longer one that
// starts alike: {1, 5} and {2, 5, 0} differ before any content is read.
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// A password record and its text, wiped when they go.
struct Secret {
  // The destructor covers early returns too, such as the one inside the loop of CheckPasswordSet,
  // so no exit needs its own wipe.
  PasswordRecord record = {};
  Str255 text = {};
  ~Secret() { WipePasswordBytes(this, sizeof *this); }
};

void Cut(ConstStr255Param text, Str255 out) {
  out[0] = text[0] > kMaxPasswordLength ? kMaxPasswordLength : text[0];
  std::memcpy(out + 1, text + 1, out[0]);
}

Boolean WriteItemRecord(FileRecord* file, FileNumber item, ConstStr255Param text,
                        PrivilegeWord word) {
  Secret s;
  EncodePasswordRecord(text, word, s.record, file->passwordKey);
  return DbPutPrivilegeRecord(item, PrivilegeRecordsKey, s.record);
}

// Calls visit(level of the item) for every item of the level path names.
template <typename Visit>
void ForEachItem(FileNumber store, const unsigned char* path, Visit visit) {
  // items keeps the place in the level while item is set anew below each record. A visitor gets
  // only item, so it can change what lies below an item without moving the walk.
  TemporaryNumber items, item;
  if (!FindPathLevel(store, path, items.n)) return;
  EngineKey key;
  DbRewind(items.n);
  while (DbNextKey(items.n, key)) {
    DbSetPtr(items.n, item.n);
    visit(item.n);
  }
}

// Every password, field and layout item of the store.
template <typename Visit>
void ForEachGuardedItem(FileNumber store, Visit visit) {
  ForEachItem(store, PasswordItemsPath(), visit);
  ForEachItem(store, FieldDefinitionItemsKey, visit);
  ForEachItem(store, LayoutItemsKey, visit);
}

}  // namespace

Boolean ReadPasswordItemText(FileRecord* file, FileNumber item, Str255 text, PrivilegeWord* word) {
  text[0] = 0;
  unsigned char stored[256 + 4] = {};
  // Even a blank password takes kPasswordSaltOffset bytes after the length byte, so a shorter
  // record is refused. text was emptied first, so a false return leaves no earlier password in it.
  if (!DbGetPrivilegeRecord(item, PrivilegeRecordsKey, stored) ||
      stored[0] < kPasswordSaltOffset) {
    WipePasswordBytes(stored, sizeof stored);
    return false;
  }
  Str255 scrambled;
  Cut(stored + kPasswordTextOffset, scrambled);
  UnscrambleString(scrambled, text, file->passwordKey);
  if (word) *word = RecordPrivilegeWord(stored);
  WipePasswordBytes(scrambled, sizeof scrambled);
  WipePasswordBytes(stored, sizeof stored);
  return true;
}

Boolean PasswordTextUnique(FileRecord* file, ConstStr255Param text,
                           const unsigned char* exceptKey) {
  TemporaryNumber passwords, item;
  if (!FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n)) return true;
  Str255 typed;
  // Stored texts were cut when written, so the typed one is cut the same way; otherwise a
  // 35-character text would not match the 31 characters kept of it.
  Cut(text, typed);
  Secret s;
  EngineKey key;
  Boolean unique = true;
  DbRewind(passwords.n);
  while (unique && DbNextKey(passwords.n, key)) {
    if (exceptKey && SameKey(key, exceptKey)) continue;
    DbSetPtr(passwords.n, item.n);
    if (ReadPasswordItemText(file, item.n, s.text, nullptr) &&
        EqualString(s.text, typed, false, true))
      unique = false;
  }
  WipePasswordBytes(typed, sizeof typed);
  return unique;
}

Boolean AddPasswordItem(FileRecord* file, ConstStr255Param text, PrivilegeWord word,
                        unsigned char* key) {
  key[0] = 0;
  TemporaryNumber counter, items, item, groups;
  MakePathLevel(file->mainFile, kPasswordClassPath, counter.n);
  MakePathLevel(file->mainFile, PasswordItemsPath(), items.n);
  if (!NextSerialKey(counter.n, key)) return false;
  DbPutPtr(items.n, key, item.n);
  Boolean ok = WriteItemRecord(file, item.n, text, word);
  // A password made while groups exist belongs to none of them, but has a group level.
  if (ok && GroupsExist(file->mainFile)) {
    DbGetOrPutPtr(item.n, GroupsClassKey, groups.n);
    if (!DbExists(groups.n, EmptyMarkerKey)) DbPutKey(groups.n, EmptyMarkerKey);
  }
  if (!ok) DbDelete(items.n, key);
  // The call stands before ok so that && does not skip it after a failed write: the check value is
  // stored again in either case.
  return StorePrivilegeRecordsCheckValue(file->mainFile) && ok;
}

Boolean ReplacePasswordItem(FileRecord* file, const unsigned char* key, ConstStr255Param text,
                            PrivilegeWord word) {
  TemporaryNumber items, item;
  Boolean ok = FindPathLevel(file->mainFile, PasswordItemsPath(), items.n) &&
               DbFindPtr(items.n, key, item.n) && WriteItemRecord(file, item.n, text, word);
  return StorePrivilegeRecordsCheckValue(file->mainFile) && ok;
}

void DeletePasswordItem(FileRecord* file, const unsigned char* key) {
  TemporaryNumber items;
  if (FindPathLevel(file->mainFile, PasswordItemsPath(), items.n)) DbDelete(items.n, key);
  StorePrivilegeRecordsCheckValue(file->mainFile);
}

PasswordSetState CheckPasswordSet(FileRecord* file) {
  TemporaryNumber passwords, item;
  if (!FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n)) return kPasswordSetValid;
  bool any = false, entire = false;
  Secret s;
  EngineKey key;
  DbRewind(passwords.n);
  while (DbNextKey(passwords.n, key)) {
    any = true;
    DbSetPtr(passwords.n, item.n);
    PrivilegeWord word = 0;
    // A blank password without the entire file is passed over like the others. With a blank
    // browse-only item and a second item holding the entire file, the loop ends with any and
    // entire both true, and the result is kPasswordSetConfirm.
    if (!ReadPasswordItemText(file, item.n, s.text, &word) || !(word & kPrivilegeEntireFile))
      continue;
    if (s.text[0] == 0) return kPasswordSetValid;  // everybody opens with the entire file
    entire = true;
  }
  if (!any) return kPasswordSetValid;
  return entire ? kPasswordSetConfirm : kPasswordSetNoEntireFile;
}

Boolean GroupsExist(FileNumber databaseStore) {
  TemporaryNumber groups;
  EngineKey key;
  if (!FindPathLevel(databaseStore, GroupItemsPath(), groups.n)) return false;
  DbRewind(groups.n);
  return DbNextKey(groups.n, key);
}

Boolean GroupNameUnique(FileNumber databaseStore, ConstStr255Param name,
                        const unsigned char* exceptKey) {
  TemporaryNumber groups;
  if (!FindPathLevel(databaseStore, GroupItemsPath(), groups.n)) return true;
  EngineKey key;
  Str255 stored;
  DbRewind(groups.n);
  while (DbNext(groups.n, key, stored)) {
    if (exceptKey && SameKey(key, exceptKey)) continue;
    if (EqualString(stored, name, false, true)) return false;
  }
  return true;
}

Boolean AddGroup(FileNumber databaseStore, ConstStr255Param name, unsigned char* key) {
  key[0] = 0;
  // Taken before the new record is put; afterwards GroupsExist would be true for the first group
  // as well.
  const Boolean first = !GroupsExist(databaseStore);
  TemporaryNumber counter, groups;
  MakePathLevel(databaseStore, kGroupClassPath, counter.n);
  MakePathLevel(databaseStore, GroupItemsPath(), groups.n);
  if (!NextSerialKey(counter.n, key)) return false;
  Str255 shown;
  Cut(name, shown);
  if (!DbPut(groups.n, key, shown)) return false;
  const unsigned char empty[1] = {0};
  TemporaryNumber grants;
  auto grant = [&](FileNumber item) {
    // The presence of a record under the group's key is the grant; its value stays empty.
    DbGetOrPutPtr(item, GroupsClassKey, grants.n);
    DbPut(grants.n, key, empty);
  };
  // The first group takes every password in; every group may see every field and layout.
  if (first) ForEachItem(databaseStore, PasswordItemsPath(), grant);
  ForEachItem(databaseStore, FieldDefinitionItemsKey, grant);
  ForEachItem(databaseStore, LayoutItemsKey, grant);
  return true;
}

Boolean RenameGroup(FileNumber databaseStore, const unsigned char* key, ConstStr255Param name) {
  TemporaryNumber groups;
  if (!FindPathLevel(databaseStore, GroupItemsPath(), groups.n) || !DbExists(groups.n, key))
    return false;
  // Only the name under the key changes. Grants and memberships refer to the key, so they survive
  // a rename.
  Str255 shown;
  Cut(name, shown);
  return DbPut(groups.n, key, shown);
}

void DeleteGroup(FileNumber databaseStore, const unsigned char* key) {
  TemporaryNumber groups;
  if (!FindPathLevel(databaseStore, GroupItemsPath(), groups.n)) return;
  unsigned char gone[256];
  std::memcpy(gone, key, size_t(key[0]) + 1);
  DbDelete(groups.n, gone);
  // Asked after the delete, so it tells whether another group is left. If none is, the items lose
  // their whole group level, empty markers included; otherwise only the record under the deleted
  // key goes, and items without a group level are left alone.
  const Boolean last = !GroupsExist(databaseStore);
  TemporaryNumber grants;
  ForEachGuardedItem(databaseStore, [&](FileNumber item) {
    if (last)
      DbDelete(item, GroupsClassKey);
    else if (DbFindPtr(item, GroupsClassKey, grants.n))
      DbDelete(grants.n, gone);
  });
}
