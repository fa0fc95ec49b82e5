// The characters checking as the user types splits words at, and the abbreviation
// character that stays inside a word. HVLNGENU.rc builds its BreakChars and AbbrevChar
// resources from these, and the break table's tests build their table from the same
// bytes. Only #define lines: the resource compiler reads this file too.
#pragma once

#define HV_BREAK_CHARACTERS " ;.,\n\r\xA0\t\0"
#define HV_ABBREVIATION_CHARACTER "."
