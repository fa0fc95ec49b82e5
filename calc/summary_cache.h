// The cache of computed summary values in a file's found-set store.
#pragma once

#include "tb_types.h"

struct FileRecord;

// Discards the cached values that involve one summary field (fieldKey: a field reference
// key) after its inputs changed.
void InvalidateFieldSummaries(FileRecord* file, ConstStr255Param fieldKey);
