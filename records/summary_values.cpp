// A summary field's value, for a layout part: through the one seam of computed results.
#include "computed_fields.h"
#include "field_values.h"

int16_t GetSummaryValue(RecordCursor* cursor, FieldRef* ref, int16_t partIndex, int16_t mode,
                        FieldValue* value) {
  return ComputeFieldResult(cursor, ref, partIndex, uint8_t(mode), value);
}
