// The description of a field object the field editor enters: its index, the object, and
// the text format and fill of its style, read as the renderer reads them.
#pragma once

#include <cstdint>

#include "field_editing.h"

struct FileRecord;
struct LayoutObject;

void DescribeFieldObject(FileRecord* file, int16_t index, const LayoutObject* object,
                         FieldObjectDescription* description);
