// The one way the record layer gets the value of a field it does not store: an unstored
// calculation (kind 4) is evaluated, a summary (kind 3) computed. The evaluator and the
// summaries provide it.
#pragma once

#include <cstdint>

struct FieldRef;
struct FieldValue;
struct RecordCursor;

// Fills value with the field's result for the cursor's current record (summaryPart: the
// layout part a summary is drawn in, -1 for none; summaryMode: 0 normal, as set by the page
// drawing). 0, or an error: -1 no formula, 2 out of stack.
int16_t ComputeFieldResult(RecordCursor* cursor, FieldRef* field, int16_t summaryPart,
                           uint8_t summaryMode, FieldValue* value);
