// The dependency bookkeeping the compiler asks before a formula may use a field.
#pragma once

#include "tb_types.h"

struct FileRecord;

// True when the field being defined (definedField, nil or empty for none) may use the
// referenced field (relationshipId empty for a field of the same file) without a circular
// definition.
Boolean DependencyAllowsUse(FileRecord* file, ConstStr255Param relationshipId,
                            ConstStr255Param referencedField, ConstStr255Param definedField);
