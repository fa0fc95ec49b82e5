// What steps with a calculation share: their stored calculation and its evaluation.
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct FieldRef;
struct FieldValue;
struct RecordCursor;

// The calculation stored under dataKey with the script (a CalcSpec handle the caller
// disposes with DisposeCalcSpec); false when nothing usable is stored.
Boolean LoadStepCalc(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* spec);
// The calculation's result for the cursor's record, as the field would hold it.
void EvaluateStepCalc(FieldValue* value, FieldRef* field, Handle spec, RecordCursor* cursor);
// The current step's condition: for the current find request in Find mode, else for the
// current record. 5 when the step stores no calculation; truth: a value that is not "0".
ErrorNumber EvaluateStepCondition(FileRecord* file, Boolean* truth);
