// Going to a record given by a cursor of any window, and to a field given by its reference
// key: what the script steps and the alerts that send the user back to a field ask for.
#include <algorithm>

#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "found_set_view.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "structure_catalog.h"

namespace {

constexpr ErrorNumber kRecordMissing = 101;

// The record made current in its file's window, the edited field entered again on it.
ErrorNumber MoveToCursorRecord(FileRecord* file, RecordCursor* cursor) {
  if (EditOwner == file && EditKind == kEditKindField && Edit.objectIndex >= 0) {
    const int32_t row = Edit.portal.currentRow;
    const int16_t object = Edit.objectIndex, repetition = Edit.field.repetition;
    return GoToFieldInRecord(cursor, row, object, repetition);
  }
  Boolean stay = 0;
  return GoToRecord(file, cursor, 0, &stay, 1);
}

}  // namespace

Boolean GoToCursorRecordInFile(RecordCursor* cursor, Boolean showAllWhenMissing) {
  FileRecord* file = cursor != nullptr ? GetCursorFile(cursor) : nullptr;
  if (file == nullptr) return 0;
  ErrorNumber error = MoveToCursorRecord(file, cursor);
  if (error == kRecordMissing && showAllWhenMissing && file->hasFoundSet) {
    ShowAllRecords(file);
    error = MoveToCursorRecord(file, cursor);
  }
  ShowErrorAlert(error);
  return error == 0;
}

ErrorNumber GoToFieldByName(RecordCursor* cursor, int32_t portalRow, const unsigned char* fieldRefKey) {
  if (cursor == nullptr) return kRecordMissing;
  unsigned char key[256];
  key[0] = 0;
  if (fieldRefKey != nullptr) std::copy(fieldRefKey, fieldRefKey + fieldRefKey[0] + 1, key);
  RecordCursor* target = cursor;
  if (RecordCursor* parent = GetParentCursor(cursor)) {
    // A related cursor's field is found in its parent's window, through the relationship.
    if (key[0] > 0 && !HasRelationshipPart(key)) {
      unsigned char relationship[256], field[256];
      int16_t repetition = 1;
      SplitFieldRefKey(key, relationship, field, &repetition);
      GetCursorRelationshipId(cursor, relationship);
      MakeFieldRefKey(relationship, field, repetition, key);
    }
    if (portalRow == 0) portalRow = GetCursorRecordNumber(cursor);
    target = parent;
  }
  FileRecord* file = GetCursorFile(target);
  if (file == nullptr) return kRecordMissing;
  if (portalRow == 0) portalRow = EditOwner == file && EditKind == kEditKindField ? Edit.portal.currentRow : 0;
  if (portalRow < 1) portalRow = 1;
  int16_t object = -1, repetition = 1;
  const ErrorNumber error = FindFieldObjectByKey(file, key, &object, &repetition);
  if (error != 0) return error;
  return GoToFieldInRecord(target, portalRow, object, repetition);
}
