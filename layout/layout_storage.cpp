/*
 * Keeps each layout in three levels of the store: its records under the layout key, an index entry
 * with change counter and name, and an order list whose values are layout keys. Position and count
 * come from the order list, while the index decides which key stands in for an absent one.
 * Requests between requester and host travel in one buffer that the handler overwrites with its
 * reply, so both sides must agree on the offsets; a length of 0 refuses the request. Creating and
 * deleting a layout go through the three levels in turn.
 */
#include "layout_storage.h"

#include <cstring>
#include <initializer_list>

#include "access_privileges.h"
#include "attention_notices.h"
#include "damaged_file.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_record.h"
#include "layout_switching.h"
#include "locked_items.h"
#include "pstring.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"

namespace {

// {2, 1, a, 1, b}: two one-byte kind components.
void TwoKinds(unsigned char* key, uint8_t a, uint8_t b) {
  // The first byte is the length, 4, followed by two components, each a length of 1 and its value:
  // 4 and 5 give 4, 1, 4, 1, 5. Six bytes are copied, the last a zero outside the key, so the
  // caller's buffer must hold six.
  const unsigned char k[6] = {4, 1, a, 1, b, 0};
  std::memcpy(key, k, 6);
}

// Tests the length alone. An empty key passes, so code that needs a real key must check key[0] as
// well.
Boolean IsLayoutKey(const unsigned char* key) { return key[0] <= kLayoutKeyMax; }


// A file number on the level below key of store, or kNoFileNumber when there is none.
class Level {
 public:
  Level(FileNumber store, const unsigned char* key, Boolean make) {
    NewFileNumber(&number_);
    if (number_ == kNoFileNumber) return;
    if (make) {
      DbGetOrPutPtr(store, key, number_);
    } else if (!DbFindPtr(store, key, number_)) {
      // The number is given back and reset at once, so the object tests false and the destructor
      // does not free it a second time.
      FreeFileNumber(number_);
      number_ = kNoFileNumber;
    }
  }
  ~Level() {
    if (number_ != kNoFileNumber) FreeFileNumber(number_);
  }
  // Each object owns its file number; a copy would free the same number twice.
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
  FileNumber number() const { return number_; }
  explicit operator bool() const { return number_ != kNoFileNumber; }

 private:
  FileNumber number_ = kNoFileNumber;
};

// The index key that stands for key: itself, else the next, else the previous, else kind 0.
void NearestIndexedKey(FileNumber store, unsigned char* key) {
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  Level index(store, indexKey, false);
  unsigned char found[256];
  if (index) {
    if (DbExists(index.number(), key)) return;
    if (DbNextKey(index.number(), found) && IsLayoutKey(found)) {
      std::memcpy(key, found, size_t(found[0]) + 1);
      return;
    }
    // The result is not needed: the call puts the position back at key after the step forward, so
    // that DbPrevKey looks before key and not before its successor.
    DbExists(index.number(), key);
    if (DbPrevKey(index.number(), found) && IsLayoutKey(found)) {
      std::memcpy(key, found, size_t(found[0]) + 1);
      return;
    }
  }
  NoLayoutKey(key);
}

}  // namespace

// The three levels share the first component, 4, and differ in the second: 5 for the layouts'
// records, 1 for the index and 3 for the order.
void LayoutsLevelKey(unsigned char* key) { TwoKinds(key, 4, 5); }
void LayoutIndexKey(unsigned char* key) { TwoKinds(key, 4, 1); }
void LayoutOrderKey(unsigned char* key) { TwoKinds(key, 4, 3); }
void NoLayoutKey(unsigned char* key) { MakeKindKey(key, 0); }

// The lengths are compared first, so memcmp never reads past the shorter key. Two empty keys are
// equal.
Boolean SameLayoutKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// A new layout starts with a column count of 2 and margins of 36 points, half an inch, on each
// side.
void InitLayoutHeader(LayoutHeader* header) {
  *header = LayoutHeader{};
  header->length = kLayoutHeaderLength;
  header->layoutWord6 = 2;
  header->margins = Rect{36, 36, 36, 36};
}

// Host side.

void ServeLayoutByNameCommand(unsigned char* request, FileNumber fileNumber, int16_t* length) {
  // The request is four bytes for the position and then the key with its length byte, so a key of
  // 3 bytes needs a length of exactly 8.
  unsigned char* key = request + 4;
  if (*length != key[0] + 5 || !IsLayoutKey(key)) {
    *length = 0;
    return;
  }
  // Replaces the key inside the request, so the reply names the layout actually found, which may
  // be a neighbour of the one asked for.
  NearestIndexedKey(fileNumber, key);
  // Positions count from 1. A key missing from the order list ends one past the last entry: 4 in a
  // list of three.
  int32_t position = 1;
  unsigned char orderKey[6];
  LayoutOrderKey(orderKey);
  Level order(fileNumber, orderKey, false);
  if (order) {
    unsigned char recordKey[256], value[256];
    while (DbNext(order.number(), recordKey, value) && !SameLayoutKey(value, key)) ++position;
  }
  std::memcpy(request, &position, 4);
  *length = int16_t(key[0] + 5);
}

void ServeLayoutByNumberCommand(unsigned char* request, FileNumber fileNumber, int16_t* length) {
  // Four bytes, the wanted number, then the key at offset 8, hence the 9 in the length check:
  // eight bytes and the key's length byte.
  unsigned char* key = request + 8;
  if (*length < 9 || *length != key[0] + 9 || !IsLayoutKey(key)) {
    *length = 0;
    return;
  }
  int32_t wanted = 0;
  std::memcpy(&wanted, request + 4, 4);
  int32_t steps = 0;
  unsigned char orderKey[6];
  LayoutOrderKey(orderKey);
  Level order(fileNumber, orderKey, false);
  if (order) {
    unsigned char recordKey[256], value[256];
    // Stops at the wanted entry or at the end of the list. Asking for 5 of three layouts returns 3
    // with the third key; asking for 0 returns 0 with the key as sent.
    while (steps < wanted && DbNext(order.number(), recordKey, value)) {
      ++steps;
      // An order value that is no layout key is left out of the reply: the key stays.
      if (IsLayoutKey(value)) std::memcpy(key, value, size_t(value[0]) + 1);
    }
  }
  std::memset(request, 0, 4);
  // The number reached, not the one wanted, goes back, so the requester learns that its number was
  // cut to the end of the list.
  std::memcpy(request + 4, &steps, 4);
  *length = int16_t(key[0] + 9);
}

namespace {

// Host services: a layout item made under its lock gets its records; a layout deleted
// under its lock loses them.
void RegisterLayoutItem(FileNumber store, const unsigned char* levelName, const unsigned char* key,
                        const unsigned char* name) {
  // Layout keys are taken in the layouts class (kind 4).
  KindKey layoutsClass;
  MakeKindKey(layoutsClass, 4);
  if (!SameLayoutKey(levelName, layoutsClass)) return;
  // Zero rather than a negative count makes CreateLayoutRecords add the order entry; the raised
  // count itself is not used here.
  int32_t count = 0;
  const unsigned char blank[2] = {1, ' '};
  CreateLayoutRecords(store, key, name != nullptr && name[0] != 0 ? name : blank, &count);
}

// Refuses to delete the last layout, so a file with one layout keeps it.
Boolean DeleteStoredLayout(FileNumber store, const unsigned char* key) {
  int32_t count = CountStoredLayouts(store);
  if (count <= 1) return false;
  DeleteLayoutRecords(key, store, &count);
  return true;
}

const LockedItemServices kLayoutItemServices = {nullptr, RegisterLayoutItem, CountStoredLayouts,
                                                DeleteStoredLayout, nullptr};

}  // namespace

const LockedItemServices& LayoutLockedItemServices() { return kLayoutItemServices; }

// Each command number must keep its own handler: FindLayoutByName puts the key at offset 4 and
// LayoutNameByNumber at offset 8, as their handlers expect.
void InstallLayoutCommandHandlers() {
  SetFileCommandHandler(kLayoutPositionCommand, ServeLayoutByNameCommand);
  SetFileCommandHandler(kLayoutAtPositionCommand, ServeLayoutByNumberCommand);
  SetLockedItemServices(&kLayoutItemServices);
  SetLayoutNoticeHandler(LayoutChanged);
}

// Requester side.

int32_t FindLayoutByName(unsigned char* key, FileRecord* file) {
  // The key is both input and output: on success it holds the layout found, which may be a
  // neighbour, and the result is its position from 1. A result of 0 means no usable answer, with
  // the key unchanged.
  if (!IsLayoutKey(key)) return 0;
  unsigned char buffer[kFileRequestSize];
  std::memset(buffer, 0, 4);
  std::memcpy(buffer + 4, key, size_t(key[0]) + 1);
  int16_t length = int16_t(key[0] + 5);
  SendFileCommand(buffer, file->mainFile, kLayoutPositionCommand, &length);
  const unsigned char* replyKey = buffer + 4;
  // A refused request comes back with length 0 and fails the first test. The key's own length must
  // also match the reply's before it is copied to the caller.
  if (length < 5 || length != replyKey[0] + 5 || !IsLayoutKey(replyKey)) {
    AlertIfFileDamaged(false, file->mainFile);
    return 0;
  }
  std::memcpy(key, replyKey, size_t(replyKey[0]) + 1);
  int32_t position = 0;
  std::memcpy(&position, buffer, 4);
  return position;
}

void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord* file) {
  unsigned char buffer[kFileRequestSize];
  std::memset(buffer, 0, 4);
  std::memcpy(buffer + 4, position, 4);
  // The key goes along as the answer to fall back on when no entry is reached; one that is too
  // long is replaced by the key for no layout.
  if (!IsLayoutKey(key)) NoLayoutKey(buffer + 8);
  else std::memcpy(buffer + 8, key, size_t(key[0]) + 1);
  int16_t length = int16_t(buffer[8] + 9);
  SendFileCommand(buffer, file->mainFile, kLayoutAtPositionCommand, &length);
  const unsigned char* replyKey = buffer + 8;
  if (length < 9 || length != replyKey[0] + 9 || !IsLayoutKey(replyKey)) {
    AlertIfFileDamaged(false, file->mainFile);
    *position = 0;
    return;
  }
  std::memcpy(key, replyKey, size_t(replyKey[0]) + 1);
  // Overwrites the caller's number with the one reached, which is lower than asked when the list
  // is shorter.
  std::memcpy(position, buffer + 4, 4);
}

// Store side of creating and deleting a layout.

Boolean CreateLayoutRecords(FileNumber store, const unsigned char* layoutKey,
                            ConstStr255Param name, int32_t* layoutCount) {
  // An empty key is refused separately, since IsLayoutKey accepts it.
  if (layoutKey[0] == 0 || !IsLayoutKey(layoutKey)) return false;
  unsigned char levelsKey[6], indexKey[6], orderKey[6];
  LayoutsLevelKey(levelsKey);
  LayoutIndexKey(indexKey);
  LayoutOrderKey(orderKey);
  Boolean ok = true;
  {
    // The braces end each level's life before the next one is opened, so its file number is free
    // again.
    Level layouts(store, levelsKey, true);
    if (!layouts) return false;
    FileNumber f = kNoFileNumber;
    NewFileNumber(&f);
    if (f == kNoFileNumber) return false;
    // From here f stands on the new layout's own level, so the writes through it land beneath the
    // layout key. Kind 1 is the name and kind 2 the header, the same kinds LayoutSetupCommand
    // reads and writes.
    DbPutPtr(layouts.number(), layoutKey, f);
    KindKey kind;
    MakeKindKey(kind, 1);
    ok = ok && DbPut(f, kind, name);
    LayoutHeader header;
    InitLayoutHeader(&header);
    MakeKindKey(kind, 2);
    ok = ok && DbPutLayoutHeader(f, kind, reinterpret_cast<unsigned char*>(&header));
    // Kinds 3, 4 and 5 get keys without values. The Pascal string {1, 0} adds a single zero byte
    // to the kind key, which reads as a component of length zero.
    for (uint8_t marked : {3, 4, 5}) {
      unsigned char marker[4];
      MakeKindKey(marker, marked);
      unsigned char emptyComponent[2] = {1, 0};
      unsigned char markerKey[8];
      PStrConcat2(markerKey, marker, emptyComponent);
      DbPutKey(f, markerKey);
    }
    CopyDefaultLayoutAccess(f, store);
    GrantGroupsToNewItem(store, f);
    FreeFileNumber(f);
  }
  {
    Level index(store, indexKey, true);
    if (!index) return false;
    FileNumber entry = kNoFileNumber;
    NewFileNumber(&entry);
    if (entry == kNoFileNumber) return false;
    DbPutPtr(index.number(), layoutKey, entry);
    KindKey kind;
    MakeKindKey(kind, 0);
    // In the index entry kind 0 is the change counter and kind 1 a second copy of the name.
    ok = ok && DbPutWord(entry, kind, kNewLayoutChangeCounter);
    MakeKindKey(kind, 1);
    ok = ok && DbPut(entry, kind, name);
    FreeFileNumber(entry);
  }
  // A negative count asks for no order entry and stays as it is; zero or more appends the layout
  // and is raised by one.
  if (*layoutCount >= 0) {
    Level order(store, orderKey, true);
    if (!order) return false;
    int16_t highest = 0;
    DbRewind(order.number());
    unsigned char recordKey[256];
    // Keys come in ascending order, so the last word key seen is the highest. Order numbers 1, 2
    // and 5 make the new one 6, and an empty list starts at 1. Keys of another shape than a
    // two-byte word are passed over.
    while (DbNextKey(order.number(), recordKey))
      if (recordKey[0] == 3 && recordKey[1] == 2) highest = WordOfKey(recordKey);
    unsigned char word[4];
    MakeWordKeyOf(int16_t(highest + 1), word);
    ok = ok && DbPut(order.number(), word, layoutKey);
    ++*layoutCount;
  }
  return ok;
}

void DeleteLayoutRecords(const unsigned char* layoutKey, FileNumber store, int32_t* layoutCount) {
  if (!IsLayoutKey(layoutKey)) return;
  unsigned char levelsKey[6], indexKey[6], orderKey[6];
  LayoutsLevelKey(levelsKey);
  LayoutIndexKey(indexKey);
  LayoutOrderKey(orderKey);
  // Each level is opened without being made, so deleting from a store that lacks one creates
  // nothing.
  if (Level layouts(store, levelsKey, false); layouts) DbDelete(layouts.number(), layoutKey);
  if (Level index(store, indexKey, false); index) DbDelete(index.number(), layoutKey);
  if (Level order(store, orderKey, false); order) {
    unsigned char recordKey[256], value[256];
    // The order list is keyed by number, so the layout has to be found by its value. The loop ends
    // right after the deletion and does not step on from a removed record.
    while (DbNext(order.number(), recordKey, value))
      if (SameLayoutKey(value, layoutKey)) {
        DbDelete(order.number(), recordKey);
        break;
      }
  }
  // A negative count is left alone, as in CreateLayoutRecords.
  if (*layoutCount >= 0) --*layoutCount;
}

// Counts entries of the order list, not the layouts' records; a store without that list has 0.
// DeleteStoredLayout relies on this number to protect the last layout.
int32_t CountStoredLayouts(FileNumber store) {
  ScopedFileNumber order;
  unsigned char orderKey[6], key[256];
  LayoutOrderKey(orderKey);
  if (!DbFindPtr(store, orderKey, order.n)) return 0;
  // The comparison in the loop adds 1 for a key with content and 0 for an empty one.
  int32_t count = 0;
  DbRewind(order.n);
  while (DbNextKey(order.n, key)) count += key[0] != 0;
  return count;
}


