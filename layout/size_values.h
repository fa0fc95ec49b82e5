// The Size palette's values as text: a value shown in the window's unit, and a typed entry
// read back as layout units, with the locale's decimal separator in place of ".".
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

struct FileRecord;

// Pixels as an integer; inches and centimetres with exactly 3 decimals.
std::string FormatSizeValue(Fixed shown, uint8_t unit, char decimalSeparator);
// An empty entry is 0; only its first 10 characters count. -1 for a value beyond 32767
// layout units, or text that is not a number.
int16_t ParseSizeEntry(FileRecord* file, const std::string& text, uint8_t unit, Boolean vertical,
                       char decimalSeparator);
// Whether a key may go into the entry (selStart..selEnd the selected characters): digits,
// Escape, the arrows, Backspace and Delete; the decimal separator only when the text holds
// none outside the selection. A minus sign and anything else are refused.
Boolean SizeEntryKeyAccepted(const std::string& text, int16_t selStart, int16_t selEnd,
                             unsigned char key, char decimalSeparator);
