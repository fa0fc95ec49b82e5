// The number functions: arithmetic, trigonometry, logarithms, the rounding rule and the
// annuity functions.
#include <cmath>

#include "evaluator_internal.h"
#include "number_text.h"
#include "number_utils.h"
#include "tb_numbers.h"
#include "tb_time.h"

namespace ck = calc_kind;

namespace {

// An extended constant from its 64-bit significand and biased exponent.
extended Extended(uint64_t significand, int exponent) {
  // The significand counts as a number with 63 binary places: 0x8000000000000000 with exponent
  // 0x3FFF gives exactly 1.
  return std::ldexp(static_cast<extended>(significand), exponent - 16383 - 63);
}

const extended kOneOverPi = Extended(0xA2F9836E4E44152AULL, 0x3FFD);
const extended kPi = Extended(0xC90FDAA22168C235ULL, 0x4000);
const extended kOneOver180 = Extended(0xB60B60B60B60B60BULL, 0x3FF7);
const extended kLog10Of2 = Extended(0x9A209A84FBCFF798ULL, 0x3FFD);
// About 1 + 1e-16. A double would round this to 1, so it has an effect only where extended is
// wider.
const extended kRoundingNudge = Extended(0x800000000000039AULL, 0x3FFF);

double Clamp(double x, double low, double high) { return x < low ? low : x > high ? high : x; }

// Works in the argument's own stack entry, so the depth of the stack does not change. A kind of 0
// leaves the entry's kind alone, which AbsHandler uses.
void Unary(EvalContext* context, double (*f)(double), uint8_t kind) {
  CalcValue& x = CalcTop(&context->stack);
  double v = NumberOf(context, &x);
  x.payload.number = f(v);
  if (kind) x.kind = kind;
}

double Tangent(double x) {
  // Where the cosine is exactly 0 the result is infinity, without a division.
  double c = std::cos(x);
  return c == 0 ? HUGE_VAL : std::sin(x) / c;
}
double NaturalLog(double x) { return x <= 0 ? CalcNaN() : double(ML_Ln(extended(x))); }
// log10(x) is log2(x) times log10(2): for 1000, about 9.9658 * 0.30103 = 3.
double CommonLog(double x) { return x <= 0 ? CalcNaN() : double(ML_Log2(extended(x)) * kLog10Of2); }
// Calculated in extended, so rounding to double happens once, at the end.
double Degrees(double x) { return double(extended(x) * 180.0f * kOneOverPi); }
double Radians(double x) { return double(kPi * extended(x) * kOneOver180); }
// The test for nearly zero comes first, so a tiny negative remainder of a calculation gives 0 and
// not -1.
double SignOf(double x) { return IsNearlyZero(x) ? 0 : x < 0 ? -1 : 1; }
double Absolute(double x) { return std::fabs(x); }
double Arctangent(double x) { return std::atan(x); }
double Cosine(double x) { return std::cos(x); }
double Sine(double x) { return std::sin(x); }
double Exponential(double x) { return std::exp(x); }
double SquareRoot(double x) { return std::sqrt(x); }

void AbsHandler(EvalContext* c, uint8_t) { Unary(c, Absolute, 0); }
void AtanHandler(EvalContext* c, uint8_t) { Unary(c, Arctangent, ck::kNumber); }
void CosHandler(EvalContext* c, uint8_t) { Unary(c, Cosine, ck::kNumber); }
void SinHandler(EvalContext* c, uint8_t) { Unary(c, Sine, ck::kNumber); }
void TanHandler(EvalContext* c, uint8_t) { Unary(c, Tangent, ck::kNumber); }
void ExpHandler(EvalContext* c, uint8_t) { Unary(c, Exponential, ck::kNumber); }
void SqrtHandler(EvalContext* c, uint8_t) { Unary(c, SquareRoot, ck::kNumber); }
void LnHandler(EvalContext* c, uint8_t) { Unary(c, NaturalLog, ck::kNumber); }
void LogHandler(EvalContext* c, uint8_t) { Unary(c, CommonLog, ck::kNumber); }
void DegreesHandler(EvalContext* c, uint8_t) { Unary(c, Degrees, ck::kNumber); }
void RadiansHandler(EvalContext* c, uint8_t) { Unary(c, Radians, ck::kNumber); }
void SignHandler(EvalContext* c, uint8_t) { Unary(c, SignOf, ck::kNumber); }

void IntHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  // Cuts toward zero: -2.5 becomes -2, not -3.
  x.payload.number = RoundingRule(NumberOf(c, &x), 0, true);
  x.kind = ck::kNumber;
}

void RoundOrTruncate(EvalContext* c, Boolean towardZero) {
  double x = NumberOf(c, &Argument(c, 1, 2));
  double p = NumberOf(c, &Argument(c, 2, 2));
  // The inner clamp brings p into the range of a long before the conversion, the outer one limits
  // the digits: 1e12 becomes 1e9 and then 15.
  int16_t digits = int16_t(Clamp(double(IntegerPartToLong(Clamp(p, -1e9, 1e9))), -15, 15));
  FinishWithNumber(c, 2, RoundingRule(x, digits, towardZero), ck::kNumber);
}
void RoundHandler(EvalContext* c, uint8_t) { RoundOrTruncate(c, false); }
void TruncateHandler(EvalContext* c, uint8_t) { RoundOrTruncate(c, true); }

void ModHandler(EvalContext* c, uint8_t) {
  double x = NumberOf(c, &Argument(c, 1, 2));
  double d = NumberOf(c, &Argument(c, 2, 2));
  // For 7 and 3 the quotient's integer part is 2, leaving 7 - 6 = 1. A divisor of 0 gives
  // infinity.
  FinishWithNumber(c, 2, d == 0 ? HUGE_VAL : x - IntegerPart(x / d) * d, ck::kNumber);
}

void FvHandler(EvalContext* c, uint8_t) {
  double payment = NumberOf(c, &Argument(c, 1, 3));
  extended rate = NumberOf(c, &Argument(c, 2, 3));
  extended periods = NumberOf(c, &Argument(c, 3, 3));
  // Payments of 100 at a rate of 0.1 over 2 periods give 100 * (1.21 - 1) / 0.1 = 210.
  double v = double(payment * (ML_Compound(rate, periods) - 1) / rate);
  FinishWithNumber(c, 3, v, ck::kNumber);
}

void PvHandler(EvalContext* c, uint8_t) {
  double payment = NumberOf(c, &Argument(c, 1, 3));
  extended rate = NumberOf(c, &Argument(c, 2, 3));
  extended periods = NumberOf(c, &Argument(c, 3, 3));
  // The annuity factor for 0.1 over 2 periods is about 1.7355, so payments of 100 are worth about
  // 173.55.
  FinishWithNumber(c, 3, double(ML_Annuity(rate, periods) * payment), ck::kNumber);
}

void PmtHandler(EvalContext* c, uint8_t) {
  double principal = NumberOf(c, &Argument(c, 1, 3));
  extended rate = NumberOf(c, &Argument(c, 2, 3));
  extended term = NumberOf(c, &Argument(c, 3, 3));
  // The inverse of PvHandler: the same factor divides instead of multiplying, so 173.55 leads back
  // to payments of about 100.
  FinishWithNumber(c, 3, double(principal / ML_Annuity(rate, term)), ck::kNumber);
}

void PushConstant(EvalContext* c, double value, uint8_t kind) {
  // Pushes a new entry, as these functions have no arguments on the stack to replace.
  SetCalcNumber(PushCalcValue(c), value, kind, calc_status::kConstant);
}

void PiHandler(EvalContext* c, uint8_t) { PushConstant(c, 3.141592653589793, ck::kNumber); }

void RandomHandler(EvalContext* c, uint8_t) {
  // ML_RandomX advances the seed through the pointer, so each call continues the sequence. Its
  // values run from 1 to 2147483646, which keeps the quotient strictly between 0 and 1.
  PushConstant(c, double(ML_RandomX(CalcRandomSeed())) / 2147483647.0, ck::kNumber);
}

}  // namespace

double RoundingRule(double x, int16_t digits, Boolean towardZero) {
  // These have no decimal digits to round and are returned before the conversion to text.
  if (std::isnan(x) || std::isinf(x)) return x;
  // Makes up for decimals stored slightly too small. 2.675 is held as 2.67499999999999982 and
  // would round to 2.67; nudged, it gives 2.68. Likewise 0.3 cut to one digit stays 0.3 instead of
  // becoming 0.2.
  extended nudged = extended(x) * kRoundingNudge;
  DecForm form{kFixedDecimal, 0, digits};
  Str255 text;
  // The rounding direction is a shared setting, so it is changed for the conversion to text alone
  // and put back before the text is read as a number.
  int16_t saved = GetRound();
  if (towardZero) SetRound(kRoundTowardZero);
  Num2Str(&form, nudged, text);
  SetRound(saved);
  return double(ML_Str2Num(text));
}

extended* CalcRandomSeed() {
  // Set up at the first call only; later calls return the same seed as the generator left it.
  static extended seed = [] {
    uint32_t now = 0;
    GetDateTime(&now);
    uint32_t s = (now ^ TickCount()) % 2147483646u;
    // The remainder lies in 0..2147483645. Zero is replaced by 1 because a multiplicative
    // generator would never leave it.
    return extended(s == 0 ? 1 : s);
  }();
  return &seed;
}

// Opcodes are 29 plus the function's number in the name lists. Nil means that the opcode is not
// one of the functions handled here.
CalcHandler NumberFunctionHandler(uint8_t opcode) {
  switch (opcode) {
    case 29: return AbsHandler;
    case 30: return AtanHandler;
    case 34: return CosHandler;
    case 42: return DegreesHandler;
    case 44: return ExpHandler;
    case 46: return FvHandler;
    case 51: return IntHandler;
    case 58: return LnHandler;
    case 59: return LogHandler;
    case 66: return ModHandler;
    case 72: return PiHandler;
    case 73: return PmtHandler;
    case 76: return PvHandler;
    case 77: return RadiansHandler;
    case 78: return RandomHandler;
    case 82: return RoundHandler;
    case 84: return SignHandler;
    case 85: return SinHandler;
    case 86: return SqrtHandler;
    case 92: return TanHandler;
    case 100: return TruncateHandler;
    default: return nullptr;
  }
}
