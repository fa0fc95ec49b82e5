/*
 * Turns a double into length-prefixed text by two routes. The general one takes a decimal
 * conversion to 15 significant digits, settles the cases shown as 0 or ?, then lays the digits out
 * around the file's separator and strips zeros from both ends. The quick one works on the double's
 * bits alone and serves whole numbers below 10^15. Both must give the same text for a value they
 * share, so a change to the number rule belongs in both.
 */
#include "number_text.h"

#include <cmath>
#include <cstring>

#include "intl_formats.h"
#include "tb_numbers.h"

namespace {
constexpr int kDigits = 15;

void SetText(StringPtr text, const char* s) {
  text[0] = uint8_t(std::strlen(s));
  std::memcpy(text + 1, s, text[0]);
}
}  // namespace

double CalcNaN() {
  static const double nan = ML_Num2Double(ML_NaN(255));
  return nan;
}

void TrimSmallSignificand(StringPtr digits, int32_t* p) {
  int32_t keep = *p + 14 < 14 ? *p + 14 : 14;
  if (keep < 0) keep = 0;
  if (keep < digits[0]) digits[0] = uint8_t(keep);
  int32_t i = digits[0];
  while (i > 0 && digits[i] == '9') digits[i--] = '0';
  // Cut from 129999999999995 to 14 digits, the twelve nines have become zeros and the 2 before
  // them turns to 3, giving 13 and twelve zeros.
  if (i < digits[0]) {  // the kept digits ended in nines
    if (i > 0) {
      ++digits[i];
    } else {
      digits[0] = kDigits;
      digits[1] = '1';
      std::memset(digits + 2, '0', kDigits - 1);
      ++*p;
    }
  }
}

int32_t WholeNumberDigits(uint64_t bits, uint8_t* out) {
  uint32_t high = uint32_t(bits >> 32), low = uint32_t(bits);
  uint32_t magnitudeHigh = high & 0x7FFFFFFFu;
  if ((magnitudeHigh | low) == 0) {  // negative zero too: the rule's text has no sign
    out[0] = '0';
    return 1;
  }
  int32_t n = 0;
  if (high & 0x80000000u) out[n++] = '-';
  // The value's integer from its bits below 2^32; above, two parts of at most seven and
  // eight digits, without the 64-bit division this target does in a library call. The
  // quotient truncates exactly: below 10^7 its rounding step is far under the 10^-8 that the
  // largest remainder leaves short of the next whole number.
  uint32_t k = (magnitudeHigh >> 20) - 1023u;
  uint32_t mantissa = (high & 0xFFFFFu) | 0x100000u;
  uint32_t upper = 0, lower;
  if (k <= 20) {
    lower = mantissa >> (20 - k);
  } else if (k <= 31) {
    // k = 20 stays out of this branch, as low >> 32 would be undefined; at k = 31 the 21-bit
    // mantissa moved up by 11 just fills 32 bits.
    lower = mantissa << (k - 20) | low >> (52 - k);
  } else {
    uint64_t magnitudeBits = bits & ~(uint64_t(1) << 63);
    double magnitude;
    std::memcpy(&magnitude, &magnitudeBits, sizeof magnitude);
    // The value is at least 2^32 here, so upper is never 0 and marks this case further down:
    // 4294967296 gives 42 and 94967296.
    upper = uint32_t(int32_t(magnitude / 1e8));
    lower = uint32_t(int32_t(magnitude - double(upper) * 1e8));
  }
  uint32_t first = upper != 0 ? upper : lower;  // the digits written first, before any eight
  int32_t count = 1;
  for (uint32_t p = 10; count < 10 && first >= p; p *= 10) ++count;
  uint8_t* end = out + n + count + (upper != 0 ? 8 : 0);
  uint8_t* at = end;
  if (upper != 0) {
    // Eight digits even when lower is short: 5000000007 is 50 and 7, and needs the zeros between.
    for (int i = 0; i < 8; ++i) {
      *--at = uint8_t('0' + lower % 10);
      lower /= 10;
    }
  }
  do {
    *--at = uint8_t('0' + first % 10);
    first /= 10;
  } while (first > 0);
  return int32_t(end - out);
}

bool WholeNumberText(double value, StringPtr text) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // WholeNumberDigits does not check its input and would drop a fraction, so this test comes
  // first.
  if (!IsSmallWholeNumberBits(bits)) return false;
  text[0] = uint8_t(WholeNumberDigits(bits, text + 1));
  return true;
}

void NumberToText(const uint8_t* formats, double value, StringPtr text) {
  uint8_t separator = formats[kFormatDecimalSeparator];
  DecForm form{kFloatDecimal, 0, kDigits};
  Decimal d;
  Num2Dec(&form, value, &d);
  uint64_t bits, nanBits;
  double nan = CalcNaN();
  std::memcpy(&bits, &value, 8);
  std::memcpy(&nanBits, &nan, 8);
  if (d.sig[0] == 0 || d.sig[1] == '?' || d.sig[1] == 'I' || d.sig[1] == 'N' || bits == nanBits ||
      std::isnan(value)) {
    SetText(text, "?");
    return;
  }
  // Exactly 15 digits, value = digits x 10^exponent.
  Str255 digits;
  int32_t exponent = d.exp;
  std::memcpy(digits, d.sig, size_t(d.sig[0]) + 1);
  if (digits[0] == 1 && digits[1] == '0') {
    SetText(text, "0");
    return;
  }
  // Digits 25 with exponent -1 become 250000000000000 with exponent -14, so p below is 2 and the
  // separator comes before the second digit.
  while (digits[0] < kDigits) {
    digits[++digits[0]] = '0';
    --exponent;
  }
  if (exponent < -25) {
    SetText(text, "0");
    return;
  }
  // The upper limit also bounds the buffers: 15 digits, 200 zeros and a separator are 216
  // characters, which fit out and a length byte.
  if (exponent > 200 || exponent < -200) {
    SetText(text, "?");
    return;
  }
  int32_t p = exponent + 16;
  if (p <= 1) TrimSmallSignificand(digits, &p);
  char out[300];
  int32_t n = 0;
  if (p > kDigits) {
    std::memcpy(out, digits + 1, digits[0]);
    n = digits[0];
    for (int32_t i = 0; i < exponent; ++i) out[n++] = '0';
    out[n++] = char(separator);
  } else if (p < 1) {
    out[n++] = char(separator);
    for (int32_t i = 0; i < -p + 1; ++i) out[n++] = '0';
    std::memcpy(out + n, digits + 1, digits[0]);
    n += digits[0];
  } else {
    for (int32_t i = 1; i <= digits[0]; ++i) {
      if (i == p) out[n++] = char(separator);
      out[n++] = char(digits[i]);
    }
    if (p > digits[0]) out[n++] = char(separator);
  }
  // A separator is in out by now, so stripping trailing zeros stops there and 100 keeps its own.
  int32_t start = 0;
  while (start < n && out[start] == '0') ++start;
  while (n > start && out[n - 1] == '0') --n;
  if (n > start && out[n - 1] == char(separator)) --n;
  text[0] = 0;
  if (d.sgn) text[++text[0]] = '-';
  if (n == start) {
    text[0] = 1;
    text[1] = '0';
    return;
  }
  std::memcpy(text + 1 + text[0], out + start, size_t(n - start));
  text[0] = uint8_t(text[0] + n - start);
}
