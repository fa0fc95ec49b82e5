// A file record whose stored format block has the given date order and separators, as the
// format and value-list tests need it (no store).
#pragma once

#include <cstring>
#include <string>

#include "file_record.h"
#include "intl_formats.h"

// A file whose stored block has the given date order and separators.
struct FormattedFile {
  FileRecord file{};
  FormattedFile(uint8_t order, char dateSeparator, char decimal, char thousands, bool twelveHour) {
    uint8_t* b = file.formatBlock;
    b[0] = kFileFormatBlockSize - 1;
    b[kFormatListSeparator] = ';';
    b[kFormatThousandsSeparator] = uint8_t(thousands);
    b[kFormatDecimalSeparator] = uint8_t(decimal);
    b[kFormatDateOrder] = order;
    b[kFormatDateSeparator] = uint8_t(dateSeparator);
    b[kFormatTimeSeparator] = ':';
    if (twelveHour) {
      std::memcpy(b + kFormatMorningSuffix, "\x03 AM", 4);
      std::memcpy(b + kFormatAfternoonSuffix, "\x03 PM", 4);
      b[kFormatTwelveHourClock] = 1;
    }
    b[kFormatFourDigitYears] = 1;
    file.formatsLoaded = 1;
    file.formatsInUse = file.formatBlock;
  }
};

