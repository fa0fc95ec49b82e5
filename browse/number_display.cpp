// Numbers: the stored text normalised to digits, then rounded, grouped and marked on the
// digit string itself, so that what is shown is exactly the stored decimal, never a double.
#include <string>

#include "display_formats.h"
#include "display_text.h"
#include "eng_intl.h"
#include "intl_formats.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kNumberSymbols = 401;  // 2 "%", 3 "-", 4 "()", 5 "<>", 6 " CR"
constexpr uint8_t kLeadingZeroFlag = 0x80;

std::string Symbol(int16_t item) {
  Str255 text;
  GetIndString(text, kNumberSymbols, item);
  return display::Counted(text, 255);
}

bool AllZeros(const std::string& digits) {
  return digits.find_first_not_of("0.") == std::string::npos;
}

// Adds one at the last digit of digits, 9s becoming 0s; true when it carries out of the first.
bool AddOne(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      digits[i]++;
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The percentage: the digits times 100, moving the point.
std::string TimesHundred(const std::string& digits) {
  std::string s = digits;
  size_t point = s.find('.');
  if (point == std::string::npos) {
    s += "00";
  } else if (s.size() - point - 1 == 1) {
    s.erase(point, 1);
    s += '0';
  } else {
    s.erase(point, 1);
    s.insert(point + 2, 1, '.');
  }
  size_t zeros = 0;
  while (zeros + 1 < s.size() && s[zeros] == '0' && s[zeros + 1] >= '0' && s[zeros + 1] <= '9')
    zeros++;
  return s.substr(zeros);
}

// Fixed decimals, rounded half up on the digits: n > 0 keeps n fraction digits, n < 0 rounds
// the integer part to 10^-n.
void RoundDigits(std::string& whole, std::string& fraction, int n) {
  if (n >= 0) {
    size_t keep = size_t(n);
    if (fraction.size() <= keep) {
      fraction.append(keep - fraction.size(), '0');
      return;
    }
    bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    // A carry out of the fraction (or of an empty one) moves into the integer digits.
    if (up && AddOne(fraction) && AddOne(whole)) whole.insert(0, 1, '1');
    return;
  }
  fraction.clear();
  size_t places = size_t(-n);
  if (whole.size() < places) {
    whole = "0";
    return;
  }
  size_t decider = whole.size() - places;
  bool up = whole[decider] >= '5';
  std::string head = whole.substr(0, decider);
  if (up && AddOne(head)) head.insert(0, 1, '1');
  if (head.empty() || AllZeros(head)) {
    whole = "0";
    return;
  }
  whole = head + std::string(places, '0');
}

std::string Grouped(const std::string& whole, char separator) {
  std::string out;
  for (size_t i = 0; i < whole.size(); i++) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

void ApplyNotation(std::string& s, const NumberFormat& format) {
  if (!(format.flags & kNumberNotation)) return;
  if (format.flags & kNumberPercent) {
    s += Symbol(2);
    return;
  }
  std::string currency = display::Counted(format.currency, 5);
  if (format.flags & kNumberCurrencyFirst) s = currency + s;
  else s += currency;
}

void ApplyNegativeForm(std::string& s, const NumberFormat& format) {
  switch (format.negativeStyle) {
    case 1: s += Symbol(3).substr(0, 1); break;
    case 2: {
      std::string pair = Symbol(4);
      if (pair.size() >= 2) s = pair.substr(0, 1) + s + pair.substr(1, 1);
      break;
    }
    case 3: {
      std::string pair = Symbol(5);
      if (pair.size() >= 2) s = pair.substr(0, 1) + s + pair.substr(1, 1);
      break;
    }
    case 4: s += Symbol(6); break;
    default: s = Symbol(3).substr(0, 1) + s; break;  // 0 and 5
  }
}

}  // namespace

Boolean FormatNumberText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                         const NumberFormat* format, Boolean findMode) {
  if (format->flags & kNumberAsEntered) {
    XlatTextBetweenFiles(valueFile, displayFile, text, kNumberValue, findMode);
    return false;
  }
  if (text[0] == 1 && text[1] == '?') return false;
  Str255 numeric;
  numeric[0] = 0;
  Intl_NumStrToNRec(text, numeric, display::FormatsOf(valueFile));
  if (numeric[0] == 0) return false;

  int tabs = 0;
  for (int i = 1; i <= text[0] && text[i] <= ' '; i++)
    if (text[i] == '\t') tabs++;

  std::string digits = display::Counted(numeric, 255);
  bool zero = AllZeros(digits.substr(digits[0] == '-' ? 1 : 0));
  if (format->flags & kNumberBoolean) {
    display::Store(display::Counted(zero ? format->falseText : format->trueText, 7), text);
    return false;
  }
  if ((format->flags & kNumberBlankWhenZero) && zero) {
    text[0] = 0;
    return false;
  }
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if ((format->flags & kNumberNotation) && (format->flags & kNumberPercent))
    digits = TimesHundred(digits);

  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  if (format->flags & kNumberFixedDecimals) RoundDigits(whole, fraction, format->digits);
  if (format->flags & kNumberThousands) whole = Grouped(whole, char(format->thousands & 0xFF));
  if (whole.empty() && (CurrencyFlags() & kLeadingZeroFlag)) whole = "0";
  std::string s = whole;
  if (!fraction.empty()) s += char(format->decimal & 0xFF) + fraction;

  // A value shown as zero (-0.001 to two decimals) is no negative value.
  bool showNegative = negative && !AllZeros(whole + fraction);
  if (format->flags & kNumberNegativeFirst) {
    if (showNegative) ApplyNegativeForm(s, *format);
    ApplyNotation(s, *format);
  } else {
    ApplyNotation(s, *format);
    if (showNegative) ApplyNegativeForm(s, *format);
  }
  display::Store(std::string(size_t(tabs), '\t') + s, text);
  return showNegative && (format->flags & kNumberNegativeColour);
}
