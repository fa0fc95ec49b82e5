// Whether a file of the previous version can be converted at all.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

// The longest field name the current version keeps.
constexpr int kOldFieldNameMax = 60;

// True when a field definition of the store lacks its name record or its name is longer
// than 60 characters: such a file cannot be converted.
Boolean OldFieldNamesTooLong(FileNumber fileNumber);
