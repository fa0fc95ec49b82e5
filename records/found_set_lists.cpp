// Finding into a list, copying lists, showing the omitted records and taking a record out of
// the window's view.
#include <cstring>

#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "find_requests.h"
#include "found_sets.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "order_tree.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "related_lists.h"

namespace {

unsigned char gOmittedKey[3];  // {254}: the scratch list of Show Omitted

// The level of a list in its store; false when it is missing.
bool FindList(FileRecord* file, const unsigned char* listKey, FileNumber level) {
  return FindPathLevel(ListStoreFor(file, listKey), listKey, level);
}

bool LevelExists(FileNumber store, const unsigned char* path) {
  TemporaryNumber level;
  return FindPathLevel(store, path, level.n);
}

// level := the list made anew and empty.
void MakeEmptyList(FileNumber store, const unsigned char* path, FileNumber level) {
  // Deleting the path first keeps entries of an earlier list from surviving into the new one.
  DeleteKeyPath(store, path);
  MakePathLevel(store, path, level);
}

}  // namespace

// The result list is emptied before the requests are looked up, so a missing request list returns
// -1 and still leaves an empty result. Cursor positions on the result list are adjusted in both
// cases, since its former contents are gone either way.
ErrorNumber RunFindIntoList(FileRecord* file, FileNumber store, const unsigned char* requestListKey,
                            const unsigned char* resultListKey) {
  FlushRelatedLists(file);
  TemporaryNumber requests, results;
  MakeEmptyList(store, resultListKey, results.n);
  ErrorNumber result = -1;
  if (FindPathLevel(store, requestListKey, requests.n))
    result = PerformFindRequests(file, requests.n, results.n);
  AdjustCursorPositions(file, resultListKey, 0, 0, false, true);
  return result;
}

void CopyRecordList(FileRecord* sourceFile, FileRecord* file, const unsigned char* sourceListKey,
                    const unsigned char* destinationListKey) {
  // A null source file means the list is copied within file itself.
  FileRecord* from = sourceFile != nullptr ? sourceFile : file;
  FileNumber source = ListStoreFor(from, sourceListKey);
  FileNumber destination = ListStoreFor(file, destinationListKey);
  // A list copied onto itself must return here, because emptying the destination below would
  // delete the source before it is read.
  if (source == destination && SameKey(sourceListKey, destinationListKey)) return;
  TemporaryNumber level;
  // The copy replaces whatever the destination held; a missing source leaves it empty.
  MakeEmptyList(destination, destinationListKey, level.n);
  if (LevelExists(source, sourceListKey))
    DbCopyKeyList(source, destination, sourceListKey, destinationListKey);
}

// Replaces the found set with its complement, built in a scratch list in the temporary store. With
// records 1 to 4 and a found set of 2 and 3, the scratch list ends up as 1 and 4, which is then
// copied over the found set.
void ShowOmittedList(FileRecord* sourceFile, FileRecord* file, const unsigned char* allRecordsKey,
                     const unsigned char* foundSetKey) {
  (void)sourceFile;
  PushCursor(kWaitCursor);
  TemporaryNumber found, all, omitted;
  unsigned char key[256];
  bool empty = true;
  if (FindList(file, foundSetKey, found.n)) {
    DbRewind(found.n);
    empty = !DbNextKey(found.n, key);
  }
  // A missing found set and one without keys are treated alike: nothing can be subtracted, so the
  // found set becomes a copy of all records.
  if (empty) {
    CopyRecordList(file, file, allRecordsKey, foundSetKey);
    PopCursor();
    return;
  }
  MakeKindKey(gOmittedKey, 254);
  FileNumber temporary = file->temporaryStore;
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, false);
  // This branch copies the full list in one call and then deletes one key per found record from
  // the local copy. The other branch walks the full list and keeps the keys the found set lacks,
  // which for a guest would mean stepping through a list outside its temporary store.
  if (FileIsGuest(file) && ListStoreFor(file, allRecordsKey) != temporary) {
    // The host's list comes over whole; the found set is taken out of it here.
    DbPutPtr(temporary, gOmittedKey, omitted.n);
    if (LevelExists(ListStoreFor(file, allRecordsKey), allRecordsKey))
      DbCopyKeyList(ListStoreFor(file, allRecordsKey), temporary, allRecordsKey, gOmittedKey);
    DbRewind(found.n);
    while (DbNextKey(found.n, key)) {
      DbDelete(omitted.n, key);
      ProgressIdle(progress, 0);
    }
  } else {
    DbPutPtr(temporary, gOmittedKey, omitted.n);
    if (FindList(file, allRecordsKey, all.n)) {
      DbRewind(all.n);
      while (DbNextKey(all.n, key)) {
        if (!DbExists(found.n, key)) DbPutKey(omitted.n, key);
        ProgressIdle(progress, 0);
      }
    }
  }
  EndProgress(&progress);
  FileNumber foundStore = ListStoreFor(file, foundSetKey);
  TemporaryNumber level;
  // The found set may be emptied only now, because both branches above still read it through
  // found.
  MakeEmptyList(foundStore, foundSetKey, level.n);
  DbCopyKeyList(temporary, foundStore, gOmittedKey, foundSetKey);
  DbDelete(temporary, gOmittedKey);
  PopCursor();
}

void RemoveFromFoundSet(FileRecord* file, const unsigned char* recordId, Boolean sortedInFoundSet,
                        Boolean redraw) {
  RecordCursor* window = file->recordCursor;
  // When the window stands on the record, stepping off it is all that is done here, and the sorted
  // order below is not touched.
  if (window != nullptr && SameKey(window->recordId, recordId)) {
    StepOffCurrentRecord(window, true);
    if (redraw) InvalidateRecordView(file, true, false);
    return;
  }
  if (!sortedInFoundSet) return;
  // The sort is given up only when the key could not be removed and the order tree itself is
  // missing. A failed removal from an existing tree leaves the sort as it is.
  if (!OrderTreeRemoveKey(file->settingsWriteStore, recordId, kNoOrderTreeSlot) &&
      !LevelExists(file->settingsWriteStore, OrderTreeKey)) {
    unsigned char listKey[kMaxListKeyLength + 1];
    if (window != nullptr) {
      GetCursorListKey(window, listKey);
      Unsort(file, listKey);
    } else {
      Unsort(file, nullptr);
    }
  }
}
