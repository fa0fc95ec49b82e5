// The pool of record cursors, opening and closing, accessors, and the store of each list.
#include <cstring>

#include "deferred_container_releases.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "order_tree.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "tb_memory.h"

// Nonzero while edit sessions are open; SetCursorBulkMode does not turn bulk mode on until it is
// back to 0.
int16_t OpenEditSessions = 0;
const unsigned char* NoRecordId = SerialCounterKey;

namespace {

RecordCursor* g_pool = nullptr;
int16_t g_inUse = 0;

// The destination needs maximum + 1 bytes. Longer keys are cut: a key of 40 with maximum 31 keeps
// its first 31 bytes. A null source gives an empty key.
void CopyKeyMax(const unsigned char* source, unsigned char* destination, int maximum) {
  int length = source == nullptr ? 0 : (source[0] > maximum ? maximum : source[0]);
  destination[0] = uint8_t(length);
  if (length > 0) std::memcpy(destination + 1, source + 1, size_t(length));
}

// Clearing the file pointer is what frees the slot for TakeSlot; CloseRecordCursor unlinks the
// cursor from its file before this.
void ResetCursor(RecordCursor* c) {
  *c = RecordCursor{};
  CopyKeyMax(NoRecordId, c->recordId, kMaxRecordIdLength);
  c->listFileNumber = kNoFileNumber;
  c->interactive = 1;
  c->applyLookups = 1;
  c->followUps = 1;
}

// The slot search starts at the count in use and goes down, wrapping from 0 to the top.
RecordCursor* TakeSlot(FileRecord* file) {
  if (g_pool == nullptr || file == nullptr) return nullptr;
  // With 3 slots in use the search tries 3, 2, 1, 0, then the top slot and down to 4; coming back
  // to the start means that the pool is full.
  int start = g_inUse % kRecordCursorPoolSize;
  int index = start;
  do {
    RecordCursor* c = &g_pool[index];
    if (c->file == nullptr) {
      ResetCursor(c);
      c->file = file;
      c->nextInFile = file->cursorList;
      file->cursorList = c;
      g_inUse++;
      return c;
    }
    index = index == 0 ? kRecordCursorPoolSize - 1 : index - 1;
  } while (index != start);
  return nullptr;
}

void Unlink(RecordCursor* c) {
  for (RecordCursor** link = &c->file->cursorList; *link != nullptr; link = &(*link)->nextInFile) {
    if (*link == c) {
      *link = c->nextInFile;
      return;
    }
  }
}

}  // namespace

RecordCursor* CursorPoolSlot(int index) {
  if (g_pool == nullptr || index < 0 || index >= kRecordCursorPoolSize) return nullptr;
  return &g_pool[index];
}

// The length bytes are compared first, so memcmp never reads past the shorter key. Neither key may
// be null.
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void CopyRecordKey(const unsigned char* source, unsigned char* destination, int maximum) {
  CopyKeyMax(source, destination, maximum);
}

Boolean CursorHasRecord(const RecordCursor* cursor) {
  return !SameKey(cursor->recordId, NoRecordId) && cursor->recordId[0] != 0;
}

// The pool is allocated once; a later call reuses it and resets every slot, so cursor pointers
// obtained before it no longer hold open cursors.
void InitRecordCursors() {
  if (g_pool == nullptr) g_pool = new RecordCursor[kRecordCursorPoolSize];
  for (int i = 0; i < kRecordCursorPoolSize; i++) ResetCursor(&g_pool[i]);
  g_inUse = 0;
  OpenEditSessions = 0;
  OrderTreeInitCursors();
  InitCursorPointerCache();
}

void DisposeRecordCursors() { DisposeCursorPointerCache(); }

int16_t RecordCursorsInUse() { return g_inUse; }

Boolean IsStandardList(const unsigned char* listKey) {
  return SameKey(listKey, AllRecordsKey) || SameKey(listKey, FoundSetKey) ||
         SameKey(listKey, FindRequestItemsKey);
}

// All records are listed in the user state store, the found set and the window's requests in the
// settings write store, and lists with other keys in the temporary store.
FileNumber ListStoreFor(FileRecord* file, const unsigned char* listKey) {
  if (file == nullptr) return kNoFileNumber;
  if (SameKey(listKey, AllRecordsKey)) return file->userStateStore;
  if (SameKey(listKey, FoundSetKey) || SameKey(listKey, FindRequestItemsKey))
    return file->settingsWriteStore;
  return file->temporaryStore;
}

int32_t* StandardListCount(RecordCursor* cursor) {
  FileRecord* f = cursor->file;
  if (SameKey(cursor->listKey, AllRecordsKey)) return &f->recordCount;
  if (SameKey(cursor->listKey, FoundSetKey)) return &f->foundCount;
  if (SameKey(cursor->listKey, FindRequestItemsKey)) return &f->requestCount;
  return nullptr;
}

// The sort order belongs to the window's list, so a cursor follows it only with the same list key
// and never for requests.
Boolean CursorWalksSorted(const RecordCursor* cursor) {
  const FileRecord* f = cursor->file;
  return f != nullptr && f->sortState != kUnsorted && f->recordCursor != nullptr &&
         !cursor->isRequests && SameKey(cursor->listKey, f->recordCursor->listKey);
}

// The record id is taken as given, without a check that the list holds it. When the pool is full
// the result is false and the caller's pointer is untouched.
Boolean OpenFileCursor(FileRecord* file, const unsigned char* recordId, const unsigned char* listKey,
                       Boolean isRequests, RecordCursor** cursor) {
  RecordCursor* c = TakeSlot(file);
  if (c == nullptr) return false;
  CopyKeyMax(listKey, c->listKey, kMaxListKeyLength);
  c->listFileNumber = ListStoreFor(file, c->listKey);
  c->isRequests = isRequests ? 1 : 0;
  if (recordId != nullptr) CopyKeyMax(recordId, c->recordId, kMaxRecordIdLength);
  *cursor = c;
  return true;
}

// True means only that a cursor was opened; the outcome of moving to the record number is not
// reported.
Boolean OpenCursorAtRecord(FileRecord* file, int32_t recordNumber, const unsigned char* listKey,
                           Boolean isRequests, RecordCursor** cursor) {
  if (!OpenFileCursor(file, nullptr, listKey, isRequests, cursor)) return false;
  GoToCursorRecord(*cursor, recordNumber);
  return true;
}

namespace {

Boolean Clone(RecordCursor* source, RecordCursor** cursor, bool full) {
  if (source == nullptr) return false;
  RecordCursor* c = TakeSlot(source->file);
  if (c == nullptr) return false;
  // The full copy overwrites nextInFile, which must keep linking the clone into the file's list.
  RecordCursor* next = c->nextInFile;
  if (full) {
    *c = *source;
  } else {
    c->parent = source->parent;
    std::memcpy(c->relationshipId, source->relationshipId, sizeof c->relationshipId);
    std::memcpy(c->recordId, source->recordId, sizeof c->recordId);
    std::memcpy(c->listKey, source->listKey, sizeof c->listKey);
    c->listFileNumber = source->listFileNumber;
    c->recordCount = source->recordCount;
    c->recordNumber = source->recordNumber;
    c->breakLevel = source->breakLevel;
    c->isRequests = source->isRequests;
    c->relationshipOptions = source->relationshipOptions;
    c->linkedCursor = source->linkedCursor;
  }
  c->nextInFile = next;
  // Walks stay with the source; sharing them would let closing the clone end them.
  c->walks = nullptr;
  c->savedTreePosition = nullptr;
  if (source->savedTreePosition != nullptr) {
    c->savedTreePosition = source->savedTreePosition;
    // The clone needs its own handle because each cursor disposes its position when closed. If the
    // duplication fails the clone still opens, only without a saved position.
    if (HandToHand(&c->savedTreePosition) != 0) c->savedTreePosition = nullptr;
  }
  *cursor = c;
  return true;
}

}  // namespace

Boolean CloneRecordCursor(RecordCursor* source, RecordCursor** cursor) {
  return Clone(source, cursor, false);
}

Boolean CloneRecordCursorFull(RecordCursor* source, RecordCursor** cursor) {
  return Clone(source, cursor, true);
}

void DropSavedTreePosition(RecordCursor* cursor) {
  if (cursor->savedTreePosition != nullptr) DisposeHandle(cursor->savedTreePosition);
  cursor->savedTreePosition = nullptr;
}

// Everything attached to the cursor is released while it still knows its file, and Unlink runs
// before ResetCursor for the same reason. An already free slot is left as it is, and the caller's
// pointer ends up null in both cases.
void CloseRecordCursor(RecordCursor** cursor) {
  RecordCursor* c = *cursor;
  if (c == nullptr) return;
  if (c->file != nullptr) {
    while (c->walks != nullptr) EndRecordWalk(c);
    DropCursorPtrs(c);
    DropSavedTreePosition(c);
    DropDeferredContainerReleases(c, nullptr);
    Unlink(c);
    ResetCursor(c);
    g_inUse--;
  }
  *cursor = nullptr;
}

FileRecord* GetCursorFile(const RecordCursor* cursor) { return cursor ? cursor->file : nullptr; }
RecordCursor* GetParentCursor(const RecordCursor* cursor) { return cursor ? cursor->parent : nullptr; }
void GetCursorRelationshipId(const RecordCursor* cursor, unsigned char* id) {
  CopyKeyMax(cursor->relationshipId, id, kMaxRelationshipIdLength);
}
int16_t GetCursorRelationshipOptions(const RecordCursor* cursor) { return cursor->relationshipOptions; }
void GetCursorListKey(const RecordCursor* cursor, unsigned char* key) {
  CopyKeyMax(cursor->listKey, key, kMaxListKeyLength);
}
void GetCursorRecordId(const RecordCursor* cursor, unsigned char* id) {
  CopyKeyMax(cursor->recordId, id, kMaxRecordIdLength);
}
Boolean IsRequestCursor(const RecordCursor* cursor) { return cursor->isRequests != 0; }
int16_t GetCursorBreakLevel(const RecordCursor* cursor) { return cursor->breakLevel; }
Boolean GetCursorInteractive(const RecordCursor* cursor) { return cursor->interactive != 0; }
void SetCursorInteractive(RecordCursor* cursor, Boolean on) { cursor->interactive = on ? 1 : 0; }
void SetCursorApplyLookups(RecordCursor* cursor, Boolean on) { cursor->applyLookups = on ? 1 : 0; }

// Setting the same list again keeps the record number; a different one makes it unknown (0) and
// can change the store.
void SetCursorListKey(RecordCursor* cursor, const unsigned char* key) {
  if (SameKey(cursor->listKey, key)) return;
  CopyKeyMax(key, cursor->listKey, kMaxListKeyLength);
  cursor->listFileNumber = ListStoreFor(cursor->file, cursor->listKey);
  cursor->recordNumber = 0;
}

// Cached pointers, saved tree position and number all describe the old record, so they go even if
// the same id is set again.
void SetCursorRecordId(RecordCursor* cursor, const unsigned char* recordId) {
  DropCursorPtrs(cursor);
  DropSavedTreePosition(cursor);
  cursor->recordNumber = 0;
  CopyKeyMax(recordId == nullptr ? NoRecordId : recordId, cursor->recordId, kMaxRecordIdLength);
}

// The cursor is moved even when the result is false.
Boolean SetCursorRecord(RecordCursor* cursor, const unsigned char* recordId) {
  SetCursorRecordId(cursor, recordId);
  if (recordId == nullptr) return false;
  return RecordIsInList(cursor, cursor->recordId);
}

Boolean CursorsOnSameRecord(const RecordCursor* a, const RecordCursor* b) {
  if (a == b) return true;
  return a != nullptr && b != nullptr && a->file == b->file && SameKey(a->recordId, b->recordId) &&
         a->isRequests == b->isRequests;
}

void SetCursorBulkMode(RecordCursor* cursor, Boolean on) {
  // While an edit session is open a request for bulk mode is turned down without notice, and the
  // flag is 0 after the call.
  cursor->bulk = on && OpenEditSessions == 0 ? 1 : 0;
  ReleaseFilePtrCache(cursor->file, nullptr);
}

// Follow-ups stay off while dependents are deferred, whatever is asked for.
void SetCursorFollowUps(RecordCursor* cursor, Boolean on) {
  cursor->followUps = on && !cursor->deferDependents ? 1 : 0;
}

// Batch mode turns follow-ups off and defers dependents, the latter only if something depends on
// the any-change pseudo-field; one entry in the list is enough.
void SetCursorBatchMode(RecordCursor* cursor, Boolean on) {
  cursor->followUps = on ? 0 : 1;
  cursor->deferDependents = 0;
  if (!on) return;
  // Dependents of the any-change pseudo-field: {14} + {250} in the definitions store.
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  unsigned char key[256];
  unsigned char found[256];
  PStrConcat2(key, DependencyTableKey, ChangedFieldsKey);
  if (DbFindPtr(cursor->file->settingsStore, key, list) && DbNextKey(list, found))
    cursor->deferDependents = 1;
  FreeFileNumber(list);
}

// Needed after the file's stores change: open cursors hold the store number themselves and would
// go on using the old one.
void RefreshCursorListStores(FileRecord* file) {
  ReleaseFilePtrCache(file, nullptr);
  for (RecordCursor* c = file->cursorList; c != nullptr; c = c->nextInFile)
    c->listFileNumber = ListStoreFor(file, c->listKey);
}
