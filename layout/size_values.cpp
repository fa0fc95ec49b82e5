/*
 * Converts between 16.16 values and the text a user sees or types, and filters the keys that may
 * enter that text. The locale's separator is swapped in as the last step of formatting and swapped
 * out before parsing, so the number work in between deals only in ".".
 */
#include "size_values.h"

#include <cmath>
#include <cstdio>

#include "layout_units.h"
#include "tb_numbers.h"

namespace {

constexpr size_t kEntryChars = 10;
constexpr Fixed kLargestFixed = 0x7FFFFFFF;

}  // namespace

std::string FormatSizeValue(Fixed shown, uint8_t unit, char decimalSeparator) {
  char text[32];
  if (unit == kUnitPixels) {
    std::snprintf(text, sizeof text, "%ld", long(Fix2Long(shown)));
    return text;
  }
  std::snprintf(text, sizeof text, "%.3f", double(shown) / 65536.0);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

int16_t ParseSizeEntry(FileRecord* file, const std::string& text, uint8_t unit, Boolean vertical,
                       char decimalSeparator) {
  if (text.empty()) return 0;
  std::string s = text.substr(0, kEntryChars);
  for (char& c : s)
    if (c == decimalSeparator) c = '.';
  Str255 pascal;
  // The first byte is the Pascal length; the cut to kEntryChars keeps it and the text well inside
  // the Str255.
  pascal[0] = uint8_t(s.size());
  for (size_t i = 0; i < s.size(); ++i) pascal[i + 1] = uint8_t(s[i]);
  const long double value = ML_Str2Num(pascal);
  if (std::isnan(value) || value < 0) return -1;
  // Beyond the largest 16.16 value every unit gives more than 32767 layout units.
  const long double scaled = std::round(value * 65536.0L);
  // Clamping before the cast keeps a huge entry from overflowing Fixed; 1.5 becomes 98304.
  const Fixed fixed = scaled >= static_cast<long double>(kLargestFixed) ? kLargestFixed : Fixed(scaled);
  const Fixed pixels = UnitToPixels(file, fixed, unit, vertical);
  return int16_t(Fix2Long(pixels));
}

Boolean SizeEntryKeyAccepted(const std::string& text, int16_t selStart, int16_t selEnd,
                             unsigned char key, char decimalSeparator) {
  if (key >= '0' && key <= '9') return 1;
  if ((key >= 27 && key <= 31) || key == 8 || key == 127) return 1;
  if (key == static_cast<unsigned char>(decimalSeparator)) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Typing replaces the selection, so a separator inside it does not count: with "1.5" wholly
      // selected, a new separator is accepted.
      const bool selected = int32_t(i) >= selStart && int32_t(i) < selEnd;
      if (text[i] == decimalSeparator && !selected) return 0;
    }
    return 1;
  }
  return 0;
}
