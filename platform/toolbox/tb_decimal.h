// Exact decimal expansion and reading of extended values (used by the numeric
// conversions).
#pragma once

#include <string>

namespace tb {
constexpr int kDirToNearest = 0, kDirUpward = 1, kDirDownward = 2, kDirTowardZero = 3;
// |x| = digits * 10^exponent exactly; digits without trailing zeros ("0" for zero).
void ExactDecimal(long double x, std::string& digits, int& exponent);
// Keeps the first keep digits, rounding in direction for a value of the given sign;
// trailing zeros are removed again ("0" when nothing is left).
void RoundDigits(std::string& digits, int& exponent, int keep, bool negative, int direction);
int CurrentDirection();
// The extended value of digits * 10^exponent (digits: decimal digits only), with the
// sign, correctly rounded in direction for the signed value: too large a value gives an
// infinity, or the largest finite value where the direction rounds toward zero.
long double DecimalToExtended(const std::string& digits, int exponent, bool negative,
                              int direction);
}  // namespace tb
