// The one entry for a field value's display text, and the format dialogs' sample values.
#include <cstdlib>
#include <cstring>
#include <string>

#include "display_formats.h"
#include "display_text.h"
#include "intl_formats.h"
#include "tb_resources.h"

namespace {
constexpr int16_t kTextSamples = 500, kNumberSamples = 501, kDateSamples = 502;
constexpr int16_t kTimeSamples = 503;
}  // namespace

// Rewrites the counted text in place. Only a number can give true; dates, times and all other
// types return false, and the other types leave the text unchanged.
Boolean FormatValueText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                        const uint8_t* style, int16_t fieldType, Boolean useFormat,
                        Boolean findMode) {
  NumberFormat number{};
  DateFormat date{};
  TimeFormat time{};
  if (style != nullptr) {
    // The formats are copied out of the style's bytes, so the changes below never reach the
    // caller's style.
    std::memcpy(&number, style + kStyleNumberFormat, sizeof number);
    std::memcpy(&date, style + kStyleDateFormat, sizeof date);
    std::memcpy(&time, style + kStyleTimeFormat, sizeof time);
  }
  // Done after the copy so that it overrides the style. The number and time flags are added to,
  // keeping their other bits, while the date kind is replaced.
  if (!useFormat || style == nullptr) {
    number.flags |= kNumberAsEntered;
    date.kind = kDateAsEntered;
    time.flags |= kTimeAsEntered;
  }
  switch (fieldType) {
    case kNumberValue: return FormatNumberText(valueFile, displayFile, text, &number, findMode);
    case kDateValue: FormatDateText(valueFile, displayFile, text, &date, findMode); break;
    case kTimeValue: FormatTimeText(valueFile, displayFile, text, &time, findMode); break;
    default: break;
  }
  return false;
}

void SampleValueForFormat(int16_t valueType, ConstStr255Param name, StringPtr text,
                          FileRecord* file, Boolean textItems) {
  int32_t sum = 0;
  for (int i = 1; i <= name[0]; i++) sum += name[i];
  // The same name gives the same sample each time. For Cost the bytes add up to 409, the remainder
  // is 1 and item 2 is taken; an empty name gives item 1.
  const int16_t item = int16_t(std::abs(sum) % 4 + 1);
  text[0] = 0;
  const uint8_t* formats = display::FormatsOf(file);
  switch (valueType) {
    case kNumberValue: {
      GetIndString(text, kNumberSamples, item);
      // The samples are written with a point, which is swapped for the file's own decimal
      // separator.
      for (int i = 1; i <= text[0]; i++)
        if (text[i] == '.') text[i] = formats[kFormatDecimalSeparator];
      break;
    }
    case kDateValue:
    case kTimeValue: {
      Str255 stored;
      GetIndString(stored, valueType == kDateValue ? kDateSamples : kTimeSamples, item);
      std::string digits = display::Counted(stored, 255);
      // Date and time samples are stored as decimal seconds. Parsing in 64 bits keeps values above
      // 2147483647, which still fit the unsigned 32-bit count.
      uint32_t seconds = uint32_t(std::strtoll(digits.c_str(), nullptr, 10));
      SecondsToDateTimeText(valueType, seconds, formats, text);
      break;
    }
    // With textItems the second group of four is used, so item 2 becomes item 6.
    default: GetIndString(text, kTextSamples, int16_t(textItems ? item + 4 : item)); break;
  }
}
