// The renderer's seam to display formatting of numbers, dates and times (the formatter lands
// beside it): one call that turns a value's text into the text drawn, by the object's formats.
// Until it lands the text is shown as it is stored, never in a negative colour.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// type: 2 number, 3 date, 4 time (others are copied); style: the object's style record (field
// 166 bytes or text 138), or nil for the style's defaults; asFindRequest in Find mode. True when
// the text is to be drawn in the number format's negative colour.
Boolean FormatValueForDisplay(FileRecord* file, uint8_t type, const unsigned char* style,
                              Boolean asFindRequest, ConstStr255Param value, StringPtr text);
