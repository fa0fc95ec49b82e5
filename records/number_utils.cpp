/*
 * Converts numbers and text through one shared decimal separator, with integer helpers beside
 * them.
 */
#include "number_utils.h"

#include <cmath>
#include <cstring>

namespace {
unsigned char gDecimalSeparator = '.';
}

unsigned char LocaleDecimalSeparator() { return gDecimalSeparator; }

void SetLocaleDecimalSeparator(unsigned char separator) { gDecimalSeparator = separator; }

double IntegerPart(double x) {
  double nearest = std::round(x);
  // Away from zero only exact integers pass, since doubles beside 1 already differ by over 1e-16.
  if (std::fabs(x - nearest) <= 1e-16) return nearest;
  int16_t saved = GetRound();
  // ML_RInt follows the current rounding mode, so the caller's is put back; -2.7 gives -2.
  SetRound(kRoundTowardZero);
  double truncated = double(ML_RInt(extended(x)));
  SetRound(saved);
  return truncated;
}

int32_t IntegerPartToLong(double x) {
  // The value is integral, so the rounding direction does not matter; out of range
  // gives 0x80000000 as the toolbox does.
  return Num2Longint(extended(IntegerPart(x)));
}

extended LocalTextToNumber(ConstStr255Param s) {
  Str255 copy;
  std::memcpy(copy, s, size_t(s[0]) + 1);
  for (int i = 1; i <= copy[0]; ++i)
    if (copy[i] == gDecimalSeparator) copy[i] = '.';
  return ML_Str2Num(copy);
}

void NumberToFixedText(extended x, int16_t decimals, StringPtr s) {
  // 19 gives 2 decimals, not the limit 18.
  if (decimals < 0 || decimals > 18) decimals = 2;
  DecForm form{kFixedDecimal, 0, decimals};
  Num2Str(&form, x, s);
  for (int i = 1; i <= s[0]; ++i)
    if (s[i] == '.') s[i] = gDecimalSeparator;
}

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// Zero counts as positive, so 0 gives 1.
int16_t SignOfWord(int16_t w) { return w < 0 ? -1 : 1; }

int32_t MakeLong(int16_t low, int16_t high) {
  // A negative low word borrows from the high: low -1, high 1 gives 65535.
  return int32_t(uint32_t(int32_t(high)) * 65536u + uint32_t(int32_t(low)));
}
