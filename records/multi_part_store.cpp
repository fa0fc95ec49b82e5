// The multi-part store: items of a class under {class}{5}{item}, a header {1} and one record
// per part; equal contents found through the signature index {class}{1}{signature}{item}.
#include <cstring>
#include <initializer_list>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "pstring.h"
#include "serial_key.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "sys_global_memory.h"
#include "tb_memory.h"

namespace {

// Stores values made of several typed parts, shares equal ones and counts their uses.
// StoreMultiPartBody looks for an equal item through the signature index and either raises its
// count or writes parts, header and index record, while the read functions find an item level and
// fetch its header or parts. A guest works on a local copy in settingsStore, fetched from the host
// when missing and copied back after a store. A lock named after the class guards changes to
// counts and keys. A header read from a store carries part sizes in the data slots until the parts
// are loaded.
constexpr uint8_t kItemsKind = 5;
constexpr uint8_t kSignaturesKind = 1;
constexpr uint8_t kHeaderKind = 1;
constexpr uint8_t kItemReplacedNotice = 12;
constexpr int kItemKeyMax = 5;

// classKey · kind, plus one more component when given.
void ClassPath(int16_t definitionClass, uint8_t kind, const unsigned char* more,
               unsigned char* path) {
  // Without more, the path leads to the level that holds the class's items or signatures; with it,
  // to one entry in that level. The result fits the callers' 32-byte buffers because item keys are
  // held to 6 characters.
  unsigned char classKey[4], kindKey[4];
  MakeClassKey(definitionClass, classKey);
  MakeKindKey(kindKey, kind);
  PStrConcat2(path, classKey, kindKey);
  if (more != nullptr) PStrAppend(path, more);
}

// The part key: a kind key for the six common types, else {4, four characters}.
void PartTypeKey(const unsigned char* type, unsigned char* key) {
  // The position in the table is part of the stored key: "PICT" gives kind 2 and "PATH" gives 7,
  // while 1 belongs to the header. Changing the order would make stored parts unreachable. Other
  // types take 6 bytes: length 5, then 4, then the characters.
  static const char* const kCommon[] = {"PICT", "EPS ", "META", "moov", "snd ", "PATH"};
  for (int i = 0; i < 6; ++i)
    if (std::memcmp(type, kCommon[i], 4) == 0) return MakeKindKey(key, uint8_t(2 + i));
  key[0] = 5;
  key[1] = 4;
  std::memcpy(key + 2, type, 4);
}

// Accepts 1 to 6 characters, one more than StoreMultiPartBody allows for a new serial key.
Boolean ValidItemKey(const unsigned char* itemKey) {
  return itemKey != nullptr && itemKey[0] > 0 && itemKey[0] <= kItemKeyMax + 1;
}

// The item level of itemKey in store; false when missing.
Boolean FindItemLevel(FileNumber store, int16_t definitionClass, const unsigned char* itemKey,
                      FileNumber level) {
  if (!ValidItemKey(itemKey)) return false;
  unsigned char path[32];
  ClassPath(definitionClass, kItemsKind, itemKey, path);
  return FindPathLevel(store, path, level);
}

// A stored header into value; false when missing or damaged (more parts than a value holds,
// or a length that does not fit them).
Boolean GetHeader(FileNumber itemLevel, ContainerValue* value) {
  unsigned char headerKey[4];
  MakeKindKey(headerKey, kHeaderKind);
  Str255 header;
  if (!DbGetMultiPartHeader(itemLevel, headerKey, header)) return false;
  ClearContainerValue(value);
  // The numbers are copied out with memcpy because their places in the header need not be aligned
  // for direct access.
  auto word = [&](int at) { uint16_t w; std::memcpy(&w, header + at, 2); return w; };
  auto along = [&](int at) { uint32_t l; std::memcpy(&l, header + at, 4); return l; };
  value->headerLength = header[0];
  value->reserved = header[1];
  value->signature = along(2);
  value->useCount = along(6);
  value->layoutUseCount = along(10);
  value->changeCount = word(14);
  value->partCount = word(16);
  for (int i = 0; i < value->partCount; ++i) {
    std::memcpy(value->parts[i].type, header + 18 + 8 * i, 4);
    // The data slot receives the stored size, not a pointer. Until the parts are loaded, such a
    // value must not reach code that locks or frees parts; use StoredSize on it.
    value->parts[i].data = reinterpret_cast<void*>(uintptr_t(along(22 + 8 * i)));
  }
  return true;
}

// The header of value, part sizes in place of the data (sizes: from the parts themselves
// when fromData, else the entries already hold sizes).
Boolean PutHeader(FileNumber itemLevel, const ContainerValue* value, Boolean fromData) {
  if (value->partCount > kContainerMaxParts) return false;
  Str255 header = {};
  // The length byte does not count itself: 17 fixed bytes plus 8 for each part. Two parts give 33,
  // and the size of the second indeed ends at byte 33, as it starts at 22 + 8.
  header[0] = uint8_t(17 + 8 * value->partCount);
  header[1] = 0;
  auto word = [&](int at, uint16_t w) { std::memcpy(header + at, &w, 2); };
  auto along = [&](int at, uint32_t l) { std::memcpy(header + at, &l, 4); };
  along(2, value->signature);
  along(6, value->useCount);
  along(10, value->layoutUseCount);
  word(14, value->changeCount);
  word(16, value->partCount);
  for (int i = 0; i < value->partCount; ++i) {
    std::memcpy(header + 18 + 8 * i, value->parts[i].type, 4);
    // fromData must match what the slots hold. A header from GetHeader needs false; with true its
    // sizes would be taken for handles.
    uint32_t size = fromData ? uint32_t(ContainerPartSize(value, i))
                             : uint32_t(reinterpret_cast<uintptr_t>(value->parts[i].data));
    along(22 + 8 * i, size);
  }
  unsigned char headerKey[4];
  MakeKindKey(headerKey, kHeaderKind);
  return DbPutMultiPartHeader(itemLevel, headerKey, header);
}

// Valid just for a header filled by GetHeader, before its parts are loaded.
int32_t StoredSize(const ContainerValue* header, int i) {
  return int32_t(reinterpret_cast<uintptr_t>(header->parts[i].data));
}

// The bytes of part i of value (a handle or a locked global block), for comparing and writing.
struct PartBytes {
  const ContainerValue* value;
  int index;
  const uint8_t* bytes = nullptr;
  // Locks the part for the life of this object, so that bytes stays valid while it is compared or
  // written. A null part locks nothing and leaves bytes null.
  PartBytes(const ContainerValue* v, int i) : value(v), index(i) {
    void* data = v->parts[i].data;
    if (data == nullptr) return;
    if (v->isGlobalBlock[i]) {
      bytes = static_cast<const uint8_t*>(LockGlobalBlock(data));
    } else {
      Handle h = static_cast<Handle>(data);
      HLock(h);
      bytes = reinterpret_cast<const uint8_t*>(*h);
    }
  }
  ~PartBytes() {
    // The slot is read again here, so value must outlive this object and the part must not be
    // replaced meanwhile.
    void* data = value->parts[index].data;
    if (data == nullptr) return;
    if (value->isGlobalBlock[index])
      UnlockGlobalBlock(data);
    else
      HUnlock(static_cast<Handle>(data));
  }
  // A copy would unlock the same part a second time.
  PartBytes(const PartBytes&) = delete;
  PartBytes& operator=(const PartBytes&) = delete;
};

// True when the stored item holds a part of the same type and size with equal bytes for
// every part of value, and as many parts.
Boolean StoredItemEquals(FileNumber itemLevel, const ContainerValue* value) {
  ContainerValue stored;
  // The header alone rules out most differences, in part count, type or size, before any part data
  // is read.
  if (!GetHeader(itemLevel, &stored) || stored.partCount != value->partCount) return false;
  for (int i = 0; i < value->partCount; ++i) {
    int32_t size = ContainerPartSize(value, i);
    int match = -1;
    // Parts are paired by type and size, so their order in the two values does not matter.
    for (int j = 0; j < stored.partCount && match < 0; ++j)
      if (std::memcmp(stored.parts[j].type, value->parts[i].type, 4) == 0 &&
          StoredSize(&stored, j) == size)
        match = j;
    if (match < 0) return false;
    unsigned char key[8];
    PartTypeKey(value->parts[i].type, key);
    PartBytes mine(value, i);
    Handle theirs = nullptr;
    int32_t theirSize = 0;
    if (!DbBigGet(itemLevel, key, &theirs, &theirSize)) return false;
    // Two empty parts are equal without a look at the bytes, which may be null for them. A null
    // part with a size above 0 counts as different.
    Boolean equal = theirSize == size && (size == 0 || (mine.bytes != nullptr &&
                                                        EqualBytes(mine.bytes, *theirs, size)));
    DisposeHandle(theirs);
    if (!equal) return false;
  }
  return true;
}

void SignatureKey(uint32_t signature, unsigned char* key) { MakeLongKey(signature, key); }

// Removes the item's signature record, and the signature's level when it lists no other.
void DeleteSignatureRecord(FileNumber store, int16_t definitionClass, uint32_t signature,
                           const unsigned char* itemKey) {
  unsigned char path[32], signatureKey[8];
  SignatureKey(signature, signatureKey);
  ClassPath(definitionClass, kSignaturesKind, nullptr, path);
  TemporaryNumber signatures, items;
  if (!FindPathLevel(store, path, signatures.n)) return;
  if (!DbFindPtr(signatures.n, signatureKey, items.n)) return;
  DbDelete(items.n, itemKey);
  // After the delete, the first remaining key decides: if there is none, the signature's level
  // goes too, so that no empty level is left behind.
  DbRewind(items.n);
  unsigned char any[256];
  if (!DbNextKey(items.n, any)) DbDelete(signatures.n, signatureKey);
}

// The item key itself is the entry. Items with different contents may have the same signature, so
// one signature can list several items.
void PutSignatureRecord(FileNumber store, int16_t definitionClass, uint32_t signature,
                        const unsigned char* itemKey) {
  unsigned char path[32], signatureKey[8];
  SignatureKey(signature, signatureKey);
  ClassPath(definitionClass, kSignaturesKind, signatureKey, path);
  TemporaryNumber items;
  MakePathLevel(store, path, items.n);
  DbPutKey(items.n, itemKey);
}

// Deletes the item level from store (and its signature record).
void DeleteItem(FileNumber store, int16_t definitionClass, const unsigned char* itemKey,
                uint32_t signature) {
  // signature must be the one the item was indexed under, or its index record stays behind.
  DeleteSignatureRecord(store, definitionClass, signature, itemKey);
  unsigned char path[32];
  ClassPath(definitionClass, kItemsKind, nullptr, path);
  TemporaryNumber items;
  if (FindPathLevel(store, path, items.n)) DbDelete(items.n, itemKey);
}

// One lock per class: work on one class does not hold up another.
void ClassLockKey(int16_t definitionClass, unsigned char* key) { MakeClassKey(definitionClass, key); }

// The store a record's items are read from: the definitions store (a guest's local copy),
// or the record-list store with user.
FileNumber ReadStore(const FileRecord* record, Boolean user) {
  // A file without a user store falls back to settingsStore, even when user is set.
  return user && FileHasUserStore(record) ? record->userStateStore : record->settingsStore;
}

// Writes the parts and the header of value into a fresh item level.
Boolean WriteItem(FileNumber store, int16_t definitionClass, const unsigned char* itemKey,
                  const ContainerValue* header, const ContainerValue* value) {
  unsigned char path[32];
  ClassPath(definitionClass, kItemsKind, nullptr, path);
  TemporaryNumber items, item;
  MakePathLevel(store, path, items.n);
  DbPutPtr(items.n, itemKey, item.n);
  for (int i = 0; i < value->partCount; ++i) {
    unsigned char key[8];
    // The key depends on the type alone, so a value with two parts of one type would write both
    // under the same key.
    PartTypeKey(value->parts[i].type, key);
    PartBytes bytes(value, i);
    int32_t size = ContainerPartSize(value, i);
    EngineBigBlock block = {};
    block.size = size;
    block.key = key;
    block.data = const_cast<uint8_t*>(bytes.bytes);
    block.mode = 1;
    if (!DbBigPutBlock(&block, item.n)) return false;
  }
  // The header comes last, after the parts are in place. It is written from the parts themselves,
  // so header must still hold the live data and not stored sizes.
  return PutHeader(item.n, header, true);
}

// Copies an item level from one store to another (a guest's local copy to the host).
void CopyItem(FileNumber from, FileNumber to, int16_t definitionClass, const unsigned char* itemKey) {
  unsigned char path[32];
  ClassPath(definitionClass, kItemsKind, nullptr, path);
  TemporaryNumber source, destination;
  // With no such class level in the source there is nothing to copy, and the destination is not
  // touched.
  if (!FindPathLevel(from, path, source.n)) return;
  MakePathLevel(to, path, destination.n);
  DbCopySubtree(source.n, destination.n, itemKey);
}

}  // namespace

// With share, itemKey is an output: it receives the key of an equal item or a new one and needs
// room for 7 bytes. Without share, it names the item to replace. The return value tells whether
// the item was stored.
Boolean StoreMultiPartBody(FileRecord* record, int16_t definitionClass, unsigned char* itemKey,
                           const ContainerValue* value, Boolean share, Boolean unindexed,
                           Boolean lock, Boolean user) {
  if (value->partCount == 0 || value->partCount > kContainerMaxParts) return false;
  if (!share && !ValidItemKey(itemKey)) return false;
  FileNumber target = user && FileHasUserStore(record) ? record->userStateStore : record->mainFile;
  // Part data is written only in local stores: a guest writes its local copy and sends it.
  FileNumber store = GetFileNumberEntry(target) != nullptr &&
                             GetFileNumberEntry(target)->Kind == kFileNumberOnHost
                         ? record->settingsStore
                         : target;
  if (!EnsureClassDataLevel(definitionClass, store, false)) return false;
  unsigned char lockKey[4];
  ClassLockKey(definitionClass, lockKey);
  // The search runs under an update lock that becomes exclusive before the first write. With lock
  // false nothing is locked here, so the caller has to guard the class.
  if (lock) LockNameWait(record->mainFile, lockKey, kLockUpdate);
  uint32_t signature = ContainerSignature(value);

  // Unindexed items get no signature record, so for them there is no search either.
  if (share && !unindexed) {
    unsigned char path[32], signatureKey[8];
    SignatureKey(signature, signatureKey);
    ClassPath(definitionClass, kSignaturesKind, signatureKey, path);
    TemporaryNumber candidates, item;
    Boolean found = false;
    unsigned char candidate[256];
    if (FindPathLevel(store, path, candidates.n)) {
      DbRewind(candidates.n);
      // The signature just narrows the search; the bytes decide. An entry whose item is gone is
      // passed over. The loop stops on the match, so candidate and item.n still name it
      // afterwards.
      while (!found && DbNextKey(candidates.n, candidate))
        found = FindItemLevel(store, definitionClass, candidate, item.n) &&
                StoredItemEquals(item.n, value);
    }
    if (found) {
      ContainerValue header;
      GetHeader(item.n, &header);
      if (lock) ChangeLockModeWait(record->mainFile, lockKey, kLockExclusive);
      // Sharing changes the counts alone: a second user takes useCount from 1 to 2, and no part is
      // written again.
      ++header.useCount;
      if (definitionClass == kLayoutPictureClass) ++header.layoutUseCount;
      Boolean ok = PutHeader(item.n, &header, false);
      if (ok && store != target) CopyItem(store, target, definitionClass, candidate);
      // The caller must refer to the existing item from now on.
      std::memcpy(itemKey, candidate, size_t(candidate[0]) + 1);
      if (lock) UnlockName(record->mainFile, lockKey);
      return ok;
    }
  }

  if (lock) ChangeLockModeWait(record->mainFile, lockKey, kLockExclusive);
  // The copy keeps the pointers to the live parts, which WriteItem needs for the sizes; the fields
  // below replace the counts and the signature.
  ContainerValue header = *value;
  header.headerLength = uint8_t(17 + 8 * value->partCount);
  header.signature = signature;
  Boolean ok = true;
  if (share) {
    header.useCount = 1;
    header.layoutUseCount = definitionClass == kLayoutPictureClass ? 1 : 0;
    header.changeCount = 0;
    // The counter is the database store's (for a guest, the host's), under the class lock.
    unsigned char path[32];
    ClassPath(definitionClass, kItemsKind, nullptr, path);
    TemporaryNumber items;
    MakePathLevel(target, path, items.n);
    unsigned char newKey[16];
    // A key longer than 5 characters makes the store fail with nothing written; the lock is still
    // released below.
    ok = NextSerialKey(items.n, newKey) && newKey[0] <= kItemKeyMax;
    if (ok) std::memcpy(itemKey, newKey, size_t(newKey[0]) + 1);
  } else {
    TemporaryNumber item;
    ContainerValue old;
    if (FindItemLevel(store, definitionClass, itemKey, item.n) && GetHeader(item.n, &old)) {
      // The users of the item keep referring to the same key, so their counts carry over to the
      // new contents. changeCount goes up by one and wraps from 65535 to 0.
      header.useCount = old.useCount;
      header.layoutUseCount = old.layoutUseCount;
      header.changeCount = uint16_t(old.changeCount + 1);
      // Must come before the new contents are written: the old signature would otherwise still
      // lead to this item.
      DeleteSignatureRecord(store, definitionClass, old.signature, itemKey);
    } else {
      // A valid key with no stored item is not an error; the item is created under that key with
      // one use.
      header.useCount = 1;
      header.layoutUseCount = definitionClass == kLayoutPictureClass ? 1 : 0;
      header.changeCount = 0;
    }
  }
  if (ok) ok = WriteItem(store, definitionClass, itemKey, &header, value);
  // Indexed after the parts and header are written, so that a failed write adds no index record.
  if (ok && !unindexed) PutSignatureRecord(store, definitionClass, signature, itemKey);
  if (ok && store != target) CopyItem(store, target, definitionClass, itemKey);
  if (lock) {
    UnlockName(record->mainFile, lockKey);
    // A shared store either leaves an item's contents alone or uses a new key, so the notice goes
    // out just for a replacement, once the class is unlocked.
    if (ok && !share) {
      unsigned char path[32];
      ClassPath(definitionClass, kItemsKind, itemKey, path);
      SendNotice(record->mainFile, kItemReplacedNotice, path);
    }
  }
  return ok;
}

Boolean StoreMultiPart(FileRecord* record, int16_t definitionClass, unsigned char* itemKey,
                       const ContainerValue* value, Boolean share, Boolean unindexed,
                       Boolean lock) {
  // Passes user as false, so the item belongs to the database store.
  return StoreMultiPartBody(record, definitionClass, itemKey, value, share, unindexed, lock,
                            false);
}

Boolean FetchDefinitionFromHost(FileRecord* record, int16_t definitionClass,
                                const unsigned char* itemKey) {
  // A file that is not a guest has no host to ask, so a miss in its own store is final.
  if (!FileIsGuest(record) || !ValidItemKey(itemKey)) return false;
  unsigned char path[32];
  ClassPath(definitionClass, kItemsKind, nullptr, path);
  TemporaryNumber from, to;
  if (!FindPathLevel(record->mainFile, path, from.n)) return false;
  MakePathLevel(record->settingsStore, path, to.n);
  DbCopySubtree(from.n, to.n, itemKey);
  TemporaryNumber item;
  // Success is judged by what is now in the local store, so an item the host lacks gives false.
  return FindItemLevel(record->settingsStore, definitionClass, itemKey, item.n);
}

// Takes a lock just for a local file with a user store; for others it does nothing.
// UnlockDefinitionClass makes the same test, so the two stay paired as long as neither condition
// changes in between.
void LockDefinitionClass(FileRecord* record, int16_t definitionClass) {
  if (!FileIsLocal(record) || !FileHasUserStore(record)) return;
  unsigned char key[4];
  ClassLockKey(definitionClass, key);
  LockNameWait(record->mainFile, key, kLockShared);
}

void UnlockDefinitionClass(FileRecord* record, int16_t definitionClass) {
  if (!FileIsLocal(record) || !FileHasUserStore(record)) return;
  unsigned char key[4];
  ClassLockKey(definitionClass, key);
  UnlockName(record->mainFile, key);
}

Boolean ReadMultiPartHeader(FileRecord* record, int16_t definitionClass,
                            const unsigned char* itemKey, ContainerValue* value, Boolean lock,
                            Boolean user) {
  if (lock) LockDefinitionClass(record, definitionClass);
  FileNumber store = ReadStore(record, user);
  TemporaryNumber item;
  Boolean found = FindItemLevel(store, definitionClass, itemKey, item.n);
  // A guest that lacks the item fetches it from the host once and looks again.
  if (!found && FileIsGuest(record) && FetchDefinitionFromHost(record, definitionClass, itemKey))
    found = FindItemLevel(store, definitionClass, itemKey, item.n);
  // On success the data slots of value hold sizes, not parts. When the item is missing, value
  // stays as it was.
  found = found && GetHeader(item.n, value);
  if (lock) UnlockDefinitionClass(record, definitionClass);
  return found;
}

Boolean ReadMultiPartHeaderLocked(FileRecord* record, int16_t definitionClass,
                                  const unsigned char* itemKey, ContainerValue* value) {
  return ReadMultiPartHeader(record, definitionClass, itemKey, value, true, false);
}

// On success fileNumber stands at the item, not at the part, so the caller still supplies the part
// key. The host is asked when the whole item is missing locally, not when an item that is present
// lacks the part.
Boolean FindMultiPartData(FileRecord* record, int16_t definitionClass,
                          const unsigned char* itemKey, const char* type,
                          FileNumber fileNumber) {
  FileNumber store = ReadStore(record, false);
  if (!FindItemLevel(store, definitionClass, itemKey, fileNumber)) {
    if (!FetchDefinitionFromHost(record, definitionClass, itemKey) ||
        !FindItemLevel(store, definitionClass, itemKey, fileNumber))
      return false;
  }
  unsigned char key[8];
  PartTypeKey(reinterpret_cast<const unsigned char*>(type), key);
  return DbExists(fileNumber, key);
}

// On success the caller owns the handle in data and must dispose of it; on failure data is null.
// type is read as exactly four characters.
Boolean ReadMultiPartData(FileRecord* record, int16_t definitionClass,
                          const unsigned char* itemKey, const char* type, Handle* data,
                          int32_t* size, Boolean lock) {
  *data = nullptr;
  *size = 0;
  if (lock) LockDefinitionClass(record, definitionClass);
  TemporaryNumber item;
  Boolean ok = FindMultiPartData(record, definitionClass, itemKey, type, item.n);
  unsigned char key[8];
  PartTypeKey(reinterpret_cast<const unsigned char*>(type), key);
  if (ok) ok = DbBigGet(item.n, key, data, size);
  if (lock) UnlockDefinitionClass(record, definitionClass);
  if (!ok) *data = nullptr;
  return ok;
}

Boolean ReadMultiPartDataGlobal(FileRecord* record, int16_t definitionClass,
                                const unsigned char* itemKey, const char* type, void** data,
                                int32_t* size, Boolean lock) {
  *data = nullptr;
  Handle h = nullptr;
  if (!ReadMultiPartData(record, definitionClass, itemKey, type, &h, size, lock)) return false;
  void* block = NewGlobalBlock(uint32_t(*size));
  void* bytes = block != nullptr ? LockGlobalBlock(block) : nullptr;
  // A null pointer is a failure just when there are bytes to copy, so an empty part still
  // succeeds.
  if (bytes == nullptr && *size > 0) {
    DisposeGlobalBlock(block);
    DisposeHandle(h);
    return false;
  }
  if (*size > 0) std::memcpy(bytes, *h, size_t(*size));
  if (bytes != nullptr) UnlockGlobalBlock(block);
  DisposeHandle(h);
  *data = block;
  return true;
}

// value must come with its header read, since the part types say what to load. The sizes in the
// slots are replaced by handles the caller owns. A part that cannot be read becomes null and the
// others are still loaded, so the parts need disposing even after false.
Boolean ReadMultiPartValue(FileRecord* record, int16_t definitionClass,
                           const unsigned char* itemKey, ContainerValue* value) {
  Boolean all = true;
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i) {
    char type[4];
    std::memcpy(type, value->parts[i].type, 4);
    Handle h = nullptr;
    int32_t size = 0;
    if (ReadMultiPartData(record, definitionClass, itemKey, type, &h, &size, false)) {
      value->parts[i].data = h;
    } else {
      value->parts[i].data = nullptr;
      all = false;
    }
    value->isGlobalBlock[i] = 0;
  }
  return all;
}

// Does the same from one given store, without asking a host.
Boolean LoadMultiPartData(FileNumber parentFileNumber, int16_t definitionClass,
                          const unsigned char* itemKey, ContainerValue* value) {
  TemporaryNumber item;
  Boolean found = FindItemLevel(parentFileNumber, definitionClass, itemKey, item.n);
  Boolean all = found;
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i) {
    unsigned char key[8];
    PartTypeKey(value->parts[i].type, key);
    Handle h = nullptr;
    int32_t size = 0;
    if (found && DbBigGet(item.n, key, &h, &size)) {
      value->parts[i].data = h;
    } else {
      // Cleared even when the item itself is missing, so that no stored size is left where a
      // handle is expected.
      value->parts[i].data = nullptr;
      all = false;
    }
    value->isGlobalBlock[i] = 0;
  }
  return all;
}

// Returns true when the item was deleted, not when a use was released. With count, a useCount of 3
// becomes 2 and gives false, while 1 deletes the item. Without count the item is deleted whatever
// its uses. header must hold stored sizes, as it is written back that way.
Boolean ReleaseMultiPartUse(FileRecord* record, int16_t definitionClass,
                            const unsigned char* itemKey, ContainerValue* header,
                            Boolean count, Boolean user) {
  FileNumber store = user && FileHasUserStore(record) ? record->userStateStore : record->mainFile;
  if (count && header->useCount > 1) {
    --header->useCount;
    if (definitionClass == kLayoutPictureClass && header->layoutUseCount > 0)
      --header->layoutUseCount;
    TemporaryNumber item;
    if (FindItemLevel(store, definitionClass, itemKey, item.n)) PutHeader(item.n, header, false);
    if (store != record->userStateStore && FileHasUserStore(record) &&
        FindItemLevel(record->userStateStore, definitionClass, itemKey, item.n))
      PutHeader(item.n, header, false);
    return false;
  }
  DeleteItem(store, definitionClass, itemKey, header->signature);
  TemporaryNumber item;
  // The comparisons keep a store that serves in two roles from being handled twice.
  if (record->userStateStore != store &&
      FindItemLevel(record->userStateStore, definitionClass, itemKey, item.n))
    DeleteItem(record->userStateStore, definitionClass, itemKey, header->signature);
  if (record->settingsStore != store && record->settingsStore != record->userStateStore &&
      FindItemLevel(record->settingsStore, definitionClass, itemKey, item.n))
    DeleteItem(record->settingsStore, definitionClass, itemKey, header->signature);
  return true;
}

namespace {

Boolean ChangeUses(FileRecord* record, int16_t definitionClass, const unsigned char* itemKey,
                   Boolean retain) {
  unsigned char lockKey[4];
  ClassLockKey(definitionClass, lockKey);
  // Held from reading the counts to writing them, so that two changes cannot both start from the
  // same number.
  LockNameWait(record->mainFile, lockKey, kLockExclusive);
  // The counts are those of the database store (a guest's local copy may be behind).
  ContainerValue header;
  TemporaryNumber item;
  Boolean ok = FindItemLevel(record->mainFile, definitionClass, itemKey, item.n) &&
               GetHeader(item.n, &header);
  Boolean deleted = false;
  if (ok && retain) {
    ++header.useCount;
    if (definitionClass == kLayoutPictureClass) ++header.layoutUseCount;
    ok = PutHeader(item.n, &header, false);
    // Local copies receive the header just written to the database store. The loop reuses item.n
    // for them, so it has to follow that write.
    for (FileNumber copy : {record->userStateStore, record->settingsStore})
      if (ok && copy != record->mainFile && FindItemLevel(copy, definitionClass, itemKey, item.n))
        PutHeader(item.n, &header, false);
  } else if (ok) {
    deleted = ReleaseMultiPartUse(record, definitionClass, itemKey, &header, true, false);
  }
  UnlockName(record->mainFile, lockKey);
  if (deleted) {
    unsigned char path[32];
    ClassPath(definitionClass, kItemsKind, itemKey, path);
    SendNotice(record->mainFile, kItemReplacedNotice, path);
  }
  // Tells whether the item was found and its count handled; a release that deleted it also gives
  // true.
  return ok;
}

}  // namespace

Boolean RetainMultiPart(FileRecord* record, int16_t definitionClass, const unsigned char* itemKey) {
  return ChangeUses(record, definitionClass, itemKey, true);
}

Boolean ReleaseMultiPart(FileRecord* record, int16_t definitionClass,
                         const unsigned char* itemKey) {
  return ChangeUses(record, definitionClass, itemKey, false);
}

// Gives 0 for equal contents, 1 when the first is larger, -1 for other differences and -2 when a
// header cannot be read. Different contents of the same total size also give -1.
int16_t CompareMultiParts(FileRecord* recordA, FileRecord* recordB, int16_t definitionClass,
                          const unsigned char* itemKeyA, const unsigned char* itemKeyB) {
  // The same item of the same record is equal without any read, so this gives 0 even if the item
  // is not stored.
  if (recordA == recordB && ValidItemKey(itemKeyA) && ValidItemKey(itemKeyB) &&
      itemKeyA[0] == itemKeyB[0] && EqualBytes(itemKeyA, itemKeyB, itemKeyA[0] + 1))
    return 0;
  ContainerValue a, b;
  if (!ReadMultiPartHeader(recordA, definitionClass, itemKeyA, &a, false, false) ||
      !ReadMultiPartHeader(recordB, definitionClass, itemKeyB, &b, false, false))
    return -2;
  if (a.signature == b.signature) {
    // Loading replaces sizes with handles, so it is done on a copy; a keeps the sizes for the
    // totals below.
    ContainerValue loaded = a;
    Boolean equal = false;
    if (ReadMultiPartValue(recordA, definitionClass, itemKeyA, &loaded)) {
      TemporaryNumber item;
      equal = FindItemLevel(ReadStore(recordB, false), definitionClass, itemKeyB, item.n) &&
              StoredItemEquals(item.n, &loaded);
    }
    DisposeContainerParts(&loaded);
    if (equal) return 0;
  }
  // The total is kept in 64 bits because several 32-bit part sizes can add up to more than 32 bits
  // hold.
  int64_t totalA = 0, totalB = 0;
  for (int i = 0; i < a.partCount; ++i) totalA += StoredSize(&a, i);
  for (int i = 0; i < b.partCount; ++i) totalB += StoredSize(&b, i);
  return totalA > totalB ? 1 : -1;
}
