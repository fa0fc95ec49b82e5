// The parts and objects a new layout receives for its kind, and newly defined fields put on
// the current layout.
#pragma once

#include <cstdint>

#include "new_layout_placement.h"
#include "tb_types.h"

struct FileRecord;

// Builds kind's parts and objects on the window's current layout (stored and current).
// fieldKey: the kind-0 key for every field of the file in its view order; for kind 0 another
// key names the fields defined after it (placed only when the add-fields preference is set).
// Kinds 3 and 4 place the chosen fields, 5 and 6 a merge text, from the New Layout dialogs'
// hand-over level, which the build deletes. The layout never grows past 8000 units: fields
// that do not fit are not placed. The field index is rebuilt at the end.
void BuildNewLayoutObjects(FileRecord* file, uint8_t kind, ConstStr255Param fieldKey);
