// Numbers of calculations as text: at most 15 significant digits, the file's decimal
// separator, no zero before the separator, "?" for what cannot be shown.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The program's NaN: the toolbox's NaN with code 255. Ln and Log of a value <= 0 give it.
double CalcNaN();

// formats: a FileFormatBlock (its decimal separator is used).
void NumberToText(const uint8_t* formats, double value, StringPtr text);

// For values below 1 (p <= 1, p the position of the separator in the 15 digits): keeps the
// first min(14, p + 14) digits, carrying trailing nines upward; when every kept digit was a
// nine, the digits become 1 and fourteen zeros and p grows by 1.
void TrimSmallSignificand(StringPtr digits, int32_t* p);
