// Definition records that changed on the host are dropped from a guest's local copies at
// idle time, a slice of at most 60 ticks per call.
#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_clock.h"
#include "record_layer_services.h"
#include "relationships.h"

namespace {

// Keeps a list of record keys in the file's temporary store and later deletes the records they
// name from that store. Queueing adds a key and sets a pending bit; purging takes keys off and
// clears the bit once it finds the list empty. When the multi-part class key was among them, the
// purge also reloads the relationships and copies the dependency table to the user state store.
constexpr uint32_t kPurgeTicks = 60;

void ListPath(unsigned char* path) {
  unsigned char first[4], second[4];
  MakeKindKey(first, 31);
  MakeKindKey(second, 200);
  PStrConcat2(path, first, second);
}

}  // namespace

void QueueDeferredDeletion(const unsigned char* key, FileRecord* file) {
  if (key[0] >= 255) return;  // cannot be wrapped as one component
  unsigned char wrapped[256];
  // The whole key, length byte included, becomes the content of a longer one: 2 'a' 'b' is stored
  // as 3 2 'a' 'b'. A key of length 254 just fills the buffer.
  wrapped[0] = uint8_t(key[0] + 1);
  std::memcpy(wrapped + 1, key, size_t(key[0] + 1));
  unsigned char path[8];
  ListPath(path);
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  DbGetOrPutPtr(file->temporaryStore, path, list);
  DbPutKey(list, wrapped);
  FreeFileNumber(list);
  file->pendingWork |= kPendingDeferredDeletions;
}

void PurgeDeferredDeletions(FileRecord* file) {
  if (TextEditActive()) return;
  unsigned char path[8];
  ListPath(path);
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  if (!DbFindPtr(file->temporaryStore, path, list)) {
    FreeFileNumber(list);
    return;
  }
  bool relationshipsChanged = false;
  const uint32_t start = RecordLayerTicks();
  DbRewind(list);
  unsigned char entry[256];
  while (DbNextKey(list, entry)) {
    DbDelete(list, entry);
    if (entry[0] > 0 && entry[1] == entry[0] - 1) {  // a wrapped key: its length, then it
      const unsigned char* key = entry + 1;
      DbDelete(file->temporaryStore, key);
      if (key[0] == MultiPartClassKey[0] && EqualBytes(key, MultiPartClassKey, key[0] + 1))
        relationshipsChanged = true;
    }
    // Tested after the work, so a call that finds an entry removes at least one, however slow it
    // is.
    if (RecordLayerTicks() - start >= kPurgeTicks) break;
  }
  // Starts over because the loop may have stopped on time: the bit goes only when no entry is
  // left.
  DbRewind(list);
  if (!DbNextKey(list, entry)) file->pendingWork &= uint16_t(~kPendingDeferredDeletions);
  FreeFileNumber(list);
  if (!relationshipsChanged) return;
  ReloadRelationships(1, file);
  LockNameWait(file->mainFile, DependencyTableKey, 0);
  DbCopySubtree(file->mainFile, file->userStateStore, DependencyTableKey);
  UnlockNameNotify(file->mainFile, DependencyTableKey);
}
