// Which fields a layout shows, one answer per field, and which object of a layout shows a
// given field: both read from the layout's field index (field_index.h).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "format_records.h"
#include "layout_objects.h"
#include "tb_types.h"

struct FileRecord;

struct LayoutFieldIterator {
  FileRecord* file;  // nil until the iterator is open
  int16_t slot;      // cache slot of the layout's objects
  int16_t count;
  Handle objects;  // nil in the all-fields form
  FileNumber fieldWalker;
  FileNumber objectWalker;
  FileNumber relationshipWalker;
  uint8_t relationshipId[6];  // of the fields being walked; empty for the file's own
  uint8_t inRelationships;
  uint8_t fieldsOnly;  // only field objects are answers
  uint8_t callerOption;
  uint8_t relatedSeen;  // the index has related entries, walked after the file's own fields
  FileNumber layoutsLevel;  // where the slot's objects and their records are read from
};

struct LayoutFieldHit {
  int16_t objectIndex;  // -1: none
  LayoutObject object;  // objectType 10 when there is none
  unsigned char style[kFieldStyleSize];
};

// Opens the walk of a layout's fields (layoutKey nil: the window's current layout; the kind-255
// key {2, 1, 255}: every field defined in the file). False, with nothing held, when the layout
// or its field index is not there.
Boolean OpenLayoutFieldIterator(FileRecord* file, const unsigned char* layoutKey, Boolean fieldsOnly,
                                uint8_t callerOption, LayoutFieldIterator* iterator);
// The next field: its reference key (repetition 1), the first object not skipped that shows it
// and the rows it shows (2147483647 in a portal of its relationship with a scroll bar). The
// file's own fields come first, then the related ones by relationship. False at the end.
// Index records naming no object of the layout are passed over.
Boolean NextLayoutField(LayoutFieldIterator* iterator, unsigned char* fieldRefKey,
                        LayoutFieldHit* hit, int32_t* rows);
void CloseLayoutFieldIterator(LayoutFieldIterator* iterator);

// The lowest index of an object of the layout showing the field (relationshipId empty: the
// file's own) that has the entry kind asked for and, with useObjects on the window's current
// layout, can take data entry in the view and shows at least that repetition; -1 when none.
// An index record naming no object of the layout is never the answer.
int16_t FindFieldObjectOnLayout(FileRecord* file, const unsigned char* layoutKey,
                                const unsigned char* relationshipId, const unsigned char* fieldKey,
                                int16_t repetition, Boolean plainFieldsOnly, Boolean useObjects);
