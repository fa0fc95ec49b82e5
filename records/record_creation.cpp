// Creating records and find requests, duplicating them, and the host's side of a new record.
#include <cstring>

#include "container_values.h"
#include "cursor_stack.h"
#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "order_tree.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "serial_key.h"

namespace {

// Holds a file number for one scope, so that each early return frees it. Copying is barred because
// two copies would free the same number twice.
struct Number {
  FileNumber n = kNoFileNumber;
  Number() { NewFileNumber(&n); }
  ~Number() { FreeFileNumber(n); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
};

// Puts the new id into the order tree at the end of the current record's group (after its
// saved position), or at the end of the tree; the new record's number in sorted order, 0
// when it cannot be told.
int32_t InsertIntoOrderTree(RecordCursor* cursor, const unsigned char* newId, int32_t countAfter,
                            Handle* position) {
  FileRecord* f = cursor->file;
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  if (slot == kNoOrderTreeSlot) return 0;
  unsigned char key[256];
  int32_t number = 0;
  int32_t count = 0;
  bool placed = false;
  // The saved position is used only if the cursor still has a record and the tree can restore it;
  // otherwise the id goes after the last entry of the tree.
  if (cursor->savedTreePosition != nullptr && CursorHasRecord(cursor) &&
      OrderTreeRestorePosition(f->settingsWriteStore, slot, cursor->savedTreePosition,
                               cursor->recordId)) {
    OrderTreeCursor* c = GetOrderTreeCursor(slot);
    int32_t after = 0;
    while (DbNextKey(c->entry, key)) after++;
    // The new id follows the rest of the group: with the current record at 7 and two more after
    // it, the number is 7 + 2 + 1 = 10. An unknown current number (0) leaves the result 0 as well.
    int32_t current = GetCursorRecordNumber(cursor);
    number = current != 0 ? current + after + 1 : 0;
    placed = true;
  } else if (OrderTreeLast(f->settingsWriteStore, slot, key)) {
    number = countAfter;
    placed = true;
  }
  if (placed) {
    OrderTreeAppend(slot, newId, &count);
    OrderTreeCursor* c = GetOrderTreeCursor(slot);
    // Moves the entry cursor onto the new id, so that the position saved next is that of the new
    // record.
    DbExists(c->entry, newId);
    OrderTreeSavePosition(slot, position);
  }
  OrderTreeCloseCursor(slot);
  return number;
}


void RecordLevelKey(const unsigned char* recordId, unsigned char* key) {
  PStrConcat2(key, ClassItemsKey, recordId);
}

// Makes {5} + id in store and, with list, lists the id in {13}.
void MakeRecordLevel(FileNumber store, const unsigned char* recordId, bool list) {
  Number records, level;
  DbGetOrPutPtr(store, ClassItemsKey, records.n);
  if (!DbFindPtr(records.n, recordId, level.n)) DbPutPtr(records.n, recordId, level.n);
  if (list) {
    Number all;
    DbGetOrPutPtr(store, AllRecordsKey, all.n);
    DbPutKey(all.n, recordId);
  }
}

bool IsWindowList(const RecordCursor* cursor) {
  const RecordCursor* window = cursor->file->recordCursor;
  return window != nullptr && SameKey(window->listKey, cursor->listKey);
}

// Returns 0, 200 without the right to create or in a read-only file, 2 when no id could be made
// and -1 when the duplicate's source cursor could not be cloned. The caller's cursor is moved to
// the new record with an edit session open, and duplicated data is copied only after that, from a
// clone that stayed on the old record.
int16_t NewRecord(RecordCursor* cursor, Boolean duplicate, bool* appended) {
  FileRecord* f = cursor->file;
  if (!(f->privilegeFlags & kMayCreateRecords) || f->readOnly) return 200;
  PushCursor(kWaitCursor);
  if (!cursor->bulk) EnterFileLockExclusive(f, true);
  unsigned char empty[1] = {0};
  unsigned char newId[256];
  // The id comes back with its name locked. Outside bulk mode a successful return keeps that lock
  // until CommitRecord releases it.
  NewLockedId(f->mainFile, empty, newId, nullptr);
  unsigned char lockName[256];
  RecordLevelKey(newId, lockName);
  if (newId[0] == 0 || newId[0] > kMaxRecordIdLength) {
    // No id could be made (a damaged counter): nothing was created.
    if (!cursor->bulk) LeaveFileLock(f);
    PopCursor();
    return 2;
  }
  f->recordCount++;
  RecordCursor* source = nullptr;
  if (duplicate && !CloneRecordCursorFull(cursor, &source)) {
    if (!cursor->bulk) LeaveFileLock(f);
    UnlockNameNotify(f->mainFile, lockName);
    PopCursor();
    return -1;
  }
  if (source != nullptr) {
    // The clone keeps the source record only; the session stays with the cursor.
    source->editNesting = 0;
    source->workingCopy = 0;
    source->linkedCursor = nullptr;
  }
  bool standardAll = SameKey(cursor->listKey, AllRecordsKey);
  bool foundSet = SameKey(cursor->listKey, FoundSetKey);
  int32_t number = 0;
  bool sortedPlaced = false;
  Handle position = nullptr;
  // A sorted file takes the id into its order tree when the cursor walks the window's list or
  // there is no found set. The file then counts only as semi-sorted, since the record is placed by
  // position and not by its values.
  if (f->sortState != kUnsorted && (IsWindowList(cursor) || !f->hasFoundSet) && !cursor->isRequests) {
    f->sortState = kSemiSorted;
    // recordCount has been raised already and foundCount has not: 12 found records give 13, while
    // 41 records including the new one give 41.
    int32_t countAfter = foundSet ? f->foundCount + 1 : f->recordCount;
    number = InsertIntoOrderTree(cursor, newId, countAfter, &position);
    sortedPlaced = true;
  }
  // Read before SetCursorRecordId, which resets the number to 0.
  int32_t from = GetCursorRecordNumber(cursor);
  DropCursorPtrs(cursor);
  OpenEditSessions++;
  SetCursorRecordId(cursor, newId);
  cursor->editNesting = 1;
  cursor->workingCopy = 1;
  cursor->isNew = 1;
  cursor->mayModify = 1;
  AdjustCursorPositions(f, cursor->listKey, sortedPlaced ? number - 1 : from, 1, false, false);
  // In bulk mode the level is made straight in the main file and there is no working copy to write
  // back; otherwise the record lives in the temporary store until it is committed.
  if (cursor->bulk) {
    MakeRecordLevel(f->mainFile, newId, false);
    cursor->workingCopy = 0;
  } else {
    MakeRecordLevel(f->temporaryStore, newId, false);
    if (f->userStateStore != f->mainFile) MakeRecordLevel(f->userStateStore, newId, true);
  }
  if (standardAll) {
    if (!sortedPlaced) number = f->recordCount;
  } else {
    // A list other than that of all records needs the id entered in it here; of these only the
    // found set has a count to raise.
    Number list;
    MakePathLevel(cursor->listFileNumber, cursor->listKey, list.n);
    DbPutKey(list.n, newId);
    if (foundSet) {
      f->foundCount++;
      if (!sortedPlaced) number = f->foundCount;
    }
  }
  cursor->recordNumber = number;
  *appended = !sortedPlaced;
  // Set this late because SetCursorRecordId drops any saved position.
  if (position != nullptr) cursor->savedTreePosition = position;
  if (!cursor->bulk) LeaveFileLock(f);
  if (source != nullptr) {
    CopyRecordData(source, cursor);
    CloseRecordCursor(&source);
  }
  if (cursor->bulk) UnlockNameNotify(f->mainFile, lockName);
  // A user who may create but not edit records gets a mark under the new id in the temporary
  // store, telling this record apart as created in the session.
  if (!(f->privilegeFlags & kMayEditRecords)) {
    unsigned char marker[256];
    PStrConcat2(marker, newId, SessionCreatedRecordsKey);
    DbPutKey(f->temporaryStore, marker);
  }
  PopCursor();
  return 0;
}

int16_t NewFindRequest(RecordCursor* cursor, Boolean duplicate) {
  FileRecord* f = cursor->file;
  unsigned char newId[256];
  Number list;
  MakePathLevel(cursor->listFileNumber, cursor->listKey, list.n);
  bool windowList = SameKey(cursor->listKey, FindRequestItemsKey);
  if (windowList) {
    Number requests;
    DbGetOrPutPtr(f->settingsWriteStore, FindRequestsKey, requests.n);
    if (!NextSerialKey(requests.n, newId)) return 2;
  } else {
    // The last entry's id plus one.
    DbExists(list.n, PastLastKey);
    // The lookup of PastLastKey leaves the position behind the last entry, so stepping back finds
    // it: last id 4 gives 5, and an empty list starts from 0 and gives 1.
    if (!DbPrevKey(list.n, newId)) SerialKeyFromValue(0, newId);
    IncrementSerialKey(newId);
  }
  RecordCursor* source = nullptr;
  if (duplicate && !CloneRecordCursorFull(cursor, &source)) return -1;
  if (source != nullptr) {
    source->editNesting = 0;
    source->linkedCursor = nullptr;
  }
  DropCursorPtrs(cursor);
  OpenEditSessions++;
  SetCursorRecordId(cursor, newId);
  cursor->editNesting = 1;
  cursor->mayModify = 1;
  Number level;
  DbPutPtr(list.n, newId, level.n);
  if (windowList) {
    f->requestCount++;
    cursor->recordNumber = f->requestCount;
  }
  if (source != nullptr) {
    CopyRecordData(source, cursor);
    cursor->modified = 1;
    CloseRecordCursor(&source);
  }
  return 0;
}

// The window's list is drawn again from the new row down.
void ShowNewRecord(RecordCursor* cursor, bool appended) {
  RedrawRecordListFrom(cursor->file, cursor->recordId, cursor->isRequests, appended ? 1 : 0, 1);
}

}  // namespace

const unsigned char kCreatedSource[3] = {2, 1, 0};

// Records get their creation values after any duplicated data has been copied in, and the row is
// drawn after that. With commit the edit session is ended at once; otherwise it stays open for the
// caller. A missing cursor or file gives 101.
int16_t NewRecordOrRequest(RecordCursor* cursor, Boolean duplicate, Boolean commit) {
  if (cursor == nullptr || cursor->file == nullptr) return 101;
  // A new request always goes after the last one; a new record unless a sort placed it.
  bool appended = true;
  int16_t result =
      cursor->isRequests ? NewFindRequest(cursor, duplicate) : NewRecord(cursor, duplicate, &appended);
  // Creation values: serial numbers, creation stamps and the other auto-enter options.
  if (result == 0 && !cursor->isRequests)
    UpdateDependentFields(cursor, kCreatedSource, 0, cursor->applyLookups, false, false);
  if (result == 0 && cursor->interactive) ShowNewRecord(cursor, appended);
  if (result == 0 && commit) EndRecordEdit(cursor);
  return result;
}

void CopyRecordData(RecordCursor* source, RecordCursor* destination) {
  FileNumber from = kNoFileNumber;
  FileNumber to = kNoFileNumber;
  if (AcquireCursorPtr(source, kRecordLevelPtr, &from)) {
    if (AcquireCursorPtr(destination, kRecordLevelPtr, &to)) {
      // Entries of the source level, one by one with what lies below them (the omit entry
      // of a request included).
      unsigned char key[256];
      if (DbExists(from, SerialCounterKey)) DbPutKey(to, SerialCounterKey);
      // DbNextKey steps from the current position, and the lookup above may have moved it, so the
      // walk is rewound first.
      DbRewind(from);
      while (DbNextKey(from, key)) DbMakeCopy(from, key, to, key, 1);
      // The copy names the same stored containers: each gains the copy's use.
      TemporaryNumber containerFields;
      if (!destination->isRequests && destination->file->hasStoredContainerFields &&
          FindContainerFieldList(destination->file, containerFields.n))
        AdjustRecordContainerUses(destination->file, containerFields.n, to, true);
      ReleaseCursorPtr(destination, &to);
    }
    ReleaseCursorPtr(source, &from);
  }
  destination->modified = 1;
}

// The served count belongs to the current file, so it is raised only when the record went into
// that file's main store.
void HostRegisterNewRecord(const unsigned char* recordId, FileNumber store) {
  MakeRecordLevel(store, recordId, true);
  FileRecord* served = CurrentFileRecord;
  if (served != nullptr && served->mainFile == store) served->servedRecordCount++;
}

void RegisterNewRecordService(FileNumber store, const unsigned char* recordId) {
  HostRegisterNewRecord(recordId, store);
}

Boolean RequestIsOmit(RecordCursor* cursor) {
  FileNumber level = kNoFileNumber;
  if (!AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) return false;
  bool omit = DbExists(level, SerialCounterKey);
  ReleaseCursorPtr(cursor, &level);
  return omit;
}

void SetRequestOmit(RecordCursor* cursor, Boolean toggle, Boolean omit) {
  FileNumber level = kNoFileNumber;
  if (!AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) return;
  // Toggling ignores the omit argument and turns the present state round.
  if (toggle) omit = !DbExists(level, SerialCounterKey);
  if (omit)
    DbPutKey(level, SerialCounterKey);
  else
    DbDelete(level, SerialCounterKey);
  ReleaseCursorPtr(cursor, &level);
}

// Counts the entries of the request's level except the omit mark, so an omit request with three
// criteria gives 3. The count stops at 32767, and an unreachable level gives 0.
int16_t CountRequestCriteria(RecordCursor* cursor) {
  FileNumber level = kNoFileNumber;
  if (!AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) return 0;
  int16_t count = 0;
  unsigned char key[256];
  DbRewind(level);
  while (DbNextKey(level, key) && count < INT16_MAX)
    if (!(key[0] == SerialCounterKey[0] && std::memcmp(key, SerialCounterKey, size_t(key[0]) + 1) == 0)) ++count;
  ReleaseCursorPtr(cursor, &level);
  return count;
}
