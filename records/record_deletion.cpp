// Deleting the collected records file by file: each record under an exclusive lock, its
// container uses released, lists, counts, the sort order and the windows kept right; every
// record of a file that keeps its user state in the database at once.
#include <cstring>
#include <set>
#include <string>

#include "container_values.h"
#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "file_commands.h"
#include "file_record.h"
#include "found_sets.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_deletion_internal.h"
#include "record_indexing.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "related_lists.h"
#include "summaries.h"

namespace {

constexpr int kFileTableSlots = 50;
unsigned char gRequest[kFileRequestSize];

struct DeleteWalk {
  DeleteState* state;
  bool sortedInFoundSet;
  int32_t deleted;
  unsigned char lastDeleted[8];
};

int16_t DeleteEach(void* data, RecordCursor* cursor) {
  DeleteWalk* walk = static_cast<DeleteWalk*>(data);
  DeleteState* state = walk->state;
  if (!ProgressIdle(state->progress, state->remaining)) {
    state->error = 1;
    return 1;
  }
  int16_t result = DeleteOneRecord(state, cursor);
  if (state->remaining > 0) state->remaining--;
  if (result == 301) {
    state->inUse++;
    return 0;
  }
  walk->deleted++;
  std::memcpy(walk->lastDeleted, state->recordId, sizeof walk->lastDeleted);
  return 0;
}

bool RecordExists(FileRecord* file, const unsigned char* recordId) {
  if (recordId[0] == 0) return false;
  TemporaryNumber records;
  return DbFindPtr(file->mainFile, ClassItemsKey, records.n) && DbExists(records.n, recordId);
}

// Command 44 with an empty text: the other users' change queues are marked pending. The
// text's length byte is sent too, or the command's check refuses a text outside the request.
void SendEmptyRecordNotice(FileRecord* file) {
  std::memset(gRequest, 0, 8);
  int16_t length = kFileRequestHeader + 1;
  SendFileCommand(gRequest, file->mainFile, kRecordNoticeCommand, &length);
}

// Each field's index is the root record {1}{field key} of the store, beside its marker (the
// same key and a zero byte): the indexes are made anew and empty, so that they stay indexes
// of the (now no) records and ids made again later are not found under old values.
void EmptyFieldIndexes(FileNumber store) {
  std::set<std::string> keys;
  unsigned char key[256];
  std::memcpy(key, ItemOneKey, size_t(ItemOneKey[0]) + 1);
  DbExists(store, key);
  while (DbNextKey(store, key) && key[0] > ItemOneKey[0] &&
         std::memcmp(key + 1, ItemOneKey + 1, ItemOneKey[0]) == 0)
    keys.insert(std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1));
  TemporaryNumber level;
  for (const std::string& k : keys) {
    std::string withoutLast = k.substr(0, k.size() - 1);
    withoutLast[0] = char(withoutLast.size() - 1);
    if (k.back() == 0 && keys.count(withoutLast)) continue;  // a marker stays as it is
    DbPutPtr(store, reinterpret_cast<const unsigned char*>(k.data()), level.n);
  }
}

void DeleteAllRecordsFast(FileRecord* file) {
  PushCursor(kWaitCursor);
  if (!(file->privilegeFlags & kMayEditRecords)) {
    // Ids start again: a created-by-me marker left behind would let this user edit another
    // user's record made later under the same id.
    TemporaryNumber all;
    if (DbFindPtr(ListStoreFor(file, AllRecordsKey), AllRecordsKey, all.n)) {
      unsigned char id[256], marker[256];
      DbRewind(all.n);
      while (DbNextKey(all.n, id)) {
        PStrConcat2(marker, id, SessionCreatedRecordsKey);
        DbDelete(file->temporaryStore, marker);
      }
    }
  }
  EmptyFieldIndexes(file->mainFile);
  TemporaryNumber fresh;
  DbPutPtr(ListStoreFor(file, AllRecordsKey), AllRecordsKey, fresh.n);
  DbPutPtr(file->mainFile, ClassItemsKey, fresh.n);
  DbDelete(ListStoreFor(file, FoundSetKey), FoundSetKey);
  DbDelete(file->temporaryStore, ClassItemsKey);
  DbDelete(file->mainFile, SerialCounterKey);  // the id counter {0}: ids start again
  // No record is left to hold a container use: what remains is the layouts' and the
  // global values'.
  if (file->hasContainerFields) RecountContainerUses(file);
  file->recordCount = 0;
  file->foundCount = 0;
  file->hasFoundSet = 0;
  file->servedRecordCount = 0;
  file->lastRecordId[0] = 0;
  file->previousRecordId[0] = 0;
  if (file->recordCursor != nullptr) {
    SetCursorListKey(file->recordCursor, AllRecordsKey);
    SetCursorRecordId(file->recordCursor, NoRecordId);
  }
  InvalidateSummaries(file);
  Unsort(file, nullptr);
  ReleaseFilePtrCache(file, nullptr);
  AdjustCursorPositions(file, nullptr, 0, 0, false, true);
  InvalidateRecordView(file, true, true);
  PopCursor();
}

void FixRememberedIds(FileRecord* file) {
  bool newerGone = file->lastRecordId[0] != 0 && !RecordExists(file, file->lastRecordId);
  if (newerGone) file->lastRecordId[0] = 0;
  if (file->previousRecordId[0] != 0 && !RecordExists(file, file->previousRecordId))
    std::memcpy(file->previousRecordId, file->lastRecordId, sizeof file->previousRecordId);
}

void DeleteCollected(DeleteState* state, FileRecord* file, bool skip) {
  TemporaryNumber toDelete;
  if (!DbFindPtr(file->temporaryStore, ToDeleteListKey(), toDelete.n)) {
    file->allRecordsDeleted = 0;
    DbDelete(file->temporaryStore, CollectionListsKey());
    return;
  }
  if (!skip) {
    if (file->allRecordsDeleted && !FileHasUserStore(file)) {
      DeleteAllRecordsFast(file);
    } else {
      TemporaryNumber markers;
      state->hasContainerList =
          file->hasStoredContainerFields && FindContainerFieldList(file, markers.n) ? 1 : 0;
      state->containerList = state->hasContainerList ? markers.n : kNoFileNumber;
      DeleteWalk walk{state, file->sortState != kUnsorted, 0, {0}};
      EnterFileLockExclusive(file, true);
      int32_t count = 0;
      ForEachRecord(file, ToDeleteListKey(), nullptr, 0, kWalkKeyOrder, DeleteEach, &walk, &count);
      SendEmptyRecordNotice(file);
      LeaveFileLock(file);
      state->containerList = kNoFileNumber;
      state->hasContainerList = 0;
      if (walk.deleted > 0) {
        file->recordChangeFlags |= kRecordsChanged;
        if (walk.deleted > 1 || !state->perRecordUpdates) {
          if (!state->perRecordUpdates) Unsort(file, nullptr);
          AdjustCursorPositions(file, nullptr, 0, 0, false, true);
          InvalidateRecordView(file, true, false);
        } else {
          AdjustCursorPositions(file, nullptr, 0, 0, false, false);
          // One record went: the rows from its own down move up by one.
          RedrawRecordListFrom(file, walk.lastDeleted, 0, 0, 1);
          if (file->relatingFileCount > 0) {
            RecordCursor* cursor = nullptr;
            if (OpenFileCursor(file, walk.lastDeleted, AllRecordsKey, false, &cursor)) {
              UpdateRelatedViews(false, 1, nullptr, cursor, file);
              CloseRecordCursor(&cursor);
            }
          }
          RefreshFoundSetView(file, 0, 0);
        }
      }
      FixRememberedIds(file);
    }
  }
  if (file->recordCount == 0 || (file->hasFoundSet && file->foundCount == 0)) FlushRelatedLists(file);
  DbDelete(file->temporaryStore, ToDeleteListKey());
  file->allRecordsDeleted = 0;
  DbDelete(file->temporaryStore, CollectionListsKey());
}

}  // namespace

int16_t DeleteOneRecord(DeleteState* state, RecordCursor* cursor) {
  FileRecord* file = cursor->file;
  unsigned char key[256];
  PStrConcat2(key, ClassItemsKey, cursor->recordId);
  std::memcpy(state->recordId, cursor->recordId, sizeof state->recordId);
  if (!TryLockName(file->mainFile, key, 2)) return 301;
  if (state->hasContainerList) {
    TemporaryNumber records, level;
    if (DbFindPtr(file->mainFile, ClassItemsKey, records.n) &&
        DbFindPtr(records.n, cursor->recordId, level.n))
      AdjustRecordContainerUses(file, state->containerList, level.n, false);
  }
  SetIndexLock(file->mainFile, true, 2);
  if (FileIsLocal(file)) UnindexRecord(cursor->recordId, file->mainFile);
  // The host deletes the record and gives the lock back, whatever the outcome.
  bool existed = DeleteLockedRecord(file->mainFile, key, 0);
  if (existed && file->recordCount > 0) file->recordCount--;
  SetIndexLock(file->mainFile, false, 2);
  if (FileHasUserStore(file)) {
    TemporaryNumber all;
    if (DbFindPtr(file->userStateStore, AllRecordsKey, all.n)) DbDelete(all.n, cursor->recordId);
    TemporaryNumber copies;
    if (DbFindPtr(file->userStateStore, ClassItemsKey, copies.n)) DbDelete(copies.n, cursor->recordId);
  }
  bool sortedInFoundSet = file->sortState != kUnsorted;
  if (file->hasFoundSet) {
    TemporaryNumber found;
    bool wasThere = DbFindPtr(ListStoreFor(file, FoundSetKey), FoundSetKey, found.n) &&
                    DbDeleteFound(found.n, cursor->recordId);
    if (wasThere && existed && file->foundCount > 0) file->foundCount--;
    if (!wasThere) sortedInFoundSet = false;
  }
  if (state->perRecordUpdates) RemoveFromFoundSet(file, cursor->recordId, sortedInFoundSet, false);
  if (!(file->privilegeFlags & kMayEditRecords)) {
    unsigned char marker[256];  // record id + {201}, flat
    PStrConcat2(marker, cursor->recordId, SessionCreatedRecordsKey);
    DbDelete(file->temporaryStore, marker);
  }
  return 0;
}

ErrorNumber DeleteRecordList(FileRecord* file, const unsigned char* listKey, Boolean allFiles,
                             int32_t* inUse) {
  DeleteState state{};
  state.containerList = kNoFileNumber;
  BeginProgress(&state.progress, true, kDeleteProgressDialog, 0, 0);
  SetProgressItemText(state.progress, 1, kDeleteProgressTexts, kPreparingDeleteText);
  CollectRecordsToDelete(&state, listKey, file);
  SetProgressRange(state.progress, state.remaining, 0);
  SetProgressItemText(state.progress, 1, kDeleteProgressTexts, kRemainingToDeleteText);
  bool collectedWhole = state.error == 0;
  bool startingFileSeen = false;
  for (int i = 0; FileTable != nullptr && i < kFileTableSlots; ++i) {
    FileRecord* slot = &FileTable[i];
    if (slot->mainFile == kFreeFileSlot) continue;
    startingFileSeen = startingFileSeen || slot == file;
    state.perRecordUpdates = allFiles || slot != file ? 1 : 0;
    DeleteCollected(&state, slot, !collectedWhole || state.error != 0);
  }
  // A file without a window of its own still gets its collected records deleted.
  if (!startingFileSeen) {
    state.perRecordUpdates = allFiles ? 1 : 0;
    DeleteCollected(&state, file, !collectedWhole || state.error != 0);
  }
  EndProgress(&state.progress);
  if (inUse != nullptr) *inUse = state.inUse;
  return state.error;
}

ErrorNumber DeleteRecordsOfList(FileRecord* file, const unsigned char* listKey, int32_t* inUse) {
  if (inUse != nullptr) *inUse = 0;
  if (!(file->privilegeFlags & kMayDeleteRecords) || file->readOnly) return 200;
  return DeleteRecordList(file, listKey, false, inUse);
}
