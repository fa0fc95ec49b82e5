// A field reference made from a field object of the window's current layout: the object and
// its style record copied for the caller, who keeps them while it uses the reference.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "format_records.h"
#include "layout_objects.h"

struct FieldObjectCopy {
  int16_t index;
  LayoutObject object;
  unsigned char style[kFieldStyleSize];  // memory order; zeros when the object has none
};

// Copies object index of file's current layout with its style record into copy and makes ref
// from it (ref->layoutObject points at copy->object). A field of the layout's own file takes
// its kind, type and access from the object, and as many repetitions as the object shows; a
// related field is resolved through its relationship, and the access found is noted in the
// copy's flag bits. True when the object is a field object that shows the repetition.
Boolean FieldRefFromLayoutObject(FileRecord* file, int16_t index, int16_t repetition,
                                 FieldRef* ref, FieldObjectCopy* copy);
