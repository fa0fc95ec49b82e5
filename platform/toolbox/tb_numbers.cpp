// Numerics of the extended type: decimal conversions, rounding, financial functions
// and the random generator.
#include "tb_numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tb_decimal.h"

namespace {

// Converts extended values to decimal records and text and back, and computes rounding, financial
// and random functions on them. Text output goes through Num2Dec, whose record Num2Str then lays
// out; text input gathers digits and a power of ten for tb::DecimalToExtended. Special cases
// travel in the record's sig: N with a code, I, or a question mark for a number that does not fit.
// Conversions pass tb::CurrentDirection along, while ML_RInt and Num2Longint round as SetRound
// left the floating-point environment.
constexpr int kMaxDigits = 80;  // significant digits Num2Dec gives at most
constexpr int16_t kNaNBadText = 17;

// The x87 extended layout: 64-bit significand, then sign and 15-bit exponent.
struct ExtendedBits {
  uint64_t significand;
  uint16_t signExponent;
};

// The code sits in bits 48 to 55 of the significand, where ML_NaN puts it. Only 10 bytes are
// copied, because the rest of a long double is padding.
int NaNCode(long double x) {
  ExtendedBits b{};
  std::memcpy(&b, &x, 10);
  return int((b.significand >> 48) & 0xFF);
}

void SetSig(Decimal* d, const std::string& s) {
  size_t n = s.size() > 255 ? 255 : s.size();
  d->sig[0] = uint8_t(n);
  std::memcpy(d->sig + 1, s.data(), n);
}

void Append(Str255 text, const std::string& s) {
  for (char c : s) {
    if (text[0] == 255) return;
    text[++text[0]] = uint8_t(c);
  }
}

}  // namespace

extern "C" {

void Num2Dec(const DecForm* form, extended x, Decimal* d) {
  if (!d) return;
  std::memset(d, 0, sizeof(*d));
  d->sgn = std::signbit(x) ? 1 : 0;
  if (std::isnan(x)) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "N%04X", unsigned(NaNCode(x)));
    SetSig(d, buf);
    return;
  }
  if (std::isinf(x)) {
    SetSig(d, "I");
    return;
  }
  std::string digits;
  int exponent = 0;
  tb::ExactDecimal(x, digits, exponent);
  bool fixed = form && form->style == kFixedDecimal;
  int want = form ? form->digits : 15;
  int direction = tb::CurrentDirection();
  if (digits != "0") {
    if (fixed) {
      // keep every digit at or above 10^-want
      int keep = int(digits.size()) + exponent + want;
      // In fixed style the count to keep depends on the value: 0.8125 is 8125 with exponent -4, so
      // two decimals keep 4 - 4 + 2 = 2 digits, giving 81 with exponent -2.
      tb::RoundDigits(digits, exponent, keep, d->sgn, direction);
      // Digits plus exponent is the number of places before the point, and a Str255 holds no more
      // than 255.
      if (int(digits.size()) + exponent > 255) {
        SetSig(d, "?");
        return;
      }
    } else {
      if (want < 1) want = 1;
      if (want > kMaxDigits) want = kMaxDigits;
      tb::RoundDigits(digits, exponent, want, d->sgn, direction);
      // floating style: exactly want digits
      while (int(digits.size()) < want && digits != "0") {
        // Each added zero multiplies sig by ten, so the exponent drops by one to keep the value: 5
        // with three digits wanted becomes 500 with exponent -2.
        digits.push_back('0');
        --exponent;
      }
    }
  }
  // Zero gets one form whatever exponent rounding left behind, so the range test below cannot
  // refuse it.
  if (digits == "0") exponent = 0;
  if (exponent > 32767 || exponent < -32767) {
    SetSig(d, "?");
    return;
  }
  d->exp = int16_t(exponent);
  SetSig(d, digits);
}

void Num2Str(const DecForm* form, extended x, Str255 text) {
  if (!text) return;
  text[0] = 0;
  DecForm f = form ? *form : DecForm{kFloatDecimal, 0, 15};
  Decimal d;
  Num2Dec(&f, x, &d);
  std::string sig(reinterpret_cast<const char*>(d.sig + 1), d.sig[0]);
  if (sig.empty() || sig[0] == '?') {
    Append(text, "?");
    return;
  }
  if (sig[0] == 'N') {
    char buf[16];
    std::snprintf(buf, sizeof buf, "NAN(%03d)", NaNCode(x));
    Append(text, buf);
    return;
  }
  if (sig[0] == 'I') {
    Append(text, d.sgn ? "-INF" : "INF");
    return;
  }
  bool zero = sig == "0";
  std::string out;
  if (f.style == kFixedDecimal) {
    int frac = f.digits > 0 ? f.digits : 0;
    // Every asked decimal is given (Num2Dec kept the digits down to 10^-frac); "0."
    // and more than 253 of them cannot fit.
    if (frac > 253) {
      Append(text, "?");
      return;
    }
    // digits of sig * 10^exp with frac digits after the point
    std::string all = sig;
    int e = d.exp;
    if (zero) e = 0;
    // A negative digits count leaves a positive exponent that is filled up with zeros here: 1234
    // at -2 digits arrives as 12 with exponent 2 and prints as 1200.
    int shift = e + frac;  // zeros appended (or digits that are fraction)
    if (shift >= 0)
      all.append(size_t(shift), '0');
    else
      all.insert(0, size_t(-shift), '0');  // cannot happen after rounding, kept safe
    // Guarantees one digit before the point. For 5 with exponent -2 and two decimals, two zeros go
    // in front, and 005 splits into 0 and 05, printed as 0.05.
    if (int(all.size()) <= frac) all.insert(0, size_t(frac + 1 - int(all.size())), '0');
    std::string intPart = all.substr(0, all.size() - size_t(frac));
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // A negative value that rounded to zero prints without its sign.
    if (d.sgn && !zero) out = "-";
    out += intPart;
    if (frac > 0) out += "." + all.substr(all.size() - size_t(frac));
  } else {
    if (d.sgn && !zero) out = "-";
    int n = f.digits < 1 ? 1 : (f.digits > kMaxDigits ? kMaxDigits : f.digits);
    if (zero) sig = std::string(size_t(n), '0');
    out += sig[0];
    if (sig.size() > 1) out += "." + sig.substr(1);
    // The exponent shown belongs to the first digit, not the last: 150 with exponent -2 is 1.50,
    // so -2 + 3 - 1 = 0.
    int e10 = zero ? 0 : d.exp + int(sig.size()) - 1;
    out += e10 < 0 ? "e-" : "e+";
    out += std::to_string(e10 < 0 ? -e10 : e10);
  }
  // A number cut short would read as another value: a text that does not fit is "?".
  if (out.size() > 255) out = "?";
  Append(text, out);
}

extended ML_Dec2Num(const Decimal* d) {
  if (!d) return ML_NaN(kNaNBadText);
  std::string sig(reinterpret_cast<const char*>(d->sig + 1), d->sig[0]);
  long double v;
  if (sig.empty() || sig[0] == '?') {
    v = ML_NaN(kNaNBadText);
  } else if (sig[0] == 'N' || sig[0] == 'n') {
    // The code is read as hex, matching what Num2Dec writes after the N, and cut to its low byte.
    v = ML_NaN(int16_t(std::strtol(sig.c_str() + 1, nullptr, 16) & 0xFF));
  } else if (sig[0] == 'I' || sig[0] == 'i') {
    v = HUGE_VALL;
  } else {
    for (char c : sig)
      if (c < '0' || c > '9') return ML_NaN(kNaNBadText);
    // the signed value is rounded, so that upward and downward hold for negatives too
    return tb::DecimalToExtended(sig, d->exp, d->sgn != 0, tb::CurrentDirection());
  }
  return d->sgn ? -v : v;
}

extended ML_Str2Num(ConstStr255Param text) {
  if (!text) return ML_NaN(kNaNBadText);
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  size_t i = 0, n = s.size();
  // 0xCA is the non-breaking space of the Macintosh character set.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == char(0xCA); };
  while (i < n && blank(s[i])) ++i;
  while (n > i && blank(s[n - 1])) --n;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  auto upper = [&](size_t k) { return char(std::toupper(uint8_t(s[k]))); };
  // Compares a prefix without regard to case, so the caller must still check what follows the
  // word.
  auto word = [&](const char* w) {
    size_t len = std::strlen(w);
    if (n - i < len) return false;
    for (size_t k = 0; k < len; ++k)
      if (upper(i + k) != w[k]) return false;
    return true;
  };
  long double v;
  if (word("INF")) {
    if (n - i != 3) return ML_NaN(kNaNBadText);
    v = HUGE_VALL;
  } else if (word("NAN")) {
    int code = 0;
    size_t k = i + 3;
    if (k < n && s[k] == '(') {
      ++k;
      while (k < n && s[k] >= '0' && s[k] <= '9') code = code * 10 + (s[k++] - '0') % 1000;
      if (k >= n || s[k] != ')') return ML_NaN(kNaNBadText);
      ++k;
    }
    if (k != n) return ML_NaN(kNaNBadText);
    v = ML_NaN(int16_t(code & 0xFF));
  } else {
    std::string mant;
    int exp10 = 0;
    bool any = false, point = false;
    for (; i < n; ++i) {
      char c = s[i];
      if (c >= '0' && c <= '9') {
        any = true;
        // Leading zeros are not stored but still count after the point: 0.0012 leaves 12 in mant
        // and -4 in exp10.
        if (mant.empty() && c == '0') {
          if (point) --exp10;
          continue;
        }
        // Digits past 800 are dropped. One dropped before the point raises exp10 so the magnitude
        // holds; one after it changes nothing but the last precision.
        if (mant.size() < 800) {
          mant.push_back(c);
          if (point) --exp10;
        } else if (!point) {
          ++exp10;
        }
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    // A zero leaves mant empty, so this flag is what tells 0 from a text without digits, such as a
    // lone point.
    if (!any) return ML_NaN(kNaNBadText);
    if (i < n) {
      if (s[i] != 'e' && s[i] != 'E') return ML_NaN(kNaNBadText);
      ++i;
      bool eneg = false;
      if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
      if (i >= n) return ML_NaN(kNaNBadText);
      long e = 0;
      for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return ML_NaN(kNaNBadText);
        // The exponent stops growing at six digits, which keeps it within int, but later
        // characters are still checked to be digits.
        if (e < 100000) e = e * 10 + (s[i] - '0');
      }
      exp10 += int(eneg ? -e : e);
    }
    // the signed value is rounded, so that upward and downward hold for negatives too
    return tb::DecimalToExtended(mant.empty() ? "0" : mant, exp10, negative,
                                 tb::CurrentDirection());
  }
  return negative ? -v : v;
}

double ML_Num2Double(extended x) { return double(x); }

int32_t Num2Longint(extended x) {
  if (std::isnan(x)) return INT32_MIN;
  long double r = std::rint(x);
  // The range is tested after rounding, so 2147483647.4 to nearest still converts. The NaN test
  // comes first because a NaN would pass both comparisons.
  if (r > 2147483647.0L || r < -2147483648.0L) return INT32_MIN;
  return int32_t(r);
}

extended ML_RInt(extended x) { return std::rint(x); }

void SetRound(int16_t direction) {
  // Indexed by the kRound constants, so the order must match them; other numbers leave the
  // direction as it was.
  static const int modes[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  if (direction >= 0 && direction <= 3) std::fesetround(modes[direction]);
}

int16_t GetRound(void) {
  switch (std::fegetround()) {
    case FE_UPWARD:
      return kRoundUpward;
    case FE_DOWNWARD:
      return kRoundDownward;
    case FE_TOWARDZERO:
      return kRoundTowardZero;
    default:
      return kRoundToNearest;
  }
}

extended ML_XpwrY(extended x, extended y) { return std::pow(x, y); }

extended ML_Compound(extended rate, extended periods) {
  if (rate == 0) return 1;
  // log1p keeps the digits of a small rate that forming 1 + rate would lose.
  return std::exp(periods * std::log1p(rate));
}

extended ML_Annuity(extended rate, extended periods) {
  // The formula would divide by zero here; its limit is one payment per period.
  if (rate == 0) return periods;
  return -std::expm1(-periods * std::log1p(rate)) / rate;
}

extended ML_Ln(extended x) { return std::log(x); }
extended ML_Log2(extended x) { return std::log2(x); }

extended ML_RandomX(extended* seed) {
  if (!seed) return 0;
  // 16807 * (2^31 - 2) < 2^46: exact in the extended type.
  long double s = std::fmod(std::fabs(std::trunc(*seed)), 2147483647.0L);
  // Zero would reproduce itself for ever, so it is replaced by 1, and the first result is then
  // 16807.
  if (s == 0) s = 1;
  s = std::fmod(16807.0L * s, 2147483647.0L);
  *seed = s;
  return s;
}

extended ML_NaN(int16_t code) {
  ExtendedBits b{};
  // The two top bits are the explicit integer bit and the quiet bit. The code is cut to 8 bits
  // first so that it cannot reach them.
  b.significand = 0xC000000000000000ull | (uint64_t(uint8_t(code)) << 48);
  b.signExponent = 0x7FFF;
  long double x = 0;
  std::memcpy(&x, &b, 10);
  return x;
}

extended ML_Infinity(void) { return HUGE_VALL; }

Fixed Long2Fix(int32_t x) {
  // Values beyond the 16-bit integer part are pinned to the largest or smallest Fixed instead of
  // wrapping.
  if (x > 32767) return 0x7FFFFFFF;
  if (x < -32768) return int32_t(0x80000000u);
  // Shifting as unsigned avoids a signed shift of a negative number.
  return Fixed(uint32_t(x) << 16);
}

// The sum is formed in 64 bits so that the largest Fixed cannot overflow. Halves go up: 1.5 gives
// 2 and -1.5 gives -1.
int32_t Fix2Long(Fixed x) {
  // rounds to the nearest integer, as the classic routine
  return int32_t((int64_t(x) + 0x8000) >> 16);
}

}  // extern "C"
