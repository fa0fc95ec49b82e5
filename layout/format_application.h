// One format attribute of the program's DefaultFormat carried to one layout object, by the
// object's type: its own pen and fill, or its style record (fields, texts, portals).
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The style bits a style excludes: condensed and extended, the three underlines,
// superscript and subscript, upper and lower case (title case, both bits, excludes neither).
uint16_t ExclusiveStyleMask(uint16_t style);

// One attribute (12 to 24) of gDefaultFormat.text into format; after 12 to 16 and 24 the
// format's ascent and line height are measured again.
void ApplyTextFormatAttribute(FileRecord* file, FormatAttribute attribute, TextFormat* format);

// The pen and fill rules (5 to 9) on one pair: the current value taken, a white colour made
// black by a pattern, a transparent pattern made solid by a colour. False for other numbers.
Boolean ApplyPenAndFillRule(FormatAttribute attribute, uint8_t* pen, uint8_t* fill);

// Carries attribute (5 to 29) to object of the window's current layout: the object is
// invalidated and gets the changed bit; a style record that cannot be read is written back
// from the work format as it stood.
void ApplyAttributeToObject(FileRecord* file, LayoutObject* object, FormatAttribute attribute);
