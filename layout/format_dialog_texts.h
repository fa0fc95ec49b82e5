// Length-prefixed texts of a format record shown in and read back from the current
// dialog's edit items, cut to the record's room.
#pragma once

#include <cstdint>

// The edit's limit is set first (limiting an edit makes it again, without its text).
void SetLimitedItemText(int16_t item, const uint8_t* text, int maximum);
void GetLimitedItemText(int16_t item, uint8_t* text, int maximum);
