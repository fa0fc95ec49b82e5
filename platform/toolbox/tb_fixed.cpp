/*
 * Multiplies and divides 16.16 numbers in 64 bits, then clamps to the 32-bit range.
 */
#include "tb_fixed.h"

#include <cstdint>

namespace {
Fixed Saturate(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return Fixed(v);
}
}  // namespace

extern "C" {

Fixed FixMul(Fixed a, Fixed b) {
  int64_t p = int64_t(a) * b;
  // Adds half a unit away from zero, because the division truncates.
  p += p >= 0 ? 0x8000 : -0x8000;
  return Saturate(p / 65536);
}

Fixed FixDiv(Fixed a, Fixed b) {
  if (b == 0) return a < 0 ? INT32_MIN : INT32_MAX;
  return Saturate(int64_t(a) * 65536 / b);
}

}  // extern "C"
