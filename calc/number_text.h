// Numbers of calculations as text: at most 15 significant digits, the file's decimal
// separator, no zero before the separator, "?" for what cannot be shown.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The program's NaN: the toolbox's NaN with code 255. Ln and Log of a value <= 0 give it.
double CalcNaN();

// formats: a FileFormatBlock (its decimal separator is used).
void NumberToText(const uint8_t* formats, double value, StringPtr text);

// Whole numbers below 10^15 in magnitude (both zeros included) are their own 15 digits: the
// rule above gives their decimal text, with no separator to look up. bits: the double's.
inline bool IsSmallWholeNumberBits(uint64_t bits) {
  // Halves: on this 32-bit target 64-bit shifts and comparisons cost several instructions.
  uint32_t high = uint32_t(bits >> 32) & 0x7FFFFFFFu, low = uint32_t(bits);
  uint32_t k = (high >> 20) - 1023u;  // the power of two; wraps below 1
  if (k >= 49) {
    if (k > 49) return (high | low) == 0;  // below 1 only zero is whole; 2^50 and up too big
    if (high > 0x430C6BF5u || (high == 0x430C6BF5u && low >= 0x26340000u))
      return false;  // 10^15 and up (10^15 is 0x430C6BF526340000)
  }
  // The 52 - k bits below the point: the high half's low 20 - k, then the low half's.
  if (k <= 20) return ((high & (0xFFFFFu >> k)) | low) == 0;
  return (low & (0xFFFFFFFFu >> (k - 20))) == 0;
}
// The text of a value IsSmallWholeNumberBits accepts, from its bits ("-" and up to 15 digits;
// negative zero is "0"), written from out[0]; answers its length (1..16).
int32_t WholeNumberDigits(uint64_t bits, uint8_t* out);
// The number rule's text of a whole number below 10^15, as NumberToText gives it; false,
// text untouched, for any other value.
bool WholeNumberText(double value, StringPtr text);

// For values below 1 (p <= 1, p the position of the separator in the 15 digits): keeps the
// first min(14, p + 14) digits, carrying trailing nines upward; when every kept digit was a
// nine, the digits become 1 and fourteen zeros and p grows by 1.
void TrimSmallSignificand(StringPtr digits, int32_t* p);
