// Arbitrary formats and texts (formats come from files, their counted texts may lie about
// their length): the three formatters end, keep within the Str255 and never change what
// follows it. The first 120 bytes are the number, date and time formats, two more the display
// block's date order and four-digit-year setting; the rest is the value's text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display_formats.h"
#include "file_record.h"
#include "intl_formats.h"
#include "test_library.h"

namespace {
constexpr size_t kFormatsSize = sizeof(NumberFormat) + sizeof(DateFormat) + sizeof(TimeFormat);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (UseResourceLibrary(), LoadSystemFormats(), true);
  (void)ready;
  uint8_t raw[kFormatsSize + 2] = {};
  if (size > 0) std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  NumberFormat number;
  DateFormat date;
  TimeFormat time;
  std::memcpy(&number, raw, sizeof number);
  std::memcpy(&date, raw + sizeof number, sizeof date);
  std::memcpy(&time, raw + sizeof number + sizeof date, sizeof time);
  static FileRecord display{};
  std::memcpy(display.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
  display.formatBlock[kFormatDateOrder] = raw[kFormatsSize];
  display.formatBlock[kFormatFourDigitYears] = raw[kFormatsSize + 1];
  display.formatsInUse = display.formatBlock;

  const uint8_t* text = size > sizeof raw ? data + sizeof raw : data;
  size_t length = size > sizeof raw ? size - sizeof raw : 0;
  if (length > 255) length = 255;
  // An exact 256-byte block with a guard after it: a write past the string is caught twice.
  std::unique_ptr<uint8_t[]> block(new uint8_t[256 + 16]);
  for (int kind = 0; kind < 3; kind++) {
    std::memset(block.get() + 256, 0x5A, 16);
    block[0] = uint8_t(length);
    if (length > 0) std::memcpy(block.get() + 1, text, length);
    if (kind == 0) FormatNumberText(nullptr, &display, block.get(), &number, false);
    if (kind == 1) FormatDateText(nullptr, &display, block.get(), &date, false);
    if (kind == 2) FormatTimeText(nullptr, &display, block.get(), &time, false);
    for (int i = 256; i < 256 + 16; i++)
      if (block[size_t(i)] != 0x5A) std::abort();
  }
  return 0;
}
