// Collecting what a delete command removes: the records of the list, then, through every
// relationship that deletes related records, their related records in the other open files,
// transitively. Each file's to-delete list holds a record once, so a cycle of relationships
// ends when a step finds nothing new.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_deletion_internal.h"
#include "related_lists.h"
#include "relationships.h"
#include "serial_key.h"

namespace {

unsigned char gToDelete[3];
unsigned char gCollections[3];

// The option bits come out also when the related file is not available (result 1).
bool DeletesRelated(FileRecord* file, const unsigned char* relationshipId) {
  int16_t options = 0;
  int16_t resolved = ResolveRelationship(file, relationshipId, nullptr, nullptr, nullptr, &options, 0);
  return (resolved == 0 || resolved == 1) && (options & kDeleteRelatedRecords) != 0;
}

// A new collection list {202}{serial} of the file's temporary store; key: its path.
void NewCollectionList(FileRecord* file, unsigned char* key) {
  TemporaryNumber level, list;
  DbGetOrPutPtr(file->temporaryStore, CollectionListsKey(), level.n);
  unsigned char serial[16];
  if (!NextSerialKey(level.n, serial)) SerialKeyFromValue(1, serial);
  DbPutPtr(level.n, serial, list.n);
  PStrConcat2(key, CollectionListsKey(), serial);
}

bool Idle(DeleteState* state) {
  if (ProgressIdle(state->progress, state->remaining)) return true;
  state->error = 1;
  return false;
}

void CollectCascade(DeleteState* state, const unsigned char* listKey, FileRecord* file);

// The records related to those of the list through one relationship that are not yet in the
// related file's to-delete list go into it and into a new collection list of that file.
bool CollectRelated(DeleteState* state, const unsigned char* relationshipId, FileRecord* related,
                    FileRecord* file, const unsigned char* listKey, unsigned char* newListKey) {
  if (!(related->privilegeFlags & kMayDeleteRecords) || related->readOnly) {
    state->error = 200;
    return false;
  }
  NewCollectionList(related, newListKey);
  TemporaryNumber list, toDelete, collected, relatedList;
  if (!FindPathLevel(file->temporaryStore, listKey, list.n)) return false;
  DbGetOrPutPtr(related->temporaryStore, ToDeleteListKey(), toDelete.n);
  FindPathLevel(related->temporaryStore, newListKey, collected.n);
  int32_t count = 0;
  unsigned char id[256];
  DbRewind(list.n);
  while (state->error == 0 && DbNextKey(list.n, id)) {
    RecordCursor* parentCursor = nullptr;
    if (!OpenFileCursor(file, id, AllRecordsKey, false, &parentCursor)) continue;
    RecordCursor* cursor = nullptr;
    int16_t opened = OpenRelatedCursor(parentCursor, relationshipId, 1, &cursor);
    if (opened == 0) {
      unsigned char path[256];
      PStrConcat3(path, RelatedListsKey, id, relationshipId);
      if (FindPathLevel(file->temporaryStore, path, relatedList.n)) {
        unsigned char relatedId[256];
        DbRewind(relatedList.n);
        while (DbNextKey(relatedList.n, relatedId)) {
          if (DbExists(toDelete.n, relatedId)) continue;
          DbPutKey(toDelete.n, relatedId);
          DbPutKey(collected.n, relatedId);
          count++;
          state->remaining++;
          if (!Idle(state)) break;
        }
      }
      DeleteKeyPath(file->temporaryStore, path);
    }
    if (cursor != nullptr) CloseRecordCursor(&cursor);
    CloseRecordCursor(&parentCursor);
  }
  int32_t total = 0;
  DbRewind(toDelete.n);
  while (DbNextKey(toDelete.n, id)) total++;
  if (total >= related->recordCount) related->allRecordsDeleted = 1;
  return count > 0;
}

void CollectCascade(DeleteState* state, const unsigned char* listKey, FileRecord* file) {
  int16_t index = -1;
  FileRecord* related = nullptr;
  unsigned char id[256];
  while (state->error == 0 && NextRelationship(file, &index, &related, id)) {
    if (related == nullptr || !DeletesRelated(file, id)) continue;
    unsigned char newList[256];
    newList[0] = 0;
    if (CollectRelated(state, id, related, file, listKey, newList) && state->error == 0)
      CollectCascade(state, newList, related);
    if (newList[0] != 0) DeleteKeyPath(related->temporaryStore, newList);
  }
}

}  // namespace

const unsigned char* ToDeleteListKey() {
  MakeKindKey(gToDelete, 203);
  return gToDelete;
}

const unsigned char* CollectionListsKey() {
  MakeKindKey(gCollections, 202);
  return gCollections;
}

void CollectRecordsToDelete(DeleteState* state, const unsigned char* listKey, FileRecord* file) {
  bool cascades = false;
  int16_t index = -1;
  FileRecord* related = nullptr;
  unsigned char id[256];
  while (NextRelationship(file, &index, &related, id)) {
    if (!DeletesRelated(file, id)) continue;
    if (related == nullptr && !GetRelatedFile(file, id, true, &related)) {
      state->error = kRelatedFileMissing;
      return;
    }
    cascades = true;
    FlushRelatedLists(related);
  }
  if (cascades) FlushRelatedLists(file);
  unsigned char cascadeKey[256];
  cascadeKey[0] = 0;
  if (cascades) NewCollectionList(file, cascadeKey);

  TemporaryNumber list, toDelete, cascade;
  if (!FindPathLevel(ListStoreFor(file, listKey), listKey, list.n)) {
    state->error = kListMissing;
    return;
  }
  bool walkingToDelete = SameKey(listKey, ToDeleteListKey());
  int32_t count = 0;
  if (SameKey(listKey, AllRecordsKey) && !cascades && !FileHasUserStore(file)) {
    // Every record goes and nothing cascades: the list is not copied.
    count = file->recordCount;
    state->remaining += count;
    DbGetOrPutPtr(file->temporaryStore, ToDeleteListKey(), toDelete.n);
  } else {
    DbGetOrPutPtr(file->temporaryStore, ToDeleteListKey(), toDelete.n);
    if (cascades) FindPathLevel(file->temporaryStore, cascadeKey, cascade.n);
    unsigned char recordId[256];
    DbRewind(list.n);
    while (DbNextKey(list.n, recordId)) {
      if (cascades) DbPutKey(cascade.n, recordId);
      if (!walkingToDelete) DbPutKey(toDelete.n, recordId);
      count++;
      state->remaining++;
      if (!Idle(state)) return;
    }
  }
  if (count == file->recordCount) file->allRecordsDeleted = 1;
  if (cascades) {
    SetProgressItemText(state->progress, 1, kDeleteProgressTexts, kFindingRelatedText);
    CollectCascade(state, cascadeKey, file);
    DeleteKeyPath(file->temporaryStore, cascadeKey);
  }
}
