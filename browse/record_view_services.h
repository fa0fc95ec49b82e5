// What the content view asks of owners not built yet: the query engine's sort order
// (calc/) and the record layer's update of other windows showing a file's data
// (records/). Declared here under the owners' names until they have them; the tests link
// tests/fakes/fake_browse_neighbours.cpp.
#pragma once

#include "tb_types.h"

struct FileRecord;

// True when the field is one of the fields of the file's current sort order.
Boolean FindSortOrderField(FileRecord* file, ConstStr255Param fieldKey);
// The other windows that show data of this file are brought up to date.
void UpdateRelatedWindows(FileRecord* file);
