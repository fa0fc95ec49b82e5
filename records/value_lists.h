// Value lists: the iterator over a value list's items for a field. Declared here for the
// callers built so far; the value lists themselves (definitions, dialogs) come with their
// owner.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct FieldRef;

struct ValueListIteratorRecord;
typedef ValueListIteratorRecord* ValueListIterator;

// On success the iterator stands before its first item; on failure it is nil.
ErrorNumber OpenValueListIterator(FileRecord* listFile, FileRecord* entryFile, ConstStr255Param itemKey,
                                  ValueListIterator* iterator, const FieldRef* targetField,
                                  Boolean offerOther, Boolean offerEdit, Boolean valueFormatsInUse);
// Moves by count items and returns the item there; false past either end. Outputs may be nil.
Boolean StepValueListIterator(ValueListIterator iterator, int32_t count, StringPtr value, StringPtr key,
                              StringPtr display, Boolean* isOther, Boolean* isEdit);
// Frees the iterator and sets the variable to nil.
void CloseValueListIterator(ValueListIterator* iterator);
