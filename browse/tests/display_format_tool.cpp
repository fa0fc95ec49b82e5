// Formats values given one per line on standard input, for the tests that judge the display
// text with outside tools. Fields are separated by tabs; every value is read with the
// system's formats, shown with a display block whose date order and four-digit-year
// setting the line gives.
//   N flags(hex) decimals negative-form currency value
//   D kind order four-digits separator codes(4 digits) texts(5, '|'-separated) date
//   T flags(hex) hour-pad minute-pad separator am pm suffix time
// Each line gives one line of output: the display text (and " !" when the negative colour
// is asked for).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "display_formats.h"
#include "file_record.h"
#include "intl_formats.h"
#include "test_library.h"

namespace {

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, by)) parts.push_back(part);
  if (!line.empty() && line.back() == by) parts.push_back("");
  return parts;
}

void Counted(const std::string& s, uint8_t* out, size_t capacity) {
  size_t n = s.size() < capacity ? s.size() : capacity;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, s.data(), n);
}

std::string Run(const std::vector<std::string>& f, FileRecord* display) {
  Str255 text;
  Counted(f.back(), text, 255);
  if (f[0] == "N" && f.size() == 6) {
    NumberFormat format{};
    format.flags = uint16_t(std::strtoul(f[1].c_str(), nullptr, 16));
    format.digits = int16_t(std::atoi(f[2].c_str()));
    format.negativeStyle = uint8_t(std::atoi(f[3].c_str()));
    Counted(f[4], format.currency, 5);
    format.thousands = ',';
    format.decimal = '.';
    bool colour = FormatNumberText(nullptr, display, text, &format, false);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]) + (colour ? " !" : "");
  }
  if (f[0] == "D" && f.size() == 8) {
    DateFormat format{};
    format.kind = uint8_t(std::atoi(f[1].c_str()));
    display->formatBlock[kFormatDateOrder] = uint8_t(std::atoi(f[2].c_str()));
    display->formatBlock[kFormatFourDigitYears] = uint8_t(std::atoi(f[3].c_str()));
    format.separator = f[4].empty() ? 0 : int16_t(uint8_t(f[4][0]));
    for (int i = 0; i < 4 && i < int(f[5].size()); i++)
      format.components[i] = uint8_t(f[5][size_t(i)] == 'a' ? 10 : f[5][size_t(i)] - '0');
    std::vector<std::string> texts = Split(f[6], '|');
    for (size_t i = 0; i < 5 && i < texts.size(); i++) Counted(texts[i], format.separators[i], 7);
    FormatDateText(nullptr, display, text, &format, false);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  if (f[0] == "T" && f.size() == 9) {
    TimeFormat format{};
    format.flags = uint16_t(std::strtoul(f[1].c_str(), nullptr, 16));
    format.hourLead = uint8_t(std::atoi(f[2].c_str()));
    format.minuteLead = uint8_t(std::atoi(f[3].c_str()));
    format.separator = f[4].empty() ? 0 : int16_t(uint8_t(f[4][0]));
    Counted(f[5], format.morningText, 7);
    Counted(f[6], format.eveningText, 7);
    Counted(f[7], format.twentyFourText, 9);
    FormatTimeText(nullptr, display, text, &format, false);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  return "?line";
}

}  // namespace

int main() {
  if (!UseResourceLibrary()) {
    std::fprintf(stderr, "no resource library\n");
    return 2;
  }
  LoadSystemFormats();
  FileRecord display{};
  std::memcpy(display.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
  display.formatsInUse = display.formatBlock;  // its own block, the system's names
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << Run(Split(line, '\t'), &display) << "\n";
  }
  return 0;
}
