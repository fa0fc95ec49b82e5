// Recover's library step: the stored containers, file references, relationships and value
// lists. An item without its header goes; a container that no kept record or layout uses
// goes, and the others get the use counts the records and layouts step counted in "Lib";
// ordered lists and names are made to agree with the items that are left.
#include <cstring>
#include <set>
#include <string>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "kind_keys.h"
#include "pstring.h"
#include "recover_run.h"
#include "stored_record_access.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kWordsList = 11;
constexpr int16_t kRecoveredNameItem = 4;
constexpr int kItemKeyRoom = 6;  // a stored container's key with its length byte
// "Lib" values: a length byte, a spare byte, record uses and layout uses (machine order).
constexpr uint8_t kLibraryValueLength = 9;
constexpr int kRecordUsesAt = 2;
constexpr int kLayoutUsesAt = 6;
// The multi-part header (memory order): use count and layout use count.
constexpr int kHeaderSignatureAt = 2;
constexpr int kHeaderUsesAt = 6;
constexpr int kHeaderLayoutUsesAt = 10;

struct LibraryClass {
  uint8_t kind;
  bool signatures;   // the signature index (1) rebuilt
  bool orderedList;  // (3)
  bool names;        // (31)
  bool count;        // (4)
  bool useCounts;    // items checked against "Lib"
};
constexpr LibraryClass kLibraryClasses[] = {
    {31, true, false, false, false, true},
    {251, false, true, true, true, false},
    {32, false, false, false, false, false},
    {33, false, true, true, true, false},
};

std::string Counted(const unsigned char* s) {
  return std::string(reinterpret_cast<const char*>(s), size_t(s[0]) + 1);
}
const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

uint32_t Word32(const unsigned char* at) {
  uint32_t w;
  std::memcpy(&w, at, 4);
  return w;
}
void PutWord32(unsigned char* at, uint32_t w) { std::memcpy(at, &w, 4); }

bool ReadHeader(FileNumber items, const unsigned char* key, FileNumber item, unsigned char* header) {
  unsigned char headerKey[4];
  MakeKindKey(headerKey, 1);
  const bool found = DbFindPtr(items, key, item) && DbGetMultiPartHeader(item, headerKey, header);
  DbExists(items, key);  // back to where the walk was
  return found;
}

// The item check of the stored containers: a container is kept only when "Lib" counted a
// use of it; its counts become those uses.
bool CheckUses(RecoverRun* run, FileNumber item, const unsigned char* key, unsigned char* header) {
  unsigned char uses[256];
  if (!DbGet(run->library, key, uses) || uses[0] < kLibraryValueLength) return false;
  const uint32_t records = Word32(uses + kRecordUsesAt), layouts = Word32(uses + kLayoutUsesAt);
  if (Word32(header + kHeaderUsesAt) != records + layouts ||
      Word32(header + kHeaderLayoutUsesAt) != layouts) {
    PutWord32(header + kHeaderUsesAt, records + layouts);
    PutWord32(header + kHeaderLayoutUsesAt, layouts);
    unsigned char headerKey[4];
    MakeKindKey(headerKey, 1);
    DbPutMultiPartHeader(item, headerKey, header);
  }
  return true;
}

// The ordered list keeps the entries of kept items, once each; items without an entry are
// appended after the largest number kept.
void CheckItemList(FileNumber classLevel, const std::set<std::string>& kept) {
  TemporaryNumber list;
  if (!DbFindPtr(classLevel, ItemListKey, list.n)) return;
  std::set<std::string> listed;
  unsigned char key[256], value[256];
  int32_t largest = -1;
  DbRewind(list.n);
  while (DbNext(list.n, key, value)) {
    const bool longKey = key[0] == 5 && key[1] == 4;
    if (!longKey || value[0] == 0 || kept.count(Counted(value)) == 0 ||
        listed.count(Counted(value)) != 0) {
      DbDelete(list.n, key);
      continue;
    }
    listed.insert(Counted(value));
    const int32_t number = int32_t(uint32_t(key[2]) << 24 | uint32_t(key[3]) << 16 |
                                   uint32_t(key[4]) << 8 | key[5]);
    if (number > largest) largest = number;
  }
  for (const std::string& item : kept)
    if (listed.count(item) == 0) DbPutLongKeyed(list.n, ++largest, Bytes(item));
}

// Names of items that are gone go; a kept item without a name gets one.
void CheckItemNames(FileNumber classLevel, const std::set<std::string>& kept, int32_t* named) {
  TemporaryNumber names;
  DbGetOrPutPtr(classLevel, NameIndexKey, names.n);
  std::set<std::string> seen;
  unsigned char key[256], value[256];
  DbRewind(names.n);
  while (DbNext(names.n, key, value)) {
    if (kept.count(Counted(key)) == 0) {
      DbDelete(names.n, key);
      continue;
    }
    seen.insert(Counted(key));
  }
  for (const std::string& item : kept) {
    if (seen.count(item) != 0) continue;
    Str255 name, digits;
    GetIndString(name, kWordsList, kRecoveredNameItem);
    NumToString(++*named, digits);
    PStrAppend(name, digits);
    DbPut(names.n, Bytes(item), name);
  }
}

void RecoverLibrary(RecoverRun* run, const LibraryClass& library, int32_t* named) {
  unsigned char classKey[4], value[256];
  MakeKindKey(classKey, library.kind);
  if (!DbGet(run->file, classKey, value)) return;
  TemporaryNumber classLevel, items, item, signatures, signature;
  if (!DbFindPtr(run->file, classKey, classLevel.n) ||
      !DbFindPtr(classLevel.n, ClassItemsKey, items.n)) {
    DbDelete(run->file, classKey);
    return;
  }
  if (library.signatures) {
    DbDelete(classLevel.n, ItemOneKey);
    DbPutPtr(classLevel.n, ItemOneKey, signatures.n);
  }
  std::set<std::string> kept;
  unsigned char key[256], header[256];
  DbRewind(items.n);
  while (!run->cancelled && DbNext(items.n, key, value)) {
    const bool whole = HasLevelMark(value) && key[0] > 0 &&
                       (!library.useCounts || key[0] < kItemKeyRoom) &&
                       ReadHeader(items.n, key, item.n, header) &&
                       (!library.useCounts || CheckUses(run, item.n, key, header));
    if (!whole) {
      DbDelete(items.n, key);
      continue;
    }
    kept.insert(Counted(key));
    if (library.signatures) {
      unsigned char signatureKey[8];
      MakeLongKey(Word32(header + kHeaderSignatureAt), signatureKey);
      DbGetOrPutPtr(signatures.n, signatureKey, signature.n);
      DbPutKey(signature.n, key);
    }
    DbExists(items.n, key);
  }
  if (run->cancelled) return;
  if (library.orderedList) CheckItemList(classLevel.n, kept);
  if (library.names) CheckItemNames(classLevel.n, kept, named);
  if (library.count) {
    unsigned char countKey[4];
    MakeKindKey(countKey, 4);
    DbPutLong(classLevel.n, countKey, int32_t(kept.size()));
  }
}

}  // namespace

bool IsStoredContainer(RecoverRun* run, const unsigned char* itemKey) {
  if (itemKey[0] == 0 || itemKey[0] >= kItemKeyRoom) return false;
  unsigned char value[256], header[256];
  if (!DbGet(run->containers, itemKey, value) || !HasLevelMark(value)) return false;
  TemporaryNumber item;
  return ReadHeader(run->containers, itemKey, item.n, header);
}

void NoteContainerUse(RecoverRun* run, const unsigned char* itemKey, bool fromLayout) {
  unsigned char uses[256] = {0};
  if (!DbGet(run->library, itemKey, uses) || uses[0] < kLibraryValueLength) {
    std::memset(uses, 0, kLibraryValueLength + 1);
    uses[0] = kLibraryValueLength;
  }
  const int at = fromLayout ? kLayoutUsesAt : kRecordUsesAt;
  PutWord32(uses + at, Word32(uses + at) + 1);
  DbPut(run->library, itemKey, uses);
}

void RecoverLibraries(RecoverRun* run) {
  int32_t named = 0;
  for (const LibraryClass& library : kLibraryClasses)
    if (!run->cancelled) RecoverLibrary(run, library, &named);
}
