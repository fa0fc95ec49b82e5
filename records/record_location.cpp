// Finding a record's level: the working copy, the cache of copies, or the database itself.
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_storage.h"

namespace {

// Another cursor of the file has an edit session open on the same record.
bool OtherSessionOnRecord(const RecordCursor* cursor) {
  for (const RecordCursor* c = cursor->file->cursorList; c != nullptr; c = c->nextInFile) {
    // Cursors on find requests are passed over, because their ids do not name records.
    if (c != cursor && c->editNesting > 0 && !c->isRequests && SameKey(c->recordId, cursor->recordId))
      return true;
  }
  return false;
}

bool FindRecordIn(FileNumber store, const unsigned char* recordId, FileNumber level) {
  FileNumber records = kNoFileNumber;
  NewFileNumber(&records);
  // Works in two steps, first to the class level and then to the record below it; the intermediate
  // number is freed on either outcome, while level is the caller's to keep.
  bool found = DbFindPtr(store, ClassItemsKey, records) && DbFindPtr(records, recordId, level);
  FreeFileNumber(records);
  return found;
}

// Copies {5} + id with everything below it from the database into store.
void CopyRecordInto(RecordCursor* cursor, FileNumber store, bool locked) {
  FileRecord* f = cursor->file;
  FileNumber from = kNoFileNumber;
  FileNumber to = kNoFileNumber;
  NewFileNumber(&from);
  NewFileNumber(&to);
  if (DbFindPtr(f->mainFile, ClassItemsKey, from)) {
    DbGetOrPutPtr(store, ClassItemsKey, to);
    if (locked)
      DbCopySubtreeLocked(from, to, cursor->recordId);
    else
      DbCopySubtree(from, to, cursor->recordId);
  }
  FreeFileNumber(from);
  FreeFileNumber(to);
}

}  // namespace

Boolean LocateRecordLevel(RecordCursor* cursor, FileNumber pointer, Boolean copy) {
  FileRecord* f = cursor->file;
  if (f == nullptr || !CursorHasRecord(cursor)) return false;
  FileNumber level = pointer;
  if (level == kNoFileNumber) level = RecordStorageScratch();
  bool found = false;
  // A bulk cursor reads the database level directly and makes no copy, so a long walk does not
  // fill the cache.
  if (cursor->bulk) {
    found = FindRecordIn(f->mainFile, cursor->recordId, level);
  } else {
    FileNumber working = cursor->workingCopy ? f->temporaryStore : f->userStateStore;
    // With copy set the lookup is skipped, except when the working store is the database itself:
    // nothing can be copied there, so looking is the only way to find the record.
    if (!copy || working == f->mainFile) {
      // Another cursor's edit session keeps its changed copy in the temporary store; that copy is
      // tried before the working store.
      if (!copy && OpenEditSessions > 0 && OtherSessionOnRecord(cursor))
        found = FindRecordIn(f->temporaryStore, cursor->recordId, level);
      if (!found) found = FindRecordIn(working, cursor->recordId, level);
    }
    if (!found && working != f->mainFile) {
      // The flush comes before the copy, so it cannot sweep away the level about to be bound. A
      // count of 150 still passes; 151 flushes, and the new copy then makes the count 1.
      if (f->cachedCopyCount > kRecordCacheLimit) FlushRecordCache(f);
      CopyRecordInto(cursor, working, !cursor->workingCopy && f->fetchUnderLock < 0);
      found = FindRecordIn(working, cursor->recordId, level);
      if (found) f->cachedCopyCount++;
    }
  }
  // The caller only wanted to know whether the record exists, so the shared scratch number is not
  // left bound to it.
  if (pointer == kNoFileNumber) DbUnbind(level);
  return found;
}

void FlushRecordCache(FileRecord* file) {
  ReleaseFilePtrCache(file, nullptr);
  // Handed-out pointers and open sessions may rest on copies in the temporary store, so the whole
  // class level goes only when both counts are zero. Otherwise the user's store is thinned record
  // by record.
  if (CursorPointersHandedOut() == 0 && OpenEditSessions == 0) {
    DbDelete(file->temporaryStore, ClassItemsKey);
  } else if (FileHasUserStore(file)) {
    FileNumber records = kNoFileNumber;
    NewFileNumber(&records);
    if (DbFindPtr(file->userStateStore, ClassItemsKey, records)) {
      unsigned char id[256];
      DbRewind(records);
      while (DbNextKey(records, id)) {
        bool needed = false;
        // A copy stays while some cursor of the file stands on its record.
        for (RecordCursor* c = file->cursorList; c != nullptr; c = c->nextInFile)
          if (!c->isRequests && SameKey(c->recordId, id)) needed = true;
        if (!needed) DbDelete(records, id);
      }
    }
    FreeFileNumber(records);
  }
  // Counts the copies made since the last flush; those kept above are not included.
  file->cachedCopyCount = 0;
}
