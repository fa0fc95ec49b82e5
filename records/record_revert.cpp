// Reverting a record or one field to the values the edit session saved before it first
// changed them (the edit buffer, {2}{3} + record id).
#include <cstring>

#include "container_values.h"
#include "deferred_container_releases.h"
#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kContainerType = 5;

bool IsGlobalKey(FileRecord* file, ConstStr255Param storageKey) {
  uint8_t type = 0;
  Str255 fieldKey;
  std::memcpy(fieldKey, storageKey, size_t(storageKey[0]) + 1);
  int16_t repetition = 1;
  SplitRepetition(fieldKey, &repetition);
  uint8_t kind = 0;
  GetFieldKindAndType(file, fieldKey, &kind, &type);
  return kind == kFieldKindGlobal;
}

// A container field's value written in the edit holds a use of its item; put back to what
// it held before, that use goes (the saved value's use was kept until the commit).
void ReleaseRevertedContainer(FileRecord* holder, ConstStr255Param storageKey, FileNumber target,
                              FileNumber buffer) {
  Str255 fieldKey, current, saved;
  std::memcpy(fieldKey, storageKey, size_t(storageKey[0]) + 1);
  int16_t repetition = 1;
  SplitRepetition(fieldKey, &repetition);
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(holder, fieldKey, &kind, &type);
  if (type != kContainerType || !DbGet(target, storageKey, current) || current[0] == 0) return;
  if (!DbGet(buffer, storageKey, saved)) saved[0] = 0;
  if (!SameKey(current, saved)) ReleaseMultiPart(holder, kContainerFieldClass, current);
}

// Copies the saved entry back over the field's entry in target. An empty marker means the
// field was empty.
void RestoreSavedFieldValue(FileRecord* holder, ConstStr255Param storageKey, FileNumber target,
                            FileNumber buffer) {
  if (target == kNoFileNumber) return;
  ReleaseRevertedContainer(holder, storageKey, target, buffer);
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  bool marker = DbGetData(buffer, storageKey, data, &length) && length == 0;
  DbDelete(target, storageKey);
  if (!marker) DbMakeCopy(buffer, storageKey, target, storageKey, 1);
}

void DeleteEditBufferOf(RecordCursor* cursor) {
  FileNumber buffer = kNoFileNumber;
  if (!AcquireEditBufferPtr(cursor, &buffer)) return;
  unsigned char key[256];
  for (;;) {
    DbRewind(buffer);
    if (!DbNextKey(buffer, key)) break;
    DbDelete(buffer, key);
  }
  ReleaseCursorPtr(cursor, &buffer);
}

}  // namespace

int16_t RevertRecord(RecordCursor* cursor) {
  RecordCursor* other = SessionHolder(cursor);
  if (other != nullptr && other->modified) {
    cursor->modified = 1;
    other->modified = 0;
  }
  if (!cursor->modified || cursor->isNew) return 0;
  FileNumber level = kNoFileNumber, buffer = kNoFileNumber;
  if (AcquireCursorPtr(cursor, kRecordLevelPtr, &level)) {
    if (AcquireEditBufferPtr(cursor, &buffer)) {
      unsigned char key[256];
      key[0] = 0;
      DbRewind(buffer);
      while (DbNextKey(buffer, key)) {
        if (SameKey(key, NoRecordId)) continue;
        if (IsGlobalKey(cursor->file, key)) continue;
        RestoreSavedFieldValue(cursor->file, key, level, buffer);
      }
      ReleaseCursorPtr(cursor, &buffer);
    }
    ReleaseCursorPtr(cursor, &level);
  }
  cursor->modified = 0;
  DropDeferredContainerReleases(cursor, nullptr);
  DeleteEditBufferOf(cursor);
  ReleaseFilePtrCache(cursor->file, cursor->recordId);
  RefreshRecordView(cursor, false);
  UpdateRelatedViews(false, 0, nullptr, cursor, cursor->file);
  return 0;
}

void RevertField(RecordCursor* cursor, FieldRef* ref) {
  bool global = ref->definition.kind == kFieldKindGlobal;
  FileNumber level = kNoFileNumber, buffer = kNoFileNumber;
  if (!AcquireCursorPtr(cursor, global ? kGlobalValuesPtr : kRecordLevelPtr, &level)) return;
  if (AcquireEditBufferPtr(cursor, &buffer)) {
    unsigned char key[256];
    FieldStorageKey(ref, cursor, key);
    if (DbExists(buffer, key)) {
      RestoreSavedFieldValue(ref->holder != nullptr ? ref->holder : cursor->file, key, level, buffer);
      DbDelete(buffer, key);
      DropDeferredContainerReleases(cursor, key);
    }
    ReleaseCursorPtr(cursor, &buffer);
  }
  ReleaseCursorPtr(cursor, &level);
  // The dependents follow the restored value, which the read hook must not hide.
  FileRecord* file = cursor->file;
  FieldValueHook hook = file->readHook;
  file->readHook = nullptr;
  int16_t result = 0;
  RunFieldFollowUps(cursor, ref, &result, false);
  file->readHook = hook;
}
