// What the renderer's callers include for Layout mode's services: the walk over the fields a
// layout shows and an object's stored records.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "file_numbers.h"
#include "format_records.h"
#include "layout_field_lookup.h"
#include "layout_objects.h"
#include "object_records.h"
#include "tb_types.h"

// Layout mode ends its own editing of a text or OLE object of the edit owner's layout.
void EndLayoutObjectEditing();
// The text ruler's band at the top of the content, drawn when the window shows it.
struct FileRecord;
void DrawTextRulerBand(FileRecord* file);
// Layout mode begins editing the text object at index of the file's current layout in place
// (the shared editing record, edit kind 2); an error (3406: locked) or 0.
int16_t BeginTextObjectEdit(FileRecord* file, int16_t index, int16_t fixedWidth);
