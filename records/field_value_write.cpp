// Writing a field's value into a cursor's current record or request.
#include <cstring>

#include "container_values.h"
#include "deferred_container_releases.h"

#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "field_validation.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kModifiable = 1;
constexpr uint8_t kReadOnlyField = 2;
constexpr uint8_t kTextType = 1;
constexpr uint8_t kContainerType = 5;
constexpr int kContainerKeyMax = 6;  // an item key with its length byte

// Copies the field's entry as it was into the edit buffer, once per session; new records keep
// no originals.
void SaveOriginalValue(RecordCursor* cursor, const unsigned char* key, FileNumber level) {
  if (cursor->isNew) return;
  FileNumber buffer = kNoFileNumber;
  if (!AcquireEditBufferPtr(cursor, &buffer)) return;
  if (!DbExists(buffer, key)) {
    if (DbExists(level, key))
      DbMakeCopy(level, key, buffer, key, 1);
    else
      DbPutKey(buffer, key);  // the field was empty: a marker of the change
  }
  ReleaseCursorPtr(cursor, &buffer);
}

// Access, the edit session and the level to write into.
int16_t PrepareFieldWrite(RecordCursor* cursor, const FieldRef* ref, const unsigned char* key,
                          FileNumber* level) {
  uint8_t access = ref->definition.access;
  if (ref->definition.kind == kFieldKindGlobal) {
    if (access != kModifiable) return 201;
    return AcquireCursorPtr(cursor, kGlobalValuesPtr, level) ? 0 : 101;
  }
  if (!(access == kModifiable || (access == kReadOnlyField && cursor->isRequests))) return 201;
  int16_t result = BeginRecordEdit(cursor, true);
  if (result != 0) return result;
  if (!cursor->mayModify) {
    EndRecordEdit(cursor);
    return 200;
  }
  if (!AcquireCursorPtr(cursor, kRecordLevelPtr, level)) {
    EndRecordEdit(cursor);
    return 101;
  }
  SaveOriginalValue(cursor, key, *level);
  cursor->modified = 1;
  if (ref->definition.kind != kFieldKindStoredCalculation) cursor->countsAsModification = 1;
  return 0;
}

void FinishFieldWrite(RecordCursor* cursor, FieldRef* ref, FileNumber* level) {
  ReleaseCursorPtr(cursor, level);
  int16_t followUps = 0;
  RunFieldFollowUps(cursor, ref, &followUps, false);
  if (ref->definition.kind != kFieldKindGlobal) EndRecordEdit(cursor);
}

// The ways the text differs from its format. Without a layout object to compare with, the
// mask the caller gave stands for styled text.
uint16_t PrepareValueStyle(const FieldRef* ref, const FieldValue* value) {
  if (ref->definition.type != kTextType || value->length == 0) return 0;
  if (value->styleRuns == nullptr && value->paraStyle == nullptr) return 0;
  return value->styleMask;
}

// The item key a container value names: its bytes are the key's text.
void ContainerItemKey(const FieldValue* value, unsigned char* key) {
  const unsigned char* bytes = ValueBytes(value);
  int32_t length = bytes != nullptr ? value->length : 0;
  if (length < 0 || length > 255) length = 0;
  key[0] = uint8_t(length);
  if (length > 0) std::memcpy(key + 1, bytes, size_t(length));
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a, b, size_t(a[0]) + 1) == 0;
}

// A container value of another file becomes an item of the holder file, with one use (the
// field's); false when it cannot be read or stored.
bool CopyContainerItem(FileRecord* from, FileRecord* to, const unsigned char* fromKey,
                       unsigned char* toKey) {
  ContainerValue value;
  if (!ReadMultiPartHeader(from, kContainerFieldClass, fromKey, &value, true, false)) return false;
  bool ok = ReadMultiPartValue(from, kContainerFieldClass, fromKey, &value);
  if (ok) {
    FinishContainerHeader(&value);
    toKey[0] = 0;
    ok = StoreMultiPart(to, kContainerFieldClass, toKey, &value, true, false, true);
  }
  DisposeContainerParts(&value);
  return ok;
}

// Whether value is what the field held when the record's edit began (its edit buffer keeps
// that value for a revert).
bool IsOriginalValue(RecordCursor* cursor, const unsigned char* key, ConstStr255Param value) {
  if (cursor->isNew) return false;
  FileNumber buffer = kNoFileNumber;
  if (!AcquireEditBufferPtr(cursor, &buffer)) return false;
  Str255 original;
  bool same = DbGet(buffer, key, original) && SameKey(original, value);
  ReleaseCursorPtr(cursor, &buffer);
  return same;
}

int16_t WriteFieldValue(FieldValue* value, RecordCursor* cursor, FieldRef* ref,
                        FileRecord* valueHolder) {
  bool container = ref->definition.type == kContainerType;
  if (container && ref->definition.kind != kFieldKindGlobal && cursor->isRequests) return 201;
  // Container values are items counted by uses: the field holds one use of the item it
  // names. An item of another file is copied into the holder file first.
  unsigned char newKey[256] = {0}, copiedKey[8] = {0};
  bool copied = false;
  if (container) {
    ContainerItemKey(value, newKey);
    if (newKey[0] > 0 && valueHolder != nullptr && valueHolder != ref->holder &&
        newKey[0] < kContainerKeyMax) {
      if (!CopyContainerItem(valueHolder, ref->holder, newKey, copiedKey)) return 2;
      copied = true;
      std::memcpy(newKey, copiedKey, sizeof copiedKey);
    }
  }
  RecordCursor* fieldCursor = nullptr;
  int16_t result = CursorForField(cursor, ref, &fieldCursor);
  if (result == 0) {
    unsigned char key[256];
    FieldStorageKey(ref, fieldCursor, key);
    FileNumber level = kNoFileNumber;
    result = PrepareFieldWrite(fieldCursor, ref, key, &level);
    if (result == 0) {
      Str255 oldKey;
      if (!container || !DbGet(level, key, oldKey)) oldKey[0] = 0;
      if (copied) {
        result = DbPut(level, key, newKey) ? 0 : 2;
      } else {
        result = WriteStoredValue(level, key, value, PrepareValueStyle(ref, value));
      }
      if (result == 0 && container) {
        bool same = SameKey(oldKey, newKey);
        if (!copied && valueHolder != nullptr && newKey[0] > 0 && !same)
          RetainMultiPart(ref->holder, kContainerFieldClass, newKey);
        if (oldKey[0] > 0 && !same) {
          if (IsOriginalValue(fieldCursor, key, oldKey))
            DeferContainerRelease(fieldCursor, ref->holder, key, oldKey);
          else
            ReleaseMultiPart(ref->holder, kContainerFieldClass, oldKey);
        }
      }
      FinishFieldWrite(fieldCursor, ref, &level);
    }
  }
  if (fieldCursor != nullptr && fieldCursor != cursor) CloseRecordCursor(&fieldCursor);
  if (result != 0 && copied) ReleaseMultiPart(ref->holder, kContainerFieldClass, copiedKey);
  return result;
}

}  // namespace

int16_t SetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value, Boolean asTyped,
                      FieldErrorCallback callback) {
  if (cursor == nullptr || cursor->file == nullptr || ref->holder == nullptr) return 101;
  if (ref->repetition < 1 || ref->repetition > ref->definition.repetitions) return 201;
  int16_t result = 0;
  FileRecord* f = cursor->file;
  if (f->writeHook != nullptr && !f->writeHook(value, ref, &result, cursor)) return result;
  FileRecord* valueHolder = value->holder;  // before the value takes the file's conventions
  if (asTyped) {
    result = PrepareTypedValue(cursor, ref, value, callback);
    if (result != 0) return result;
  } else {
    XlatFieldValueForFile(value, cursor->isRequests, ref->definition.type,
                          ValueTargetFile(cursor, ref));
  }
  return WriteFieldValue(value, cursor, ref, valueHolder);
}
