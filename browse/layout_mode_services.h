// What the renderer asks of Layout mode (layout/) that is not built there yet: an object's
// stored text and a relationship's name, and the walk over the fields a layout shows. Declared here under the owner's names until the owner
// has them; the tests link tests/fakes/fake_layout_text_services.cpp.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "file_numbers.h"
#include "format_records.h"
#include "layout_field_lookup.h"
#include "layout_objects.h"
#include "tb_types.h"

struct FileRecord;

// The text object's stored text into text (data receives the bytes, length their count); false
// with an empty text when it has none.
Boolean ReadObjectText(FileRecord* file, int16_t slot, const LayoutObject* object,
                       FieldValue* text);
// Writes text (its bytes and style runs) as the text object's stored text, giving the object a
// data key first when it has none; false when nothing was written.
Boolean WriteObjectText(FileRecord* file, int16_t slot, LayoutObject* object, const FieldValue* text);

