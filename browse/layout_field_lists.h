// The fields a layout shows, in the order its objects are stored, as copying records as text
// walks them: one entry per field with its object's index, portal, repetitions and formats.
// Each list is kept with the layout's change counter and rebuilt when the counter moves.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

struct LayoutFieldEntry {
  unsigned char fieldRefKey[32];  // length-prefixed
  int16_t objectIndex;            // -1: no object shows the field
  uint8_t inPortal;
  int16_t repetitions;  // the object's repetitions (absolute), 1 in a portal, 0 without object
  int32_t relatedRows;  // more than 1: a related field shown once per related record
  uint8_t hasStyle;
  unsigned char style[kFieldStyleSize];  // the object's field style (its display formats)
};

struct LayoutFieldList {
  const LayoutFieldEntry* entries;
  int16_t count;
};

// Makes the file's list (empty layout key: every field of the file) and, for a non-empty
// key, the layout's list current, rebuilding a list that is missing or whose counter differs
// under the file's named lock of the list. True with *list the layout's (or the file's)
// entries, valid until the next call for the file; false when a list could not be made.
Boolean EnsureLayoutFieldLists(FileRecord* file, const unsigned char* layoutKey,
                               LayoutFieldList* list);
// Forgets every list kept for the file (when it closes).
void ForgetLayoutFieldLists(FileRecord* file);
// The name of the named lock a layout's list is built under.
void LayoutFieldListLockName(const unsigned char* layoutKey, unsigned char* name);
