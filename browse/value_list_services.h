// What field drawing asks of the record layer's value lists (records/), not built there yet:
// an iterator over a field's value-list items. Declared here under the owner's names until the
// owner has them; the tests link tests/fakes/fake_value_lists.cpp.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "tb_types.h"

struct RecordCursor;
struct ValueListIterator;

// nil when the field's value list cannot be read (ValueListErrorText says why).
ValueListIterator* OpenValueListIterator(FieldRef* ref, RecordCursor* cursor, uint16_t options);
void RewindValueListIterator(ValueListIterator* iterator);
// The next item and whether the list marks it selected; false after the last.
Boolean NextValueListItem(ValueListIterator* iterator, StringPtr item, Boolean* selected);
void CloseValueListIterator(ValueListIterator** iterator);
void ValueListErrorText(StringPtr text);
