// Exact conversions between the extended type and decimal digits, rounded in a given
// rounding direction. The value m * 2^e is expanded exactly with a base-1e9 big
// integer, so both builds give the same digits; reading starts from the C library's
// nearest value and steps once to the side the direction asks, after an exact compare.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tb_decimal.h"

namespace tb {
namespace {

using Limbs = std::vector<uint32_t>;  // little-endian, base 1e9
constexpr uint32_t kBase = 1000000000u;

void MulSmall(Limbs& n, uint32_t factor) {
  uint64_t carry = 0;
  for (auto& limb : n) {
    uint64_t v = uint64_t(limb) * factor + carry;
    limb = uint32_t(v % kBase);
    carry = v / kBase;
  }
  while (carry) {
    n.push_back(uint32_t(carry % kBase));
    carry /= kBase;
  }
}

std::string ToDigits(const Limbs& n) {
  std::string s = std::to_string(n.back());
  char buf[10];
  for (size_t i = n.size() - 1; i-- > 0;) {
    uint32_t v = n[i];
    for (int k = 8; k >= 0; --k) {
      buf[k] = char('0' + v % 10);
      v /= 10;
    }
    s.append(buf, 9);
  }
  return s;
}

// Increments a digit string in place; returns true when it grew by one digit.
bool IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Orders a * 10^ae against b * 10^be; both digit strings without leading or trailing
// zeros.
int CompareDecimal(const std::string& a, int ae, const std::string& b, int be) {
  long orderA = long(a.size()) + ae, orderB = long(b.size()) + be;
  if (orderA != orderB) return orderA < orderB ? -1 : 1;
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char ca = i < a.size() ? a[i] : '0', cb = i < b.size() ? b[i] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// The C library's reading of digits * 10^exponent, to nearest whatever the caller's
// direction (some readers follow the current mode, some do not).
long double ReadNearest(const std::string& digits, int exponent) {
  std::string text = digits + "e" + std::to_string(exponent);
  int saved = fegetround();
  fesetround(FE_TONEAREST);
  long double v = std::strtold(text.c_str(), nullptr);
  fesetround(saved);
  return v;
}

}  // namespace

long double DecimalToExtended(const std::string& digits, int exponent, bool negative,
                              int direction) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return negative ? -0.0L : 0.0L;
  size_t last = digits.find_last_not_of('0');
  std::string sig = digits.substr(first, last + 1 - first);
  exponent += int(digits.size() - 1 - last);
  // Far outside the extended range the answer is known (and the reader need not see
  // an exponent that does not fit).
  long order = long(sig.size()) + exponent;
  long double v;
  int compare;  // v against the exact value
  if (order > 5000) {
    v = HUGE_VALL;
    compare = 1;
  } else if (order < -5000) {
    v = 0;
    compare = -1;
  } else {
    v = ReadNearest(sig, exponent);
    if (v == 0) {
      compare = -1;
    } else if (std::isinf(v)) {
      compare = 1;
    } else {
      std::string vd;
      int ve = 0;
      ExactDecimal(v, vd, ve);
      compare = CompareDecimal(vd, ve, sig, exponent);
    }
  }
  // The direction decides for the signed value: upward moves a negative magnitude
  // toward zero, downward away from it.
  bool awayFromZero =
      (direction == kDirUpward && !negative) || (direction == kDirDownward && negative);
  bool towardZero = direction == kDirTowardZero || (direction == kDirUpward && negative) ||
                    (direction == kDirDownward && !negative);
  if (compare < 0 && awayFromZero) v = std::nextafter(v, HUGE_VALL);
  if (compare > 0 && towardZero) v = std::nextafter(v, 0.0L);
  return negative ? -v : v;
}

void ExactDecimal(long double x, std::string& digits, int& exponent) {
  x = std::fabs(x);
  if (x == 0) {
    digits = "0";
    exponent = 0;
    return;
  }
  int e2 = 0;
  long double frac = std::frexp(x, &e2);        // x = frac * 2^e2, 0.5 <= frac < 1
  uint64_t m = uint64_t(std::ldexp(frac, 64));  // exact: 64 significant bits
  e2 -= 64;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e2;
  }
  Limbs n;
  n.push_back(uint32_t(m % kBase));
  m /= kBase;
  while (m) {
    n.push_back(uint32_t(m % kBase));
    m /= kBase;
  }
  exponent = 0;
  if (e2 >= 0) {
    for (; e2 >= 29; e2 -= 29) MulSmall(n, 1u << 29);
    if (e2) MulSmall(n, 1u << e2);
  } else {
    // m * 2^-k = m * 5^k * 10^-k
    int k = -e2;
    exponent = e2;
    for (; k >= 13; k -= 13) MulSmall(n, 1220703125u);
    uint32_t p = 1;
    while (k--) p *= 5;
    if (p > 1) MulSmall(n, p);
  }
  digits = ToDigits(n);
  size_t last = digits.find_last_not_of('0');
  exponent += int(digits.size() - 1 - last);
  digits.resize(last + 1);
}

void RoundDigits(std::string& digits, int& exponent, int keep, bool negative, int direction) {
  int n = int(digits.size());
  if (keep >= n || digits == "0") return;
  // The dropped part is not zero: digits carry no trailing zeros.
  bool up = false;
  switch (direction) {
    case kDirToNearest:
      if (keep >= 0) {
        char first = digits[size_t(keep)];
        bool rest = digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
        bool odd = keep > 0 && ((digits[size_t(keep - 1)] - '0') & 1);
        up = first > '5' || (first == '5' && (rest || odd));
      }
      break;
    case kDirUpward:
      up = !negative;
      break;
    case kDirDownward:
      up = negative;
      break;
    default:
      break;
  }
  exponent += n - keep;
  digits.resize(size_t(keep > 0 ? keep : 0));
  if (up) {
    if (digits.empty())
      digits = "1";
    else if (IncrementDigits(digits)) {
      digits.pop_back();
      ++exponent;
    }
  }
  size_t last = digits.find_last_not_of('0');
  if (last == std::string::npos) {
    digits = "0";
    exponent = 0;
    return;
  }
  exponent += int(digits.size() - 1 - last);
  digits.resize(last + 1);
}

int CurrentDirection() {
  switch (fegetround()) {
    case FE_UPWARD:
      return kDirUpward;
    case FE_DOWNWARD:
      return kDirDownward;
    case FE_TOWARDZERO:
      return kDirTowardZero;
    default:
      return kDirToNearest;
  }
}

}  // namespace tb
