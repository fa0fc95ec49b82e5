// What the current format knows of the selection it was merged from: the attributes on
// which the selected objects disagree, the counts and masks gathered on the way, and the
// one buffer a style record is read into while merging or shown by the format dialogs.
// They live from one LoadDefaultFormat, which clears them, to the next.
#pragma once

#include <cstdint>

#include "format_records.h"

struct FileRecord;

struct SelectionSummary {
  int16_t fieldCount;       // selected field objects
  uint16_t objectTypeMask;  // bit t: an object of type t is selected
  uint8_t fieldKindMask;    // bit k: a field of definition kind k
  uint8_t resultTypeMask;   // bit r: a field of data or result type r
  uint16_t optionFlags;     // the OR of the selected objects' optionFlags
  uint16_t textOptions;     // the OR of the selected text objects' textOptions
  // Field reference key of the first field merged (dialog titles).
  unsigned char firstFieldRef[16];
};

extern FormatAttributeSet gMixedAttributes;
extern SelectionSummary gSelectionSummary;
extern unsigned char gWorkFormat[kFieldStyleSize];

// Loads the file's default format and merges the selected objects into it, the object at
// first merged first whether or not it is selected (-1: none); with no object selected (or
// the objects unavailable) a selected part's fill. Then the window's pen and fill copy.
void ComputeSelectionFormat(FileRecord* file, int16_t first);

// No attribute mixed; the counts, masks and ORs of the summary back to zero (the first
// field's reference is left: only a count above zero makes it meaningful).
void ClearSelectionFormat();
