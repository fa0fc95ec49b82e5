// Calculation and summary results until the evaluator provides them: empty, and the call
// is logged.
#include <string>

#include "computed_fields.h"
#include "fakes.h"
#include "field_values.h"

int16_t ComputeFieldResult(RecordCursor* cursor, FieldRef* field, int16_t summaryPart,
                           uint8_t summaryMode, FieldValue* value) {
  (void)cursor;
  (void)summaryMode;
  fakes::Log().push_back("ComputeFieldResult " + std::to_string(field->definition.kind) + " " +
                         std::to_string(summaryPart));
  value->holder = field->holder;
  value->length = 0;
  if (value->text != nullptr) value->text[0] = 0;
  return 0;
}
