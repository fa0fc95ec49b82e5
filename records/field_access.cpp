// Narrowing a field's access for one use, and the right to modify a record.
#include "field_access.h"

#include "access_privileges.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"

namespace {

constexpr uint8_t kContainerType = 5;

bool SameText(ConstStr255Param a, ConstStr255Param b) {
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

// Narrows the access in place, so the caller's FieldRef is changed. Layout rules come first, then
// the field's kind, find requests and the read-only file. The order matters: no access ends the
// work at once, and a request replaces what the layout set.
void ApplyFieldAccessRules(RecordCursor* cursor, FieldRef* ref, FileRecord* file,
                           ConstStr255Param layoutKey, Boolean allowProhibited) {
  uint8_t& access = ref->definition.access;
  if (access == kNoFieldAccess) return;
  if (layoutKey != nullptr && layoutKey[0] != 0 && file != nullptr) {
    // The current layout's state is already in the file's flags; another layout, or a current one
    // numbered -1, is looked up by its key.
    if (SameText(layoutKey, file->currentLayoutKey) && file->currentLayoutNumber != -1) {
      if (file->stateFlags & kLayoutHidden)
        access = kNoFieldAccess;
      else if (file->stateFlags & kLayoutReadOnly)
        access = kFieldReadOnly;
    } else {
      int16_t layoutAccess = GetLayoutAccess(file, layoutKey);
      // Only 0 and 2 are taken over; another answer leaves the field's access as it was.
      if (layoutAccess == 0 || layoutAccess == 2) access = uint8_t(layoutAccess);
    }
    if (access == kNoFieldAccess) return;
  }
  uint8_t kind = ref->definition.kind;
  bool container = ref->definition.type == kContainerType;
  bool readOnlyFile = ref->holder != nullptr && ref->holder->readOnly;
  if (kind == kFieldKindGlobal) {
    if (container && readOnlyFile) access = kFieldReadOnly;
    return;
  }
  // A find request holds criteria, not record data, so a read-only layout or file does not make
  // its fields read-only.
  if (cursor != nullptr && cursor->isRequests) {
    bool takesCriteria = (kind == kFieldKindStored || kind == kFieldKindStoredCalculation ||
                          kind == kFieldKindUnstoredCalculation) &&
                         !container;
    access = takesCriteria ? kFieldModifiable : kFieldReadOnly;
    return;
  }
  // allowProhibited lifts only the entry option; in a read-only file, or for a field that is not
  // stored, the access still ends read-only.
  if (readOnlyFile || kind != kFieldKindStored ||
      ((ref->definition.entryOptions & kEntryProhibitModification) && !allowProhibited))
    access = kFieldReadOnly;
}

Boolean CanModifyRecord(FileRecord* file, int16_t relationshipOptions, ConstStr255Param recordId) {
  if (file == nullptr || file->readOnly) return false;
  if (file->privilegeFlags & kMayEditRecords) return true;
  // Created by this user in the window's session: id + {201} in the temporary store.
  unsigned char marker[256];
  PStrConcat2(marker, recordId, SessionCreatedRecordsKey);
  if (DbExists(file->temporaryStore, marker)) return true;
  // With no record yet, the right to create records is not enough: the relationship must also be
  // one that creates them.
  return SameText(recordId, NoRecordId) && (file->privilegeFlags & kMayCreateRecords) &&
         (relationshipOptions & kRelationshipCreatesRecords);
}

Boolean CanModifyCursorRecord(RecordCursor* cursor, Boolean force) {
  if (cursor->isRequests || force) return true;
  // While an edit is open, the answer kept in the cursor holds and the right is not worked out
  // anew.
  if (cursor->editNesting > 0) return cursor->mayModify != 0;
  return CanModifyRecord(cursor->file, cursor->relationshipOptions, cursor->recordId);
}
