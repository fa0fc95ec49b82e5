// What the renderer asks of Layout mode (layout/) that is not built there yet: an object's
// stored text and a relationship's name. Declared here under the owner's names until the owner
// has them; the tests link tests/fakes/fake_layout_text_services.cpp.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "layout_objects.h"
#include "tb_types.h"

struct FileRecord;

// The text object's stored text into text (data receives the bytes, length their count); false
// with an empty text when it has none.
Boolean ReadObjectText(FileRecord* file, int16_t slot, const LayoutObject* object,
                       FieldValue* text);

// The layout's stored tab order: the entry after (or before) the given object and
// repetition, and the first entry; false (object -1) when there is none.
Boolean LocateInTabOrder(FileRecord* file, Boolean forward, int16_t* objectIndex,
                         int16_t* repetition);
Boolean FirstInTabOrder(FileRecord* file, int16_t* objectIndex, int16_t* repetition);
// The first object of the current layout showing the field in that repetition, or -1.
int16_t FindFieldObjectOnLayout(FileRecord* file, const unsigned char* fieldKey,
                                const unsigned char* relationshipId, int16_t repetition);
