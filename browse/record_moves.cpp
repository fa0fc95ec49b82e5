// Leaving a record, going to records and fields, and the tab order.
#include "record_moves.h"

#include <cstring>

#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "field_description.h"
#include "field_editing.h"
#include "field_validation.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_field_lookup.h"
#include "layout_mode_services.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "portal_rows.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "structure_catalog.h"
#include "tab_order.h"

namespace {

constexpr uint8_t kFieldMissing = 0x01;
constexpr uint8_t kRelationshipMissing = 0x02;
constexpr uint16_t kEntryNotAllowed = 0x0004;
constexpr uint16_t kPortalHasScrollBar = 0x0001;
constexpr uint8_t kContainerType = 5;
constexpr int16_t kMayCreateRelated = 0x0002;
constexpr ErrorNumber kRecordMissing = 101;
constexpr ErrorNumber kNoEnterableField = 102;
constexpr ErrorNumber kAccessDenied = 200;
constexpr ErrorNumber kRecordInUse = 301;
constexpr ErrorNumber kNoRecords = 2005;

bool LayoutAccessDenied(const FileRecord* file) { return (file->stateFlags & kLayoutHidden) != 0; }

bool EditsFieldOf(const FileRecord* file) {
  return EditOwner == file && EditKind == kEditKindField;
}

// A copy of one object of the current layout; false when there is none at index.
bool ReadObject(FileRecord* file, int16_t index, LayoutObject* object, int16_t* count = nullptr) {
  // The object is copied out so that the handle can be released before the caller uses it. When
  // the objects cannot be acquired, neither object nor count is written; with an index out of
  // range count still is.
  Handle objects = nullptr;
  int16_t n = 0;
  if (!AcquireLayoutObjects(file, &objects, &n)) return false;
  const bool ok = index >= 0 && index < n;
  if (ok) *object = *LayoutObjectAt(index, objects);
  if (count) *count = n;
  ReleaseLayoutObjects(file, &objects);
  return ok;
}

void CloseCursorIfOpen(RecordCursor** cursor) {
  if (*cursor != nullptr) CloseRecordCursor(cursor);
  *cursor = nullptr;
}

}  // namespace

// Tolerant callers are those entering a global field, which needs no record of its own: a missing
// or locked record is then turned into no error. Other errors stay, and the result tells whether
// to go on.
Boolean IgnoreMissingRecord(Boolean tolerant, ErrorNumber* error) {
  if (tolerant && (*error == kRecordMissing || *error == kRecordInUse)) *error = 0;
  return *error == 0;
}

void RememberLastRecord(RecordCursor* cursor, Boolean onlyWhenChanged) {
  if (cursor == nullptr) return;
  FileRecord* file = GetCursorFile(cursor);
  if (file == nullptr) return;
  if (IsRequestCursor(cursor)) {
    // A request stands for the file of the field being entered, and only when asked.
    if (!onlyWhenChanged) return;
    // The field's own file takes the id when one is set, since a request cursor belongs to the
    // file being searched and not to the file of a related field.
    FileRecord* target = Edit.field.holder != nullptr ? Edit.field.holder : file;
    GetCursorRecordId(cursor, target->lastRecordId);
    return;
  }
  // The id carries its length in the first byte, so comparing and copying id[0] + 1 bytes takes in
  // the length and no bytes beyond the id.
  unsigned char id[kMaxRecordIdLength + 1];
  GetCursorRecordId(cursor, id);
  if (onlyWhenChanged && std::memcmp(id, file->lastRecordId, id[0] + 1u) == 0) return;
  std::memcpy(file->lastRecordId, id, id[0] + 1u);
}

// Works from the inside out: an open portal row is committed first and closed, then, with recurse,
// the master record in a second pass. Only the pass without a portal row clears the edit state. A
// validation error returns before anything is ended, so the user remains in the record.
ErrorNumber CommitEditedRecord(Boolean recurse, Boolean validate, Boolean sameRecord,
                               RecordCursor* recordToReplace) {
  RecordCursor* record = Edit.portalRowCursor != nullptr ? Edit.portalRowCursor : Edit.cursor;
  if (record == nullptr) return 0;
  if (validate && CursorIsEditing(record)) {
    unsigned char failing[256];
    failing[0] = 0;
    // No report function is passed in this branch, so a failure reverts the record without the
    // validation message the other branch gives.
    if (recordToReplace != nullptr && CursorsOnSameRecord(recordToReplace, record)) {
      // The record is about to go: a failure is no reason to stay.
      if (CheckRecordValidation(record, failing, nullptr) != 0) RevertRecord(record);
    } else {
      const ErrorNumber error = CheckRecordValidation(record, failing, ReportValidationFailure);
      if (error != 0) return error;
    }
  }
  if (CursorIsEditing(record)) EndRecordEdit(record);
  RememberLastRecord(record, 0);
  if (Edit.portalRowCursor == nullptr) {
    // The owner is kept aside because ClearEditState comes before the redraw that needs it.
    FileRecord* owner = EditOwner;
    ClearEditState();
    if (owner != nullptr && owner->shownCursor != nullptr)
      DrawRecordInView(owner->shownCursor, sameRecord ? 2 : 4, 5);
    return 0;
  }
  // The parent has to be fetched while the row's cursor is still open; the next statement closes
  // it and sets it to nil.
  Edit.cursor = GetParentCursor(Edit.portalRowCursor);
  CloseCursorIfOpen(&Edit.portalRowCursor);
  Edit.portal.currentRow = 0;
  // Recurse is passed as 0 because one more pass is enough: portalRowCursor is now nil, so that
  // pass takes Edit.cursor, the master.
  if (recurse) return CommitEditedRecord(0, validate, sameRecord, recordToReplace);
  return 0;
}

// Leaves in three stages: the text of the field, then the field editor and a row selection, then,
// with commitRecord, the record. A true result means the caller may go on; on false the callers
// here stop, as the user is still needed in the field or record. With commitRecord 0 the record
// stays open for the next field.
Boolean LeaveRecordEdit(Boolean commitRecord, Boolean commitText, Boolean sameRecord,
                        RecordCursor* recordToReplace) {
  // While an embedded object is being deactivated the call is refused, so that the edit is not
  // taken down a second time from within.
  if (Edit.flags & kEditOleDeactivating) return 0;
  if (Edit.cursor == nullptr) return DeactivateFieldEditor(EditOwner, 0);
  bool textCommitted = false;
  if (commitText) {
    ErrorNumber error = CommitFieldEdit(1, 1, 0);
    // A cancelled text commit counts as done: the edit is left and the record is still validated.
    if (error == kCancelled) error = 0;
    if (error != 0) {
      ShowErrorAlert(error);
      // Text that cannot be committed normally keeps the user in the field. When its record is the
      // one about to go, the alert is shown but leaving continues, with textCommitted false, so
      // the record's validation is skipped too.
      const bool replacing = recordToReplace != nullptr && Edit.cursor != nullptr &&
                             CursorsOnSameRecord(recordToReplace, Edit.cursor);
      if (!replacing) return 0;
    } else {
      textCommitted = true;
    }
  }
  EndFieldEditing();
  if (EditActivity == kEditPortalRow) EndPortalRowSelection();
  if (!commitRecord) return 1;
  const ErrorNumber error = CommitEditedRecord(1, textCommitted, sameRecord, recordToReplace);
  ShowErrorAlert(error);
  return error == 0;
}

RecordCursor* CursorOfMode(FileRecord* file, Boolean requests) {
  return requests ? file->requestCursor : file->recordCursor;
}

// The target is the record of cursor when one is given, and recordNumber otherwise. The shown
// cursor is moved, never exchanged for the one passed in. With commitFirst the old record is
// committed first, and a failure there returns kCancelled before any move.
ErrorNumber GoToRecord(FileRecord* file, RecordCursor* cursor, int32_t recordNumber,
                       Boolean* stayInField, Boolean commitFirst) {
  RecordCursor* current = file->shownCursor;
  const bool same = current != nullptr &&
                    (cursor != nullptr ? CursorsOnSameRecord(cursor, current)
                                       : GetCursorRecordNumber(current) == recordNumber);
  const bool keep = stayInField != nullptr && *stayInField;
  // Goes in as the wish to keep the field and comes out as whether it is kept: only when the
  // record is the same and a field of this file is being edited. In that case nothing is committed
  // or redrawn.
  if (stayInField != nullptr) *stayInField = same && keep && EditsFieldOf(file);
  if (stayInField != nullptr && *stayInField) return 0;
  if (commitFirst && !LeaveRecordEdit(1, 1, same, nullptr)) return kCancelled;
  // Tested after leaving the edit, so going to the record already shown still commits it.
  if (same || current == nullptr) return 0;
  if (recordNumber < 1) recordNumber = 1;
  bool moved;
  bool nothingAsked = cursor == nullptr;
  if (cursor != nullptr) {
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(cursor, id);
    // An empty id means the given cursor stands on no record, which counts as asking for nothing
    // in particular.
    nothingAsked = id[0] == 0;
    moved = SetCursorRecord(current, id);
    // Placed by id the cursor does not know its number; the status area's book reads it.
    if (moved) GetCursorRecordNumber(current);
  } else {
    moved = GoToCursorRecord(current, recordNumber);
  }
  ErrorNumber result = 0;
  if (!moved) {
    // Asked for record 12 of 8, the view goes to record 8 and the result is still kRecordMissing.
    // With an empty list and only a number given, the result is 0.
    const int32_t last = GetCursorRecordCount(current);
    if (last > 0) GoToCursorRecord(current, last);
    // An empty list is no failure when no particular record was asked for.
    result = last <= 0 && nothingAsked ? ErrorNumber(0) : kRecordMissing;
  }
  RefreshFoundSetView(file, 1, !commitFirst);
  ScrollToCurrentRecord(file);
  return result;
}

// The tests depend on the mode: Find takes stored fields and calculations but no containers,
// whatever anyKind says; Browse takes stored and global fields with an intact relationship, or any
// kind with anyKind; other modes take none. The tab order passes anyKind 0, so it skips
// calculations that EnterFieldObject would still accept.
Boolean CanEnterObject(const LayoutObject* object, FileRecord* file, Boolean anyKind,
                       Boolean resolveField) {
  if (object->objectType != kFieldObject || (object->stateFlags & kFieldMissing)) return 0;
  // A field closed to entry is still open to a running script.
  if ((object->field.entryFlags & kEntryNotAllowed) && !ScriptEngine.running) return 0;
  const uint8_t kind = object->field.fieldKind;
  if (file->mode == kFindMode) {
    if (!(kind == kFieldKindStored || kind == kFieldKindStoredCalculation ||
          kind == kFieldKindUnstoredCalculation) ||
        object->field.resultType == kContainerType)
      return 0;
  } else if (file->mode == kBrowseMode) {
    if (!anyKind && !((kind == kFieldKindStored || kind == kFieldKindGlobal) &&
                      !(object->stateFlags & kRelationshipMissing)))
      return 0;
  } else {
    return 0;
  }
  // In a list only fields whose top left corner lies in the body part can be entered, since the
  // body is what repeats for each record.
  if (ListViewShown(file) && !PointInBodyPart(file, Point{object->bounds.left, object->bounds.top}))
    return 0;
  // Asked for when walking the tab order: a field whose key no longer resolves is passed over
  // there instead of failing on entry.
  if (resolveField && object->field.fieldKey[0] > 0) {
    FieldRef ref{};
    return FieldRefFromParts(file, object->field.relationshipId, object->field.fieldKey, &ref);
  }
  return 1;
}

int32_t PortalRowCount(FileRecord* file, int16_t portalIndex, const LayoutObject* portal) {
  if (portalIndex < 0 || portal == nullptr || file->mode == kFindMode) return 1;
  int32_t count = 0;
  int16_t options = 0;
  // The row being edited already has a cursor on the same related records, so no second one is
  // opened.
  if (Edit.portalRowCursor != nullptr && Edit.portal.objectIndex == portalIndex) {
    count = GetCursorRecordCount(Edit.portalRowCursor);
    options = GetCursorRelationshipOptions(Edit.portalRowCursor);
  } else if (file->shownCursor != nullptr) {
    RecordCursor* related = nullptr;
    const ErrorNumber error = OpenRelatedCursor(file->shownCursor, portal->portal.relationshipId, 1, &related);
    if (related != nullptr) {
      // kRecordMissing only says that there is no first related record; the cursor is still there
      // to give the count and, below, the creation option that decides about the empty row.
      if (error == 0 || error == kRecordMissing) count = GetCursorRecordCount(related);
      options = GetCursorRelationshipOptions(related);
      CloseRecordCursor(&related);
    }
  }
  const int32_t shown = portal->portal.rows > 0 ? portal->portal.rows : 1;
  // For a portal of 5 rows without a scroll bar, 7 related records give 5 rows. With 3 records and
  // creation allowed the result is 4, the last being the empty row for a new record; with a scroll
  // bar, 7 records then give 8.
  if (count >= shown && !(portal->portal.portalFlags & kPortalHasScrollBar)) return shown;
  return (options & kMayCreateRelated) ? count + 1 : count;
}

namespace {

ErrorNumber OpenPortalRowEdit(int32_t row, const unsigned char* relationshipId, Boolean tolerant) {
  // A row already open is kept when it is the one wanted. Otherwise it is committed before the
  // next one opens, together with the master record when the relationship differs too.
  if (Edit.portalRowCursor != nullptr) {
    unsigned char id[kMaxRelationshipIdLength + 1];
    GetCursorRelationshipId(Edit.portalRowCursor, id);
    const bool sameRelationship = std::memcmp(id, relationshipId, relationshipId[0] + 1u) == 0;
    if (sameRelationship && (row == 0 || GetCursorRecordNumber(Edit.portalRowCursor) == row))
      return 0;
    RecordCursor* parent = GetParentCursor(Edit.portalRowCursor);
    CommitEditedRecord(!sameRelationship, 1, 1, nullptr);
    // Set again because a commit that takes in the master clears the edit state, while the new row
    // has to be opened from that master.
    Edit.cursor = parent;
  }
  if (row == 0) return 0;
  RecordCursor* related = nullptr;
  ErrorNumber error = OpenRelatedCursor(Edit.cursor, relationshipId, row, &related);
  if (related == nullptr) return error != 0 ? error : ErrorNumber(kRecordMissing);
  // With 3 related records only row 4 qualifies; row 5 remains missing. BeginRecordEdit is not
  // called for the empty row, as there is no record yet to open.
  if (error == kRecordMissing && (GetCursorRelationshipOptions(related) & kMayCreateRelated) &&
      row == GetCursorRecordCount(related) + 1) {
    error = 0;  // the empty row after the last related record
  } else if (error == 0) {
    error = BeginRecordEdit(related, 0);
    RememberLastRecord(related, 0);
  }
  if (IgnoreMissingRecord(tolerant, &error)) {
    // From here the edit state owns the related cursor, and CommitEditedRecord closes it. On the
    // failure path below it is still ours, so it is closed here.
    Edit.portalRowCursor = related;
    Edit.cursor = related;
    return 0;
  }
  if (CursorIsEditing(related)) EndRecordEdit(related);
  CloseRecordCursor(&related);
  return error;
}

}  // namespace

// Prepares the records for a field or a row: the master record is opened for editing first, then
// the related one beneath it. An object outside a portal comes with index -1 and gets the master
// only. portalRow is corrected in place, so the caller continues with the row really used.
ErrorNumber EnterPortalRow(int16_t portalIndex, int32_t* portalRow, FileRecord* file,
                           const unsigned char* relationshipId, Boolean tolerant) {
  LayoutObject portal{};
  const bool inPortal = portalIndex >= 0 && ReadObject(file, portalIndex, &portal);
  const int32_t rows = PortalRowCount(file, inPortal ? portalIndex : int16_t(-1), inPortal ? &portal : nullptr);
  if (!inPortal) *portalRow = 1;
  if (*portalRow < 1) *portalRow = 1;
  if (*portalRow > rows) return kRecordMissing;
  const unsigned char* relationship = relationshipId;
  if (inPortal) {
    // A field in the portal may belong to another relationship than the portal's. Its related
    // records do not run along with the portal's rows, so a row above 1 becomes row 1 of that
    // relationship.
    if (relationship == nullptr || relationship[0] == 0) relationship = portal.portal.relationshipId;
    else if (std::memcmp(relationship, portal.portal.relationshipId, relationship[0] + 1u) != 0 &&
             *portalRow > 1)
      *portalRow = 1;
  }
  if (file->shownCursor == nullptr) return kRecordMissing;
  ErrorNumber error = CursorIsEditing(file->shownCursor) ? ErrorNumber(0)
                                                          : BeginRecordEdit(file->shownCursor, 0);
  if (!IgnoreMissingRecord(tolerant, &error)) return error;
  // Editing is claimed only when the edit state does not already stand on this master, so moving
  // between fields of one record keeps what is open.
  if (Edit.cursor != file->shownCursor || EditOwner != file) ClaimFieldEditing(file);
  // Find opens no related record: there a portal has one row and the criteria belong to the
  // request.
  if (inPortal && file->mode == kBrowseMode && relationship != nullptr && relationship[0] > 0) {
    Edit.portal.objectIndex = portalIndex;
    Edit.portal.object = portal;
    error = OpenPortalRowEdit(*portalRow, relationship, tolerant);
    // Set only after the row has opened, since EnterFieldObject compares with it to decide that
    // nothing has to be done.
    if (error == 0) Edit.portal.currentRow = *portalRow;
  }
  return error;
}

// Leaves the old field, checks that the new one may be entered, opens its records through
// EnterPortalRow and only then starts the editor. The old field's text is committed while its
// record stays open, so several fields of one record can be edited before it is stored.
ErrorNumber EnterFieldObject(FileRecord* file, int16_t objectIndex, int16_t repetition,
                             int32_t portalRow, Boolean scrollFirst, const EventRecord* event) {
  if (portalRow < 1) portalRow = 1;
  // Same object, repetition and row: the field is already being edited, and leaving it would
  // commit its text for nothing. Outside a portal the row is not compared.
  if (EditsFieldOf(file) && EditActivity != kEditPortalRow && EditActivity != kEditNone &&
      Edit.objectIndex == objectIndex && Edit.field.repetition == repetition &&
      (Edit.object.portalIndex < 0 || Edit.portal.currentRow == portalRow))
    return 0;
  if (EditActivity != kEditNone && !LeaveRecordEdit(0, 1, 1, nullptr)) return kCancelled;
  // A negative index is a request to be in no field: the old one has been left, and that is
  // success.
  if (objectIndex < 0) return 0;
  if (LayoutAccessDenied(file)) return kAccessDenied;
  LayoutObject object{};
  if (!ReadObject(file, objectIndex, &object)) return kNoEnterableField;
  FieldRef ref{};
  if (!FieldRefFromParts(file, object.field.relationshipId, object.field.fieldKey, &ref) ||
      !CanEnterObject(&object, file, 1, 0))
    return kNoEnterableField;
  if (repetition >= 1) SetFieldRefRepetition(&ref, repetition);
  // A global field may be entered without a usable record, so this becomes the tolerant argument
  // for both the master and the related record.
  const bool global = ref.definition.kind == kFieldKindGlobal;
  ErrorNumber error = EnterPortalRow(object.portalIndex, &portalRow, file,
                                     object.field.relationshipId, global);
  if (error != 0) return error;
  if (scrollFirst) ScrollToCurrentRecord(file);
  RememberLastRecord(Edit.cursor, 0);
  // The edit state takes over the object before BeginFieldEditing runs. It is filled after
  // EnterPortalRow, which may claim editing for this file or commit the former row on its way.
  Edit.objectIndex = objectIndex;
  Edit.object = object;
  // The editor is handed the object's whole description, not the bare object.
  FieldObjectDescription description;
  DescribeFieldObject(file, objectIndex, &object, &description);
  ref.layoutObject = &description;
  error = BeginFieldEditing(&ref, event, portalRow);
  if (error == 0 && scrollFirst && Edit.cursor != nullptr && file->shownCursor != nullptr)
    DrawRecordInView(file->shownCursor, 3, 4);
  return error;
}

Boolean ShowCurrentRecordKeepField(FileRecord* file, int32_t recordNumber) {
  ErrorNumber error = 0;
  // With a field active the move goes through GoToRecordAndField, which commits the old record and
  // enters the same object again. Otherwise GoToRecord is called without committing.
  if (EditsFieldOf(file) && Edit.objectIndex >= 0) {
    error = GoToRecordAndField(file, recordNumber, Edit.portal.currentRow, Edit.objectIndex,
                               Edit.field.repetition, nullptr);
  } else {
    Boolean stay = 0;
    error = GoToRecord(file, nullptr, recordNumber, &stay, 0);
  }
  ShowErrorAlert(error);
  return error == 0;
}

Boolean GoToPortalRow(FileRecord* file, int32_t recordNumber, int32_t portalRow,
                      int16_t portalIndex, Boolean selectFlag) {
  ErrorNumber error = 0;
  // The same row of the same portal is not left first. GoToRecord may turn this off when the
  // record changes.
  Boolean stay = EditsFieldOf(file) && Edit.portal.objectIndex == portalIndex &&
                 Edit.portal.currentRow == portalRow;
  if (recordNumber > 0) error = GoToRecord(file, nullptr, recordNumber, &stay, 1);
  if (error == 0 && LayoutAccessDenied(file)) error = kAccessDenied;
  if (error == 0 && !stay && EditActivity != kEditNone && !LeaveRecordEdit(0, 1, 1, nullptr))
    error = kCancelled;
  // No relationship is passed, so the portal's own is used. A row beyond the portal's count comes
  // back as kRecordMissing.
  if (error == 0) error = EnterPortalRow(portalIndex, &portalRow, file, nullptr, 0);
  if (error == 0) {
    if (!stay && file->shownCursor != nullptr) DrawRecordInView(file->shownCursor, 3, 4);
    SelectPortalRow(file, portalRow, selectFlag);
  }
  // The row may have been opened and then not selected. Its related record is committed and closed
  // here, while recurse 0 leaves the master record open.
  if (EditActivity != kEditPortalRow && Edit.portalRowCursor != nullptr)
    CommitEditedRecord(0, 1, 1, nullptr);
  ShowErrorAlert(error);
  return error == 0;
}

ErrorNumber GoToRecordAndField(FileRecord* file, int32_t recordNumber, int32_t portalRow,
                               int16_t objectIndex, int16_t repetition, const EventRecord* event) {
  // The number is compared before and after the move, so the view is scrolled and redrawn only
  // when another record is shown.
  const int32_t before = file->shownCursor ? GetCursorRecordNumber(file->shownCursor) : 0;
  Boolean stay = EditsFieldOf(file) && Edit.objectIndex == objectIndex &&
                 Edit.field.repetition == repetition;
  const ErrorNumber error = GoToRecord(file, nullptr, recordNumber, &stay, 1);
  if (error != 0) return error;
  const int32_t after = file->shownCursor ? GetCursorRecordNumber(file->shownCursor) : 0;
  return EnterFieldObject(file, objectIndex, repetition, portalRow, before != after, event);
}

ErrorNumber GoToFieldInRecord(RecordCursor* cursor, int32_t portalRow, int16_t objectIndex,
                              int16_t repetition) {
  FileRecord* file = GetCursorFile(cursor);
  if (file == nullptr) return kRecordMissing;
  // Has to be worked out before GoToRecord moves the shown cursor, after which both would stand on
  // the same record. Here the record is found by its id, so the 0 passed as its number is not
  // used.
  const bool wasCurrent = file->shownCursor != nullptr && CursorsOnSameRecord(cursor, file->shownCursor);
  Boolean stay = EditsFieldOf(file) && Edit.objectIndex == objectIndex &&
                 Edit.field.repetition == repetition;
  const ErrorNumber error = GoToRecord(file, cursor, 0, &stay, 1);
  if (error != 0) return error;
  return EnterFieldObject(file, objectIndex, repetition, portalRow, !wasCurrent, nullptr);
}

ErrorNumber FindFieldObjectByKey(FileRecord* file, const unsigned char* fieldRefKey,
                                 int16_t* objectIndex, int16_t* repetition) {
  *objectIndex = -1;
  *repetition = 1;
  if (fieldRefKey == nullptr || fieldRefKey[0] == 0) return 0;
  unsigned char relationship[256], field[256];
  int16_t rep = 1;
  SplitFieldRefKey(fieldRefKey, relationship, field, &rep);
  *repetition = rep < 1 ? int16_t(1) : rep;
  *objectIndex = FindFieldObjectOnLayout(file, LayoutStateOf(file)->currentLayoutKey, relationship, field, *repetition,
                                         true, true);
  return *objectIndex < 0 ? kNoEnterableField : ErrorNumber(0);
}

// --- tab order ---------------------------------------------------------------------------

namespace {

// Byte order of two position keys, shorter first on a common prefix.
int ComparePositions(const unsigned char* a, const unsigned char* b) {
  // For keys {2,1,0} and {3,1,0,5} the first two bytes agree, so the lengths decide: 2 - 3 is
  // negative and the shorter key comes first.
  const int n = a[0] < b[0] ? a[0] : b[0];
  const int c = std::memcmp(a + 1, b + 1, size_t(n));
  return c != 0 ? c : a[0] - b[0];
}

// The entry after (forward) or before the given one in the layout's stored order; for object
// -1 the first (forward) or the last. False, object -1, past either end (the stored order
// itself wraps round) and for an order without entries; a field not in the order is followed
// by the first entry and preceded by none.
bool AdjacentInTabOrder(FileRecord* file, Boolean forward, int16_t* object, int16_t* repetition) {
  const unsigned char start[3] = {2, 1, 0};  // before the first position
  unsigned char key[256];
  std::memcpy(key, start, sizeof start);
  const bool fromEnd = *object < 0;
  if (!fromEnd) {
    int16_t o = *object, r = *repetition < 1 ? int16_t(1) : *repetition;
    LocateInTabOrder(file, key, forward, &o, &r);
    // Any other entry coming back means that the given field is not in the order. Backwards that
    // ends the search; forwards the key is set back to the start, so that the first entry follows.
    const bool found = o == *object && (r == *repetition || *repetition < 1);
    if (!found && !forward) {
      *object = *repetition = -1;
      return false;
    }
    if (!found) std::memcpy(key, start, sizeof start);
  }
  unsigned char before[256];
  std::memcpy(before, key, size_t(key[0]) + 1);
  // The step from the last entry gives the first one again, recognised by a key that is not beyond
  // the old one. Starting from the start key is exempt: going backwards, the last entry properly
  // has a greater key than the start.
  const bool wasStart = std::memcmp(before, start, sizeof start) == 0;
  if (!FirstInTabOrder(file, key, forward, object, repetition) ||
      (!wasStart && (forward ? ComparePositions(key, before) <= 0 : ComparePositions(key, before) >= 0))) {
    *object = *repetition = -1;
    return false;
  }
  return true;
}

// The next enterable member of portalIndex after the given one in the tab order; past the
// last member the next row's first (wrapping the rows only with wrapRows).
bool NextFieldInPortal(FileRecord* file, Boolean forward, int16_t portalIndex, int32_t* portalRow,
                       int16_t* objectIndex, int16_t* repetition, bool wrapRows) {
  // Looks first for a later member in the same row, then in the neighbouring row. The helper takes
  // its position by value and writes the results only on success, so a failed search leaves the
  // caller's field and row unchanged.
  LayoutObject portal{};
  if (!ReadObject(file, portalIndex, &portal)) return false;
  const int32_t rows = PortalRowCount(file, portalIndex, &portal);
  auto firstMember = [&](int16_t object, int16_t rep, int32_t row) {
    for (int guard = 0; guard <= kMaxLayoutObjects; ++guard) {
      if (!AdjacentInTabOrder(file, forward, &object, &rep) || object < 0) return false;
      LayoutObject o{};
      // Entries of other portals, fields outside and fields that cannot be entered are stepped
      // over. The search ends at the end of the order, and the guard bounds it in case the order
      // never reports one.
      if (ReadObject(file, object, &o) && o.portalIndex == portalIndex &&
          CanEnterObject(&o, file, 0, 1)) {
        *objectIndex = object;
        *repetition = rep;
        *portalRow = row;
        return true;
      }
    }
    return false;
  };
  const int32_t row = *portalRow < 1 ? 1 : *portalRow;
  if (*objectIndex >= 0 && firstMember(*objectIndex, *repetition, row)) return true;
  // Without a field given, the search begins in the given row itself. In a portal of 4 rows,
  // forward from row 4 gives 5, which fails or wraps to 1; backward from row 1 gives 0, which
  // fails or wraps to 4.
  int32_t next = *objectIndex < 0 ? row : row + (forward ? 1 : -1);
  if (next < 1 || next > rows) {
    if (!wrapRows) return false;
    next = forward ? 1 : rows;
  }
  // Starting from -1 takes the row's first member going forward and its last going backward.
  return firstMember(-1, -1, next);
}

// Walks the stored tab order from the given entry, round from its end to its start; -1
// when nothing can be entered.
void WalkTabOrder(FileRecord* file, Boolean forward, bool skipPortal, int16_t portalIndex,
                  int32_t* portalRow, int16_t* objectIndex, int16_t* repetition) {
  const int16_t start = *objectIndex, startRep = *repetition;
  int16_t object = start, rep = startRep;
  int16_t firstRefused = -1, firstRefusedRep = -1;
  bool restarted = false;
  for (int guard = 0; guard <= 2 * kMaxLayoutObjects; ++guard) {
    const bool found = AdjacentInTabOrder(file, forward, &object, &rep);
    // The end of the order restarts the walk once from the other side. A second end without an
    // entry in between means that the order is empty.
    if (!found || object < 0) {
      if (restarted) break;  // an empty order
      restarted = true;
      object = -1;
      rep = -1;
      continue;
    }
    restarted = false;
    // Back at the starting entry: a field that is the only enterable one therefore gives -1 and
    // not itself.
    if (start >= 0 && object == start && rep == startRep) break;
    LayoutObject o{};
    const bool candidate = ReadObject(file, object, &o) && !(skipPortal && o.portalIndex == portalIndex);
    if (candidate && CanEnterObject(&o, file, 0, 1)) {
      *objectIndex = object;
      *repetition = rep;
      // Row 0 stands for a field outside portals. Another portal is entered at row 1 going forward
      // and at its last row going backward; within the portal being edited the caller's row is
      // kept.
      if (o.portalIndex < 0) {
        *portalRow = 0;
      } else if (o.portalIndex != Edit.portal.objectIndex || !EditsFieldOf(file)) {
        LayoutObject portal{};
        *portalRow = forward || !ReadObject(file, o.portalIndex, &portal)
                         ? 1
                         : PortalRowCount(file, o.portalIndex, &portal);
      }
      return;
    }
    // Needed when the walk began with no field, or with one that is not in the order, so that the
    // starting entry never comes round. Meeting the first refused entry again shows that the whole
    // order has been refused.
    if (firstRefused == object && firstRefusedRep == rep) break;
    if (firstRefused < 0) {
      firstRefused = object;
      firstRefusedRep = rep;
    }
  }
  *objectIndex = -1;
  *repetition = -1;
}

// True when a field outside the portal can be entered.
bool EnterableOutside(FileRecord* file, int16_t portalIndex) {
  int32_t row = 0;
  int16_t object = -1, rep = -1;
  WalkTabOrder(file, 1, true, portalIndex, &row, &object, &rep);
  return object >= 0;
}

}  // namespace

void FirstFieldInPortal(FileRecord* file, int16_t* portalIndex, int16_t* objectIndex,
                        int16_t* repetition) {
  *objectIndex = -1;
  *repetition = 1;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  // With a negative index the first portal of the layout is taken and handed back through
  // portalIndex.
  for (int16_t i = 0; *portalIndex < 0 && i < count; ++i)
    if (LayoutObjectAt(i, objects)->objectType == kPortalObject) *portalIndex = i;
  int16_t fallbackIndex = -1;
  // Kept for portals whose fields are missing from the tab order: the first enterable field in
  // object order is then used. The repetition is 1 in either case.
  for (int16_t i = 0; *portalIndex >= 0 && i < count && fallbackIndex < 0; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->portalIndex == *portalIndex && o->objectType == kFieldObject && o->field.fieldKey[0] > 0 &&
        CanEnterObject(o, file, 0, 1))
      fallbackIndex = i;
  }
  // Released before the tab order is searched, since that search acquires the objects again for
  // itself.
  ReleaseLayoutObjects(file, &objects);
  if (*portalIndex < 0) return;
  int32_t row = 1;
  int16_t object = -1, rep = -1;
  if (NextFieldInPortal(file, 1, *portalIndex, &row, &object, &rep, false)) {
    *objectIndex = object;
    return;
  }
  *objectIndex = fallbackIndex;
}

void NextEnterableField(FileRecord* file, Boolean forward, int32_t* portalRow,
                        int16_t* objectIndex, int16_t* repetition) {
  if (file->mode == kBrowseMode && EditsFieldOf(file) && Edit.portal.objectIndex >= 0 &&
      *objectIndex >= 0) {
    LayoutObject o{};
    if (ReadObject(file, *objectIndex, &o) && o.portalIndex == Edit.portal.objectIndex) {
      // The rows wrap round only when no field outside the portal can be entered. Otherwise
      // tabbing past the last row has to lead out of the portal.
      const bool wrap = !EnterableOutside(file, Edit.portal.objectIndex);
      // Copies are tried, so that the walk below still begins at the caller's own field when the
      // portal has no further one.
      int32_t row = *portalRow;
      int16_t object = *objectIndex, rep = *repetition;
      if (NextFieldInPortal(file, forward, Edit.portal.objectIndex, &row, &object, &rep, wrap)) {
        *portalRow = row;
        *objectIndex = object;
        *repetition = rep;
        return;
      }
      // Past the portal's last row: on to the fields after it.
      WalkTabOrder(file, forward, true, Edit.portal.objectIndex, portalRow, objectIndex, repetition);
      return;
    }
  }
  WalkTabOrder(file, forward, false, -1, portalRow, objectIndex, repetition);
}

void TargetFieldForRecordMove(FileRecord* file, Boolean firstWhenNone, Boolean first,
                              Boolean forward, int32_t* portalRow, int16_t* objectIndex,
                              int16_t* repetition) {
  // The edited field is the starting point. With first the target is the field after it (before it
  // going backward); with firstWhenNone alone an edited field is itself the target and a search is
  // made only when there is none.
  if (EditsFieldOf(file) && Edit.objectIndex >= 0) {
    *portalRow = Edit.portal.currentRow;
    *objectIndex = Edit.objectIndex;
    *repetition = Edit.field.repetition;
  } else {
    *portalRow = 1;
    *objectIndex = -1;
    *repetition = -1;
  }
  if (first || (firstWhenNone && *objectIndex < 0))
    NextEnterableField(file, forward, portalRow, objectIndex, repetition);
}

void GoToNextField(FileRecord* file, Boolean advance, Boolean forward) {
  if (file->mode != kBrowseMode && file->mode != kFindMode) return;
  // Only the text is committed; the record stays open, as the next field is usually in it.
  if (!LeaveRecordEdit(0, 1, 1, nullptr)) return;
  int32_t row = 1;
  int16_t object = -1, rep = -1;
  TargetFieldForRecordMove(file, 1, advance, forward, &row, &object, &rep);
  // Remembered to end the loop when the walk comes round to the first target again.
  const int16_t firstTried = object;
  const int16_t firstRep = rep;
  ErrorNumber error = 0;
  for (int guard = 0; guard <= kMaxLayoutObjects; ++guard) {
    if (file->shownCursor == nullptr) {
      error = kRecordMissing;
      break;
    }
    error = GoToFieldInRecord(file->shownCursor, row, object, rep < 1 ? int16_t(1) : rep);
    // Without advance there is a single try. With it, a field that is missing or whose record is
    // missing is passed over for the next one, while other errors, such as a cancel, end the loop
    // at once and are shown below.
    if (!advance || (error != kRecordMissing && error != kNoEnterableField)) break;
    NextEnterableField(file, forward, &row, &object, &rep);
    if (object < 0 || (object == firstTried && rep == firstRep)) break;
  }
  // When the list is empty, the alert says that there are no records instead of naming the field
  // or record that could not be reached.
  if ((object < 0 || error == kRecordMissing) && ContentRecordCount(file) == 0) {
    ShowErrorAlert(kNoRecords);
    return;
  }
  ShowErrorAlert(error);
}
