/*
 * Converts between length-prefixed texts and std::string, bounding lengths both ways, and pads
 * small numbers for the display formatters.
 */
#include "display_text.h"

#include "display_formats.h"
#include "text_values.h"

namespace display {

std::string Counted(const uint8_t* text, int capacity) {
  // A length byte of 200 with capacity 15 reads 15 characters.
  int length = text[0] > capacity ? capacity : text[0];
  return std::string(reinterpret_cast<const char*>(text + 1), size_t(length));
}

void Store(const std::string& s, StringPtr text) {
  size_t length = s.size() > 255 ? 255 : s.size();
  for (size_t i = 0; i < length; i++) text[i + 1] = uint8_t(s[i]);
  text[0] = uint8_t(length);
}

const uint8_t* FormatsOf(const FileRecord* file) { return FormatsForFile(file); }

std::string Padded(int32_t value, uint8_t pad) {
  std::string s = std::to_string(value);
  // 7 becomes "07" or " 7"; 12 and negative numbers stay unpadded.
  if (value >= 0 && value < 10) {
    if (pad == kPadZero) s.insert(0, 1, '0');
    else if (pad == kPadBlank) s.insert(0, 1, ' ');
  }
  return s;
}

}  // namespace display
