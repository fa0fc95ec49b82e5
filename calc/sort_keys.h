// Sort keys: byte strings whose byte order is the order of a field's values (numbers, dates
// and times by value, text in the field's index language).
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

// The sort key of text for the field fieldKey of the store fileNumber.
void TextSortKey(FileNumber fileNumber, ConstStr255Param fieldKey, ConstStr255Param text,
                 StringPtr key);
