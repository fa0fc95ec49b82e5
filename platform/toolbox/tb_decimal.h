// Exact decimal expansion of extended values (used by the numeric conversions).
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
}  // namespace tb
