// Moving a Browse or Find window between records (or requests) and fields: the one way off
// a record (LeaveRecordEdit), going to a record by number or cursor, entering a field or a
// portal row, and walking the layout's tab order.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct EventRecord;
struct FileRecord;
struct LayoutObject;
struct RecordCursor;

// Commits the field text (with commitText) and the record (with commitRecord) being edited;
// false when the user has to stay. recordToReplace: the record about to be deleted, which is
// reverted silently when it fails validation.
Boolean LeaveRecordEdit(Boolean commitRecord, Boolean commitText, Boolean sameRecord,
                        RecordCursor* recordToReplace);
ErrorNumber CommitEditedRecord(Boolean recurse, Boolean validate, Boolean sameRecord,
                               RecordCursor* recordToReplace);
void RememberLastRecord(RecordCursor* cursor, Boolean onlyWhenChanged);
// With tolerant, 101 and 301 become 0; true when the error is 0.
Boolean IgnoreMissingRecord(Boolean tolerant, ErrorNumber* error);

RecordCursor* CursorOfMode(FileRecord* file, Boolean requests);
// The record given by cursor, or by its 1-based number when cursor is nil. 1 when the edit
// could not be left; 101 when the last record was made current instead.
ErrorNumber GoToRecord(FileRecord* file, RecordCursor* cursor, int32_t recordNumber,
                       Boolean* stayInField, Boolean commitFirst);

Boolean CanEnterObject(const LayoutObject* object, FileRecord* file, Boolean anyKind,
                       Boolean resolveField);
// 0; 1 the edit could not be left; 102 not enterable; 200 layout access denied; errors of
// opening the record or the portal row.
ErrorNumber EnterFieldObject(FileRecord* file, int16_t objectIndex, int16_t repetition,
                             int32_t portalRow, Boolean scrollFirst, const EventRecord* event);
ErrorNumber EnterPortalRow(int16_t portalIndex, int32_t* portalRow, FileRecord* file,
                           const unsigned char* relationshipId, Boolean tolerant);
int32_t PortalRowCount(FileRecord* file, int16_t portalIndex, const LayoutObject* portal);
// Goes to a record by number, entering the edited field again on it; errors are shown.
Boolean ShowCurrentRecordKeepField(FileRecord* file, int32_t recordNumber);
// A whole portal row (or the row of a field) made current and, with selectFlag, selected;
// the error is shown; true when 0.
Boolean GoToPortalRow(FileRecord* file, int32_t recordNumber, int32_t portalRow,
                      int16_t portalIndex, Boolean selectFlag);
ErrorNumber GoToRecordAndField(FileRecord* file, int32_t recordNumber, int32_t portalRow,
                               int16_t objectIndex, int16_t repetition, const EventRecord* event);
ErrorNumber GoToFieldInRecord(RecordCursor* cursor, int32_t portalRow, int16_t objectIndex,
                              int16_t repetition);
// The cursor's record made current in its own file's window (the edited field entered again
// on it); a record outside a subset found set, with showAllWhenMissing, after all records
// are shown. Errors are shown; true on success.
Boolean GoToCursorRecordInFile(RecordCursor* cursor, Boolean showAllWhenMissing);
// The field of a reference key entered on the cursor's record (a related cursor: through its
// parent, the key given the cursor's relationship); an empty key leaves the field. portalRow
// 0: the related cursor's record, the edited portal row, or 1. 102 when the layout does not
// show the field.
ErrorNumber GoToFieldByName(RecordCursor* cursor, int32_t portalRow, const unsigned char* fieldRefKey);
// The object showing the field of a field reference key on the current layout; 102 none.
ErrorNumber FindFieldObjectByKey(FileRecord* file, const unsigned char* fieldRefKey,
                                 int16_t* objectIndex, int16_t* repetition);

// Tab and Shift+Tab (advance), or entering the first field again.
void GoToNextField(FileRecord* file, Boolean advance, Boolean forward);
void TargetFieldForRecordMove(FileRecord* file, Boolean firstWhenNone, Boolean first,
                              Boolean forward, int32_t* portalRow, int16_t* objectIndex,
                              int16_t* repetition);
// The first enterable field of a portal (the given one, or the layout's first portal) in the
// tab order, else in the object list; object -1 when there is none.
void FirstFieldInPortal(FileRecord* file, int16_t* portalIndex, int16_t* objectIndex,
                        int16_t* repetition);
void NextEnterableField(FileRecord* file, Boolean forward, int32_t* portalRow,
                        int16_t* objectIndex, int16_t* repetition);
