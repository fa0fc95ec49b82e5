// The format commands of the palettes and the drawing string list of a window's content.
#pragma once

#include <cstdint>

#include "format_records.h"

struct FileRecord;

// The line widths behind items 1 to 11 of the width palette: none, hairline, 1 to 8, 12.
constexpr uint8_t kPaletteLineWidths[11] = {0, kHairlineWidth, 1, 2, 3, 4, 5, 6, 7, 8, 12};

// A choice from the pen width (5), pen pattern (6), pen colour (7), fill pattern (8), fill
// colour (9) or text colour (20) palette changes that attribute of the current format, then
// ApplyToSelection (file, attribute, 1). A pattern on a white pen or fill makes it black, a
// colour on a transparent one makes it solid. Attribute 0, another number or an item out of
// the palette's range changes nothing.
void ApplyPaletteChoice(FileRecord* file, FormatAttribute attribute, int16_t item);
// Empties the window's drawing string list (made empty when it has none) and its count.
void ResetDrawStringList(FileRecord* file);
