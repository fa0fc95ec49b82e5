// Number helpers shared by every subsystem.
#pragma once

#include <cstdint>

#include "tb_numbers.h"
#include "tb_types.h"

double IntegerPart(double x);
int32_t IntegerPartToLong(double x);
// "Local" as in the locale's decimal separator (replaced by "." before the conversion);
// not one of the engine's Local* store routines.
extended LocalTextToNumber(ConstStr255Param s);
// Fixed-point text with 0 .. 18 decimals (2 for a count outside), in the locale's separator.
void NumberToFixedText(extended x, int16_t decimals, StringPtr s);
int32_t Max(int32_t a, int32_t b);
int32_t Min(int32_t a, int32_t b);
int16_t SignOfWord(int16_t w);
int32_t MakeLong(int16_t low, int16_t high);

// The decimal separator of the system's formats ('.' until the formats are loaded).
unsigned char LocaleDecimalSeparator();
void SetLocaleDecimalSeparator(unsigned char separator);
