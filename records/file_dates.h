// The dates a database file keeps as text: its creation date, written once when the file is
// made.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

// Stores today (month/day/two-digit year, as TodayAsText gives it) as the creation date of
// the file in store ({2}{10}); false when the engine refuses the write.
Boolean WriteCreationDate(FileNumber store);
// The stored creation date; false (text empty) when the file has none.
Boolean ReadCreationDate(FileNumber store, Str255 text);
