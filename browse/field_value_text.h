// A field's value as the renderer shows it: the name in Layout mode, nothing for a blank
// record, the missing texts, sample values, summaries for the current part, else the value.
#pragma once

#include <cstdint>
#include <vector>

#include "field_values.h"
#include "tb_types.h"

struct RecordCursor;

struct DrawnValue {
  std::vector<unsigned char> text;  // Macintosh set
  uint8_t type;                     // 1 text, 2 number, 3 date, 4 time, 5 container
  Boolean negative;                 // formatted in the negative colour
};

// found: whether the reference names an existing field (FieldRefFromKey). Reads ref for cursor
// into value (unformatted); a value that cannot be read is empty.
void ReadFieldValueForDrawing(FieldRef* ref, Boolean found, RecordCursor* cursor,
                              DrawnValue* value);
// The same, formatted for display with the object's style (numbers, dates and times; as typed in
// Find mode).
void ReadFormattedFieldValue(FieldRef* ref, Boolean found, RecordCursor* cursor,
                             const unsigned char* style, DrawnValue* value);
