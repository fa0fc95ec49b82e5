// Writing a record back at the end of its edit session.
#include <cstring>

#include "deferred_container_releases.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "field_indexes.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_indexing.h"
#include "record_layer_internal.h"
#include "record_storage.h"

namespace {

constexpr uint8_t kExclusiveLock = 2;
constexpr int kModificationEntrySize = 5;

// The buffer's entry sits under the record id in the lock level, in the temporary store for find
// requests and in the settings write store for records. If that level is missing there is nothing
// to delete.
void DeleteEditBuffer(RecordCursor* cursor) {
  FileRecord* f = cursor->file;
  FileNumber buffers = kNoFileNumber;
  NewFileNumber(&buffers);
  unsigned char path[256];
  PStrConcat2(path, SettingsClassKey, RecordLayerLockKey);
  if (FindPathLevel(cursor->isRequests ? f->temporaryStore : f->settingsWriteStore, path, buffers))
    DbDelete(buffers, cursor->recordId);
  FreeFileNumber(buffers);
}

// The entry is five bytes with the count in the last two, high byte first: 1, 255 is 511 and
// becomes 2, 0 for 512. An entry that is missing or of another length is replaced by one with
// count 0, and 65535 wraps to 0.
void RaiseModificationCount(FileNumber level) {
  unsigned char entry[kMaxRecordData];
  int16_t length = 0;
  uint16_t count = 0;
  if (DbGetData(level, UsageStatisticsKey, entry, &length) && length == kModificationEntrySize)
    count = uint16_t(((entry[3] << 8) | entry[4]) + 1);
  std::memset(entry, 0, kModificationEntrySize);
  entry[3] = uint8_t(count >> 8);
  entry[4] = uint8_t(count);
  DbPutData(level, UsageStatisticsKey, entry, kModificationEntrySize);
}

// Copies {5} + id from one store's records level to another's.
void CopyRecordBetween(FileNumber from, FileNumber to, const unsigned char* recordId) {
  FileNumber source = kNoFileNumber;
  FileNumber destination = kNoFileNumber;
  NewFileNumber(&source);
  NewFileNumber(&destination);
  // Without a records level in the source store nothing is made in the destination either.
  if (DbFindPtr(from, ClassItemsKey, source)) {
    DbGetOrPutPtr(to, ClassItemsKey, destination);
    DbCopySubtree(source, destination, recordId);
  }
  FreeFileNumber(source);
  FreeFileNumber(destination);
}

// Re-inverts the record from its working copy in the temporary store.
void ReindexWorkingCopy(RecordCursor* cursor) {
  FileRecord* f = cursor->file;
  FileNumber records = kNoFileNumber;
  FileNumber copy = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&copy);
  if (DbFindPtr(f->temporaryStore, ClassItemsKey, records) &&
      DbFindPtr(records, cursor->recordId, copy))
    ReindexRecord(true, cursor->recordId, copy, f->mainFile);
  FreeFileNumber(copy);
  FreeFileNumber(records);
}

}  // namespace

uint16_t RecordModificationCount(FileNumber recordLevel) {
  unsigned char entry[kMaxRecordData];
  int16_t length = 0;
  if (!DbGetData(recordLevel, UsageStatisticsKey, entry, &length) || length != kModificationEntrySize)
    return 0;
  return uint16_t((entry[3] << 8) | entry[4]);
}

// Three cases: a cursor with its own working copy writes the record back, a cursor linked to
// another one hands over its modified mark, and the rest only drop their edit buffer.
void CommitRecord(RecordCursor* cursor) {
  FileRecord* f = cursor->file;
  if (cursor->workingCopy && !cursor->isRequests) {
    // Before the record is written back: the fields collected for recomputing while
    // dependents were deferred, and the modification values.
    static const unsigned char kCollected[3] = {2, 1, 250};
    static const unsigned char kModified[3] = {2, 1, 252};
    if (cursor->deferDependents)
      UpdateDependentFields(cursor, kCollected, 0, cursor->applyLookups, false, false);
    if (cursor->modified && cursor->applyLookups)
      UpdateDependentFields(cursor, kModified, 0, true, false, false);
    unsigned char lockName[256];
    PStrConcat2(lockName, ClassItemsKey, cursor->recordId);
    // New records and cursors that do not count as modifying leave the count alone.
    if (cursor->modified && !cursor->isNew && cursor->countsAsModification) {
      FileNumber level = kNoFileNumber;
      if (AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) {
        RaiseModificationCount(level);
        ReleaseCursorPtr(cursor, &level);
      }
    }
    // The pointers go before the levels they may point into are replaced or deleted below.
    DropCursorPtrs(cursor);
    if (!cursor->bulk) {
      // The stored record changes only under its exclusive lock, which UnlockNameNotify gives up
      // at the end.
      ChangeLockModeWait(f->mainFile, lockName, kExclusiveLock);
      // The indexes follow the record: a changed one is re-inverted while the stored record
      // is still the old one, a new one inverted whole once it is stored.
      bool reindex = cursor->modified && !cursor->isNew && records::IsLocal(f->mainFile);
      if (cursor->modified) UseFileFormats(&LocalIndexContext, f);
      if (reindex) ReindexWorkingCopy(cursor);
      CopyRecordBetween(f->temporaryStore, f->mainFile, cursor->recordId);
      // A changed record of a file that is not local was not re-inverted above, so it is indexed
      // here, after the copy.
      if (cursor->modified && cursor->isNew)
        IndexNewRecord(true, cursor->recordId, f->mainFile);
      else if (cursor->modified && !reindex)
        IndexRecordWithKey(cursor->recordId, nullptr, f->mainFile);
    }
    ApplyDeferredContainerReleases(cursor);
    DeleteEditBuffer(cursor);
    if (!cursor->bulk) {
      // The working copy is discarded only for a file without a user store; otherwise it stays in
      // the temporary store.
      if (!FileHasUserStore(f)) {
        FileNumber records = kNoFileNumber;
        NewFileNumber(&records);
        if (DbFindPtr(f->temporaryStore, ClassItemsKey, records)) DbDelete(records, cursor->recordId);
        FreeFileNumber(records);
      }
      UnlockNameNotify(f->mainFile, lockName);
    }
  } else if (cursor->linkedCursor != nullptr) {
    // Nothing is written here: the linked cursor carries the mark, so that its own commit treats
    // the record as changed.
    if (cursor->modified) cursor->linkedCursor->modified = 1;
  } else {
    DeleteEditBuffer(cursor);
  }
  // Runs in all three cases, so that no cached pointer outlives a level just replaced or deleted.
  ReleaseFilePtrCache(f, cursor->recordId);
}
