// The description of a field object the field editor enters: its index, the object, and
// the text format and fill of its style, read as the renderer reads them.
#pragma once

#include <cstdint>

#include "field_editing.h"

struct FileRecord;
struct LayoutObject;

// A field object's 166-byte style record in memory order, over the renderer's defaults for
// what it does not say (12-point left-aligned text, transparent pen, fill and baseline).
void ReadFieldStyleOverDefaults(unsigned char* style, const LayoutObject* object, int16_t slot);

void DescribeFieldObject(FileRecord* file, int16_t index, const LayoutObject* object,
                         FieldObjectDescription* description);
