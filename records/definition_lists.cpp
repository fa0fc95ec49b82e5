// The named definitions of classes 4 and 5 (relationships, value lists): the item list
// {class}{3} (position -> item key, in the user's order) and the item names {class}{31}
// (item key -> name). A guest copies them from the host when it lacks what it looks for.
#include <cstring>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "pstring.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kItemListKind = 3;
constexpr uint8_t kItemNamesKind = 31;

void LevelPath(int16_t definitionClass, uint8_t kind, unsigned char* path) {
  unsigned char classKey[4], kindKey[4];
  MakeClassKey(definitionClass, classKey);
  MakeKindKey(kindKey, kind);
  PStrConcat2(path, classKey, kindKey);
}

// A request for the user store falls back to the settings store when the file has no user store.
FileNumber StoreOf(FileRecord* record, Boolean user) {
  return user && FileHasUserStore(record) ? record->userStateStore : record->settingsStore;
}

// On success the caller owns the number and must free it; true says that a number was allocated,
// not that the level holds anything.
Boolean OpenLevel(FileRecord* record, int16_t definitionClass, uint8_t kind, Boolean user,
                  FileNumber* fileNumber) {
  unsigned char path[16];
  LevelPath(definitionClass, kind, path);
  NewFileNumber(fileNumber);
  if (*fileNumber == kNoFileNumber) return false;
  MakePathLevel(StoreOf(record, user), path, *fileNumber);
  return true;
}

// A guest copies one level of the class from the host under the class lock.
void FetchLevel(FileRecord* record, int16_t definitionClass, uint8_t kind) {
  if (!FileIsGuest(record)) return;
  unsigned char classKey[4], kindKey[4];
  MakeClassKey(definitionClass, classKey);
  MakeKindKey(kindKey, kind);
  TemporaryNumber from, to;
  // When the host has no such class, nothing is changed in the local store.
  if (!FindPathLevel(record->mainFile, classKey, from.n)) return;
  MakePathLevel(record->settingsStore, classKey, to.n);
  // Both numbers stand at the class level, so the kind key limits the copy to the item list or the
  // names.
  DbCopySubtreeLocked(from.n, to.n, kindKey);
}

// The level is keyed by item key, so a name can only be found by reading through it. Both sides
// are folded the same way, and with equal names the first in key order wins. itemKey is left alone
// when nothing matches.
Boolean FindName(FileNumber names, ConstStr255Param name, unsigned char* itemKey) {
  Str255 wanted;
  PStrCopy(name, wanted);
  FoldNameForCompare(wanted);
  DbRewind(names);
  unsigned char key[256];
  Str255 stored;
  while (DbNext(names, key, stored)) {
    FoldNameForCompare(stored);
    // Case is ignored here but accents count.
    if (EqualString(stored, wanted, false, true)) {
      if (key[0] > 7) continue;  // not an item key
      // Copies the length byte too, so the caller's buffer needs 8 bytes for the longest key
      // accepted.
      std::memcpy(itemKey, key, size_t(key[0]) + 1);
      return true;
    }
  }
  return false;
}

// Counts the records passed, from 0, and gives -1 when the key is not listed. The count equals the
// number in the list's key as long as those run 0, 1, 2 without a gap.
int32_t FindPosition(FileNumber list, const unsigned char* itemKey) {
  DbRewind(list);
  unsigned char key[256];
  Str255 value;
  for (int32_t position = 0; DbNext(list, key, value); ++position)
    if (value[0] == itemKey[0] && EqualBytes(value, itemKey, itemKey[0] + 1)) return position;
  return -1;
}

}  // namespace

Boolean OpenDefinitionList(FileRecord* record, int16_t definitionClass, Boolean user,
                           FileNumber* fileNumber) {
  return OpenLevel(record, definitionClass, kItemListKind, user, fileNumber);
}

Boolean OpenDefinitionNameIndex(FileRecord* record, int16_t definitionClass, Boolean user,
                                FileNumber* fileNumber) {
  return OpenLevel(record, definitionClass, kItemNamesKind, user, fileNumber);
}

// The class is not needed, since the file number already stands at one class's names. name is an
// empty string whenever the result is false, except that a failed DbGet decides for itself what it
// leaves there.
Boolean LookupDefinitionName(FileNumber fileNumber, int16_t, const unsigned char* itemKey,
                             StringPtr name) {
  name[0] = 0;
  if (itemKey == nullptr || itemKey[0] == 0) return false;
  if (!DbGet(fileNumber, itemKey, name)) return false;
  if (name[0] > 60) name[0] = 60;  // names are at most 60 characters
  return true;
}

// The lock, when asked for, spans the first lookup, the fetch and the second lookup; the single
// exit gives back both the number and the lock.
Boolean LookupDefinitionNameLocked(FileRecord* record, int16_t definitionClass,
                                   const unsigned char* itemKey, StringPtr name, Boolean lock) {
  if (lock) LockDefinitionClass(record, definitionClass);
  FileNumber names = kNoFileNumber;
  Boolean found = OpenDefinitionNameIndex(record, definitionClass, false, &names) &&
                  LookupDefinitionName(names, definitionClass, itemKey, name);
  if (!found && FileIsGuest(record)) {
    FetchDefinitionNames(record, definitionClass);
    // names was opened with user false, on the settings store, which is where the fetch copies to;
    // the open number can therefore be read again.
    found = LookupDefinitionName(names, definitionClass, itemKey, name);
  }
  FreeFileNumber(names);
  if (lock) UnlockDefinitionClass(record, definitionClass);
  return found;
}

// Searches the local names first and asks the host once, only for a guest and only after a miss.
// itemKey is empty when the result is false.
Boolean FindDefinitionByName(FileRecord* record, int16_t definitionClass, ConstStr255Param name,
                             unsigned char* itemKey) {
  itemKey[0] = 0;
  FileNumber names = kNoFileNumber;
  if (!OpenDefinitionNameIndex(record, definitionClass, false, &names)) return false;
  Boolean found = FindName(names, name, itemKey);
  if (!found && FileIsGuest(record)) {
    FetchDefinitionNames(record, definitionClass);
    found = FindName(names, name, itemKey);
  }
  FreeFileNumber(names);
  return found;
}

// position counts from 1, while the list's keys count from 0: position 1 reads the key {5, 4, 0,
// 0, 0, 0} and position 3 the one ending in 2.
Boolean DefinitionAt(FileRecord* record, int16_t definitionClass, int32_t position,
                     unsigned char* itemKey) {
  itemKey[0] = 0;
  if (position < 1) return false;
  FileNumber list = kNoFileNumber;
  if (!OpenDefinitionList(record, definitionClass, false, &list)) return false;
  unsigned char key[8];
  MakeLongKey(uint32_t(position - 1), key);
  Str255 value;
  Boolean found = DbGet(list, key, value);
  if (!found && FileIsGuest(record)) {
    FetchDefinitionList(record, definitionClass);
    found = DbGet(list, key, value);
  }
  FreeFileNumber(list);
  // Only lengths 1 to 7 are accepted, so itemKey needs 8 bytes. An entry that fails this test was
  // found, and is not fetched again.
  if (!found || value[0] == 0 || value[0] > 7) return false;
  std::memcpy(itemKey, value, size_t(value[0]) + 1);
  return true;
}

// The result counts from 0, with -1 for none, so a caller adds 1 before passing it to
// DefinitionAt. With noLock the locking is left to the caller.
int32_t DefinitionPosition(FileRecord* record, int16_t definitionClass,
                           const unsigned char* itemKey, Boolean noLock) {
  if (itemKey == nullptr || itemKey[0] == 0) return -1;
  if (!noLock) LockDefinitionClass(record, definitionClass);
  FileNumber list = kNoFileNumber;
  int32_t position = -1;
  if (OpenDefinitionList(record, definitionClass, false, &list)) {
    position = FindPosition(list, itemKey);
    // A key missing from the local list may be new on the host, so a guest copies the list and
    // searches once more under the same lock.
    if (position < 0 && FileIsGuest(record)) {
      FetchDefinitionList(record, definitionClass);
      position = FindPosition(list, itemKey);
    }
  }
  FreeFileNumber(list);
  if (!noLock) UnlockDefinitionClass(record, definitionClass);
  return position;
}

void FetchDefinitionNames(FileRecord* record, int16_t definitionClass) {
  FetchLevel(record, definitionClass, kItemNamesKind);
}

void FetchDefinitionList(FileRecord* record, int16_t definitionClass) {
  FetchLevel(record, definitionClass, kItemListKind);
}
