// A text format's font made the current port's, with the measures strings are laid out by.
#pragma once

#include "format_records.h"

struct FileRecord;

// Makes the format's font (the system font of its file font index), size and face the
// current port's and stores the font's ascent and line height (ascent + descent + leading)
// into the format. Without a current port only the measures are stored.
void UseTextFormatFont(FileRecord* owner, TextFormat* format);
