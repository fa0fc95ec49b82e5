// Beginning, nesting and ending edit sessions on a cursor's record.
#include "edit_sessions.h"

#include "engine_record_layer.h"
#include "field_access.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "record_storage.h"

namespace {

constexpr uint8_t kUpdateLock = 1;

// Locking and unlocking must use the same name, which is the items key followed by the record id.
void RecordLockName(const RecordCursor* cursor, unsigned char* name) {
  PStrConcat2(name, ClassItemsKey, cursor->recordId);
}

}  // namespace

// Another cursor of this user with a session open on the same record.
RecordCursor* SessionHolder(RecordCursor* cursor) {
  for (RecordCursor* c = cursor->file->cursorList; c != nullptr; c = c->nextInFile) {
    // Requests and records are kept apart, so an equal id of the other sort does not match.
    if (c != cursor && c->editNesting > 0 && c->isRequests == cursor->isRequests &&
        SameKey(c->recordId, cursor->recordId))
      return c;
  }
  return nullptr;
}

// A session opens in one of three ways: with its own lock, without a lock when the record may not
// be modified, or through another cursor that already holds it. A failure with 101 or 301 leaves
// editNesting and OpenEditSessions as they were.
int16_t BeginRecordEdit(RecordCursor* cursor, Boolean nest) {
  if (cursor->editNesting > 0) {
    // With nest false the open session is not counted again, so that call must not get its own
    // EndRecordEdit.
    if (nest) cursor->editNesting++;
    return 0;
  }
  if (cursor->isRequests) {
    cursor->mayModify = 1;
    cursor->editNesting = 1;
    OpenEditSessions++;
    return 0;
  }
  FileRecord* f = cursor->file;
  // A portal's empty new row becomes a related record; creating it opens the session.
  if (cursor->parent != nullptr && SameKey(cursor->recordId, NoRecordId) &&
      (cursor->relationshipOptions & kRelationshipCreatesRecords))
    return CreateRelatedRecord(cursor);
  if (!CursorHasRecord(cursor)) return 101;
  cursor->mayModify = CanModifyRecord(f, cursor->relationshipOptions, cursor->recordId) ? 1 : 0;
  bool locked = false;
  unsigned char lockName[256];
  RecordLockName(cursor, lockName);
  // A bulk cursor counts as locked without taking a lock here, which is why the failure path
  // unlocks only when bulk is off.
  if (cursor->mayModify) locked = cursor->bulk || TryLockName(f->mainFile, lockName, kUpdateLock);
  cursor->workingCopy = locked && !cursor->bulk ? 1 : 0;
  if (locked || !cursor->mayModify) {
    if (LocateRecordLevel(cursor, kNoFileNumber, cursor->workingCopy)) {
      ReleaseFilePtrCache(f, cursor->recordId);
      cursor->editNesting = 1;
      OpenEditSessions++;
      return 0;
    }
    // The record could not be located, so the lock just taken must be given back or it would stay
    // behind.
    if (locked && !cursor->bulk) UnlockName(f->mainFile, lockName);
    cursor->workingCopy = 0;
    return 101;
  }
  // The refused lock may belong to another cursor of this same file record; then this session goes
  // through that cursor.
  RecordCursor* holder = SessionHolder(cursor);
  if (holder == nullptr) {
    cursor->linkedCursor = nullptr;
    return 301;
  }
  cursor->linkedCursor = holder;
  // Raises the holder's nesting, say from 1 to 2, so its own end does not commit while this
  // session is open. EndRecordEdit on this cursor takes the level back.
  BeginRecordEdit(holder, true);
  cursor->editNesting = 1;
  OpenEditSessions++;
  return 0;
}

void EndRecordEdit(RecordCursor* cursor) {
  if (cursor->editNesting > 1) {
    cursor->editNesting--;
    return;
  }
  // An end without an open session does nothing.
  if (cursor->editNesting != 1) return;
  CommitRecord(cursor);
  if (OpenEditSessions > 0) OpenEditSessions--;
  // Gives back the level that BeginRecordEdit added to the holder; the holder commits here if its
  // own session has ended already.
  if (cursor->linkedCursor != nullptr) EndRecordEdit(cursor->linkedCursor);
  // Lists of other files that match on a changed match field are rebuilt once, now.
  if (cursor->interactive && cursor->relookupPending)
    UpdateRelatedViews(false, 0, nullptr, nullptr, cursor->file);
  if (cursor->interactive && cursor->file->hasRecordDependentObjects)
    RefreshRecordView(cursor, false);
  // The flags are cleared last, since the commit and the refresh above run while they still
  // describe the session.
  cursor->linkedCursor = nullptr;
  cursor->editNesting = 0;
  cursor->workingCopy = 0;
  cursor->mayModify = 0;
  cursor->countsAsModification = 0;
  cursor->modified = 0;
  cursor->isNew = 0;
  cursor->relookupPending = 0;
}

Boolean CursorIsEditing(const RecordCursor* cursor) { return cursor->editNesting > 0; }

void MarkRecordModified(RecordCursor* cursor) {
  if (cursor->modified) return;
  cursor->modified = 1;
  FileNumber buffer = kNoFileNumber;
  // The buffer is acquired only to make it exist, and released at once.
  if (AcquireEditBufferPtr(cursor, &buffer)) ReleaseCursorPtr(cursor, &buffer);
}

// Does not stop when modified is already set, because each changed field needs its own marker.
void MarkFieldChanged(RecordCursor* cursor, ConstStr255Param storageKey) {
  cursor->modified = 1;
  FileNumber buffer = kNoFileNumber;
  if (!AcquireEditBufferPtr(cursor, &buffer)) return;
  // An entry already in the buffer is left as it is.
  if (!DbExists(buffer, storageKey)) DbPutKey(buffer, storageKey);
  ReleaseCursorPtr(cursor, &buffer);
}

Boolean CursorRecordModified(const RecordCursor* cursor) {
  // A session that goes through another cursor also counts that cursor's changes; one link is
  // followed.
  return cursor->modified || (cursor->linkedCursor != nullptr && cursor->linkedCursor->modified);
}

Boolean CursorRecordIsNew(const RecordCursor* cursor) {
  return cursor->isNew || (cursor->linkedCursor != nullptr && cursor->linkedCursor->isNew);
}
