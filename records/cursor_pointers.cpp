// The cache of engine pointers shared by all cursors: three numbers allocated at start-up,
// each kept for the cursor and level it was last bound to, so that repeated field reads of
// one record bind its level once.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_storage.h"

namespace {

// A slot matches a request only when owner, kind and editBuffer all agree. The number stays
// allocated while the slot changes owners; inUse is set while a caller holds it.
struct CacheSlot {
  RecordCursor* owner;  // nil = empty
  uint8_t inUse;
  uint8_t kind;
  uint8_t editBuffer;
  FileNumber number;
};
CacheSlot g_cache[kCursorPointerCacheSize];
// One extra number that is created and freed with the cache but is never lent through Acquire.
FileNumber g_storageScratch = kNoFileNumber;
int16_t g_handedOut = 0;

// Binds number to the level that the request asks for. The edit buffer test comes first, so kind
// plays no part there, and global values come before the record test because they need no current
// record. On false the caller must unbind or free the number.
bool BindLevel(RecordCursor* c, uint8_t kind, bool editBuffer, FileNumber number) {
  FileRecord* f = c->file;
  unsigned char path[256];
  if (editBuffer) {
    if (!CursorHasRecord(c)) return false;
    // {2} + {3} + record id.
    PStrConcat3(path, SettingsClassKey, RecordLayerLockKey, c->recordId);
    MakePathLevel(c->isRequests ? f->temporaryStore : f->settingsWriteStore, path, number);
    return true;
  }
  if (kind == kGlobalValuesPtr) {
    // {3} + {8}: the global values level.
    PStrConcat2(path, FieldDefinitionsClassKey, OrderTreeKey);
    MakePathLevel(f->settingsWriteStore, path, number);
    return true;
  }
  if (!CursorHasRecord(c)) return false;
  if (c->isRequests) {
    PStrConcat2(path, c->listKey, c->recordId);
    return FindPathLevel(c->listFileNumber, path, number);
  }
  return LocateRecordLevel(c, number, false);
}

// Tries in turn a slot already bound for this request, an empty slot, an idle slot of another
// cursor, and a fresh number. A hit is not bound again, so it holds only while the cursor stays on
// its record; DropCursorPtrs empties the idle slots before a move.
Boolean Acquire(RecordCursor* c, uint8_t kind, bool editBuffer, FileNumber* pointer) {
  *pointer = kNoFileNumber;
  if (c == nullptr || c->file == nullptr) return false;
  for (CacheSlot& s : g_cache) {
    if (!s.inUse && s.owner == c && s.kind == kind && s.editBuffer == editBuffer) {
      s.inUse = 1;
      *pointer = s.number;
      g_handedOut++;
      return true;
    }
  }
  CacheSlot* chosen = nullptr;
  for (CacheSlot& s : g_cache)
    if (!s.inUse && s.owner == nullptr) chosen = &s;
  if (chosen == nullptr) {
    for (CacheSlot& s : g_cache) {
      // Idle slots of the same cursor are spared. If all three slots belong to it under other
      // kinds, the next kind gets a fresh number instead.
      if (!s.inUse && s.owner != c) {
        chosen = &s;
        break;
      }
    }
  }
  if (chosen != nullptr) {
    // Cleared before binding, so a failed bind leaves an empty slot and not one that still claims
    // its old level.
    chosen->owner = nullptr;
    if (!BindLevel(c, kind, editBuffer, chosen->number)) {
      DbUnbind(chosen->number);
      return false;
    }
    chosen->owner = c;
    chosen->kind = kind;
    chosen->editBuffer = editBuffer ? 1 : 0;
    chosen->inUse = 1;
    *pointer = chosen->number;
    g_handedOut++;
    return true;
  }
  // This number belongs to no slot, which is how ReleaseCursorPtr knows to free it.
  FileNumber fresh = kNoFileNumber;
  NewFileNumber(&fresh);
  if (!BindLevel(c, kind, editBuffer, fresh)) {
    FreeFileNumber(fresh);
    return false;
  }
  *pointer = fresh;
  g_handedOut++;
  return true;
}

void Empty(CacheSlot& s) {
  s.owner = nullptr;
  DbUnbind(s.number);
}

}  // namespace

// Must run before the first Acquire. It overwrites the stored numbers without freeing them, so a
// second call needs DisposeCursorPointerCache first.
void InitCursorPointerCache() {
  for (CacheSlot& s : g_cache) {
    s = CacheSlot{};
    s.number = kNoFileNumber;
    NewFileNumber(&s.number);
  }
  g_storageScratch = kNoFileNumber;
  NewFileNumber(&g_storageScratch);
  g_handedOut = 0;
}

// Frees slot numbers even while they are lent out, so callers should have released theirs.
// InitCursorPointerCache must run again before the cache is used.
void DisposeCursorPointerCache() {
  for (CacheSlot& s : g_cache) {
    if (s.number != kNoFileNumber) FreeFileNumber(s.number);
    s = CacheSlot{};
    s.number = kNoFileNumber;
  }
  if (g_storageScratch != kNoFileNumber) FreeFileNumber(g_storageScratch);
  g_storageScratch = kNoFileNumber;
}

FileNumber RecordStorageScratch() { return g_storageScratch; }

int16_t CursorPointersHandedOut() { return g_handedOut; }

Boolean AcquireCursorPtr(RecordCursor* cursor, uint8_t kind, FileNumber* pointer) {
  return Acquire(cursor, kind, false, pointer);
}

Boolean AcquireEditBufferPtr(RecordCursor* cursor, FileNumber* pointer) {
  return Acquire(cursor, kRecordLevelPtr, true, pointer);
}

// A cached number keeps its owner and binding for the next hit; one from outside the cache is
// freed. The caller's variable is cleared, so releasing it twice does nothing.
void ReleaseCursorPtr(RecordCursor* cursor, FileNumber* pointer) {
  (void)cursor;
  if (*pointer == kNoFileNumber) return;
  bool cached = false;
  for (CacheSlot& s : g_cache) {
    if (s.inUse && s.number == *pointer) {
      s.inUse = 0;
      cached = true;
    }
  }
  if (!cached) FreeFileNumber(*pointer);
  if (g_handedOut > 0) g_handedOut--;
  *pointer = kNoFileNumber;
}

// Frees without looking at the cache or the count of pointers handed out. It suits numbers from
// OpenCursorListPtr; a cached number freed here would still sit in its slot.
void FreePtrVar(RecordCursor* cursor, FileNumber* pointer) {
  (void)cursor;
  if (*pointer != kNoFileNumber) FreeFileNumber(*pointer);
  *pointer = kNoFileNumber;
}

// A null recordId matches every record of the file. Lent slots are skipped. The owner is read
// through its pointer, so a cursor must leave the cache before it is freed.
void ReleaseFilePtrCache(FileRecord* file, const unsigned char* recordId) {
  for (CacheSlot& s : g_cache) {
    if (s.inUse || s.owner == nullptr || s.owner->file != file) continue;
    if (recordId != nullptr && !SameKey(s.owner->recordId, recordId)) continue;
    Empty(s);
  }
}

void DropCursorPtrs(RecordCursor* cursor) {
  for (CacheSlot& s : g_cache)
    if (!s.inUse && s.owner == cursor) Empty(s);
}

// On true the caller owns the number and must free it. A cursor with a parent gets a second try
// after its related list is built; on false nothing stays allocated.
Boolean OpenCursorListPtr(RecordCursor* cursor, FileNumber* pointer) {
  *pointer = kNoFileNumber;
  if (cursor->listFileNumber == kNoFileNumber) return false;
  NewFileNumber(pointer);
  if (FindPathLevel(cursor->listFileNumber, cursor->listKey, *pointer)) return true;
  if (cursor->parent != nullptr && BuildCursorRelatedList(cursor) &&
      FindPathLevel(cursor->listFileNumber, cursor->listKey, *pointer))
    return true;
  FreeFileNumber(*pointer);
  *pointer = kNoFileNumber;
  return false;
}

Boolean RecordIsInList(RecordCursor* cursor, const unsigned char* recordId) {
  FileNumber list = kNoFileNumber;
  if (!OpenCursorListPtr(cursor, &list)) return false;
  bool found = DbExists(list, recordId);
  FreeFileNumber(list);
  return found;
}
