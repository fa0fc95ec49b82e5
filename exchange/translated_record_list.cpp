// The list of records to show that a translator hands over with the structure.
#include "translated_record_list.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "found_set_view.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "serial_key.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kKeptListKind = 7;

int32_t LittleLong(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// With make the level is created when absent and the result is true; without it the level is only
// looked up, so asking whether a list exists does not create one.
bool KeptLevel(FileRecord* file, bool make, FileNumber level) {
  unsigned char key[4];
  MakeKindKey(key, kKeptListKind);
  if (make) {
    DbGetOrPutPtr(file->temporaryStore, key, level);
    return true;
  }
  return DbFindPtr(file->temporaryStore, key, level);
}

}  // namespace

int32_t KeepTranslatedRecordList(FileRecord* file, Handle list) {
  if (list == nullptr) return 0;
  const Size size = GetHandleSize(list);
  TemporaryNumber level;
  KeptLevel(file, true, level.n);
  int32_t kept = 0, last = 0;
  // Locked for the whole loop, because bytes points into the block while records are being stored.
  HLock(list);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
  // One to three bytes left over at the end are ignored. The entries 3, 3, 0, 5 keep 3 and 5 and
  // return 2; last moves only when an entry is kept.
  for (Size at = 0; at + 4 <= size; at += 4) {
    const int32_t n = LittleLong(bytes + at);
    if (n < 1 || n <= last) continue;
    last = n;
    SerialKey key;
    SerialKeyFromValue(uint64_t(n), key);
    DbPutKey(level.n, key);
    ++kept;
  }
  HUnlock(list);
  return kept;
}

Boolean TranslatedRecordListKept(FileRecord* file) {
  TemporaryNumber level;
  return KeptLevel(file, false, level.n);
}

Boolean ShowTranslatedRecordList(FileRecord* file) {
  TemporaryNumber kept, all, found;
  if (!KeptLevel(file, false, kept.n)) return false;
  // The found set is made anew from the records in creation order.
  const FileNumber store = ListStoreFor(file, FoundSetKey);
  DeleteKeyPath(store, FoundSetKey);
  MakePathLevel(store, FoundSetKey, found.n);
  if (FindPathLevel(ListStoreFor(file, AllRecordsKey), AllRecordsKey, all.n)) {
    unsigned char wanted[256], record[256];
    DbRewind(kept.n);
    DbRewind(all.n);
    uint64_t position = 0;
    bool more = DbNextKey(kept.n, wanted);
    // Walks both lists once, side by side, which works because both are in ascending order. With 2
    // and 5 wanted and four records made, position 2 is stored, positions 3 and 4 are passed over,
    // and 5 is never reached. Testing more first ends the walk as soon as the wanted numbers run
    // out.
    while (more && DbNextKey(all.n, record)) {
      ++position;
      if (position < SerialKeyValue(wanted)) continue;
      DbPutKey(found.n, record);
      more = DbNextKey(kept.n, wanted);
    }
  }
  // Deleted only after the walk, which reads the kept list through its cursor.
  DeleteTranslatedRecordList(file);
  ShowListedRecords(file, true);
  return true;
}

void DeleteTranslatedRecordList(FileRecord* file) {
  unsigned char key[4];
  MakeKindKey(key, kKeptListKind);
  DbDelete(file->temporaryStore, key);
}
