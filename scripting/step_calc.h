// What steps with a calculation share: their stored calculation and its evaluation.
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct FieldRef;
struct FieldValue;
struct RecordCursor;

// The record cursor a step works on for a field: the file's current cursor, unless the
// field is related (or force is set): then a current cursor over find requests is kept
// (not for a global field), the open related record of a portal row being edited is taken
// (with force, or when it is of the field's relationship), and otherwise a related cursor
// is opened from the current record at the edited row of a portal showing the field's
// relationship (else at row 1); opened says the caller closes it. 0, or the error of opening it (101, no related
// record, with a cursor still given, counts as success).
ErrorNumber OpenStepFieldCursor(FileRecord* file, FieldRef* field, Boolean force,
                                RecordCursor** cursor, Boolean* opened);
// The value of the field a step names, as text (a Str255, or into data, which then has
// the value's length, when data is given). 102 for an empty key or a missing field, 408
// for a container field.
ErrorNumber GetStepFieldText(const unsigned char* fieldRefKey, FileRecord* file,
                             unsigned char* text, Handle data);
// The field's text as a long integer: its digits, other characters ignored; a minus sign
// before the first digit makes it negative.
int32_t StepNumberFromField(const unsigned char* fieldRefKey, FileRecord* file,
                            ErrorNumber* error);
int32_t StringToLongDigits(const unsigned char* text, int32_t length);

// The calculation stored under dataKey with the script (a CalcSpec handle the caller
// disposes with DisposeCalcSpec); false when nothing usable is stored.
Boolean LoadStepCalc(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* spec);
// The calculation's result for the cursor's record, as the field would hold it.
void EvaluateStepCalc(FieldValue* value, FieldRef* field, Handle spec, RecordCursor* cursor);
// The current step's condition: for the current find request in Find mode, else for the
// current record (OpenStepFieldCursor with force). 5 when the step stores no calculation; truth: a value that is not "0".
ErrorNumber EvaluateStepCondition(FileRecord* file, Boolean* truth);
