// The byte-code evaluator: runs a compiled formula for one record and leaves the result, as
// text in the formats of the file, in a FieldValue.
#pragma once

#include "field_values.h"
#include "tb_types.h"

struct RecordCursor;

// field: the calculated field (its repetition is the one computed, its type the result
// type). The result's length is 0 unless the evaluation gives a value. moreRepetitions: on
// entry asks whether the formula's fields hold values in later repetitions; on return the
// answer. throughParent is taken as false: the cursor's parent is not reached from here.
void EvaluateFormula(RecordCursor* cursor, FieldRef* field, FieldValue* result, Handle byteCode,
                     Boolean* moreRepetitions, Boolean alwaysEvaluate, Boolean throughParent,
                     Boolean ownFileAccess, Boolean repeatingFieldsOnly);

// Not empty, and the text is not "0" (for a value in a handle: its first character).
Boolean CalcResultIsTrue(const FieldValue* value);
