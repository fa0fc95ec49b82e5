// Value lists: the items of a list, walked for a field through an iterator.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FieldRef;
struct FileRecord;

typedef Handle ValueListIterator;

// 0 with the iterator before its first item, or an error (iterator nil).
int16_t OpenValueListIterator(FileRecord* listFile, FileRecord* entryFile, ConstStr255Param itemKey,
                              ValueListIterator* iterator, const FieldRef* targetField,
                              Boolean offerOther, Boolean offerEdit, Boolean valueFormatsInUse);
// Moves count items and returns the item there; false off the end. Outputs may be nil.
Boolean StepValueListIterator(ValueListIterator iterator, int32_t count, StringPtr value,
                              StringPtr key, StringPtr display, Boolean* isOther, Boolean* isEdit);
void CloseValueListIterator(ValueListIterator* iterator);
