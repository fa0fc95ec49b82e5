// What the renderer asks of Layout mode (layout/) that is not built there yet: an object's
// stored text and a relationship's name, and the walk over the fields a layout shows. Declared here under the owner's names until the owner
// has them; the tests link tests/fakes/fake_layout_text_services.cpp.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "file_numbers.h"
#include "format_records.h"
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

// The fields a layout shows, one answer per field, from the layout's field index.
struct LayoutFieldIterator {
  FileRecord* file;  // nil until open
  int16_t slot;
  int16_t count;
  Handle objects;  // nil in the all-fields form
  FileNumber fieldWalker;
  FileNumber objectWalker;
  FileNumber relationshipWalker;
  unsigned char relationshipId[6];
  uint8_t inRelationships;
  uint8_t fieldsOnly;
  uint8_t callerOption;
};
struct LayoutFieldHit {
  int16_t objectIndex;  // -1 when no object shows the field
  LayoutObject object;  // objectType 10 when there is no object
  unsigned char style[kFieldStyleSize];
};
// layoutKey nil: the window's current layout; the one-component key {2, 1, 255}: every field
// of the file. False when the layout has no field index.
Boolean OpenLayoutFieldIterator(FileRecord* file, const unsigned char* layoutKey,
                                Boolean fieldsOnly, uint8_t callerOption,
                                LayoutFieldIterator* iterator);
// The next field (its reference key, the lowest object showing it, the related rows it shows:
// 1 outside a portal); false at the end.
Boolean NextLayoutField(LayoutFieldIterator* iterator, unsigned char* fieldRefKey,
                        LayoutFieldHit* hit, int32_t* rows);
void CloseLayoutFieldIterator(LayoutFieldIterator* iterator);
