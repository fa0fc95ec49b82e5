// Numerics in the manner of the classic numerics package, computed in the 80-bit
// extended type (long double in both builds).
#pragma once

#include "tb_api.h"
#include "tb_types.h"

typedef long double extended;

constexpr int8_t kFloatDecimal = 0;  // DecForm.style
constexpr int8_t kFixedDecimal = 1;

struct DecForm {
  int8_t style;  // kFloatDecimal: digits significant digits; kFixedDecimal: digits after the point
  int8_t unused;
  int16_t digits;
};

// Value = sgn ? -sig * 10^exp : sig * 10^exp, sig an integer in decimal digits.
// sig is "0" for zero; a NaN has "N" followed by its code in hex; an infinity "I".
struct Decimal {
  int8_t sgn;  // 1 negative
  int8_t unused;
  int16_t exp;
  Str255 sig;
};

// Rounding directions (SetRound / GetRound).
constexpr int16_t kRoundToNearest = 0;
constexpr int16_t kRoundUpward = 1;
constexpr int16_t kRoundDownward = 2;
constexpr int16_t kRoundTowardZero = 3;

TB_BEGIN_C
// Digits come out correctly rounded in the current rounding direction.
void Num2Dec(const DecForm* form, extended x, Decimal* d);
// Floating style: "-d.ddde+x" (digits significant digits); fixed style: "-ddd.dd"
// (a negative digits count rounds to tens, hundreds ...). "INF", "-INF", "NAN(n)".
// A number whose text would pass 255 characters gives "?", never a shortened text.
void Num2Str(const DecForm* form, extended x, Str255 text);
// Leading and trailing blanks allowed; "INF", "NAN", "NAN(n)"; a text that is not a
// number gives a NaN. The signed value is correctly rounded in the current direction
// (upward gives the next value toward +infinity for a negative text too).
extended ML_Str2Num(ConstStr255Param text);
extended ML_Dec2Num(const Decimal* d);  // rounded as ML_Str2Num
double ML_Num2Double(extended x);
int32_t Num2Longint(extended x);  // current rounding direction; out of range: 0x80000000
extended ML_RInt(extended x);     // to an integral value in the current direction
void SetRound(int16_t direction);
int16_t GetRound(void);
extended ML_XpwrY(extended x, extended y);
extended ML_Compound(extended rate, extended periods);  // (1 + rate)^periods
extended ML_Annuity(extended rate, extended periods);   // (1 - (1 + rate)^-periods) / rate
extended ML_Ln(extended x);
extended ML_Log2(extended x);
// The minimal standard generator: seed := 16807 * seed mod (2^31 - 1); returns the new seed.
extended ML_RandomX(extended* seed);
extended ML_NaN(int16_t code);
extended ML_Infinity(void);
Fixed Long2Fix(int32_t x);
// A length in a unit (1 pixels, 2 inches, 3 centimetres) as pixels at resolution per inch.
Fixed ConvertToPixels(Fixed value, int16_t unitCode, Fixed resolution);
int32_t Fix2Long(Fixed x);
TB_END_C
