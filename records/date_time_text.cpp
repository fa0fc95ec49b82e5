// Typed dates, times and numbers checked against a file's formats; moments as values and texts.
#include "eng_intl.h"
#include "intl_formats.h"
#include "tb_time.h"

namespace {
// CheckDateTimeText returns these for kinds 3, 4 and 2 in that order; 0 means the text was
// accepted.
constexpr int16_t kNotADate = 500, kNotATime = 501, kNotANumber = 502;
}

// Kinds other than 2, 3 and 4 are accepted unread. A date with result 1 is written back into text
// in the file's format, so the caller's buffer needs room for a longer text than was typed.
int16_t CheckDateTimeText(int16_t kind, StringPtr text, const uint8_t* formats) {
  if (kind == 2) {
    Str255 numeric;
    return Intl_NumStrToNRec(text, numeric, formats) >= 3 ? kNotANumber : 0;
  }
  if (kind == 3) {
    IntlDateRec date;
    uint8_t result = Intl_DateStrToDRec(text, &date, formats, 1);
    if (result >= 3) return kNotADate;
    if (result == 2) return kNotADate;
    if (result == 1) {
      date.form = formats[kFormatFourDigitYears] ? 1 : 0;
      // With two-digit years set in the file, 1987 keeps form 0, while 2005 and 87 are written
      // with form 1.
      if (date.year < 100 || date.year >= 2000) date.form = 1;  // keep the century it names
      Intl_DRecToDateStr(&date, formats, text);
    }
    return 0;
  }
  if (kind == 4) {
    IntlTimeRec time;
    return Intl_TimeStrToTRec(text, &time, formats) >= 4 ? kNotATime : 0;
  }
  return 0;
}

// The moment is cut to the half the kind asks for, days for 3 and seconds for 4; other kinds leave
// 0.
void SecondsToValue(int16_t kind, uint32_t seconds, int32_t* value) {
  DateTimeRec moment;
  SecondsToDate(seconds, &moment);
  *value = 0;
  if (kind == 3) {
    IntlDateRec date{moment.month, moment.day, moment.year, 1, 0};
    *value = Intl_DRecToDays(&date);
  } else if (kind == 4) {
    IntlTimeRec time{moment.hour, moment.minute, moment.second, 2, 0};
    *value = Intl_TRecToSeconds(&time);
  }
}

void SecondsToDateTimeText(int16_t kind, uint32_t seconds, const uint8_t* formats, StringPtr text) {
  DateTimeRec moment;
  SecondsToDate(seconds, &moment);
  // This empty string is the result for kinds other than 3 and 4.
  text[0] = 0;
  if (kind == 3) {
    IntlDateRec date{moment.month, moment.day, moment.year,
                     uint8_t(formats[kFormatFourDigitYears] ? 1 : 0), 0};
    Intl_DRecToDateStr(&date, formats, text);
  } else if (kind == 4) {
    IntlTimeRec time{moment.hour, moment.minute, moment.second,
                     uint8_t(formats[kFormatTwelveHourClock] ? 1 : 2), 0};
    Intl_TRecToTimeStr(&time, formats, text);
  }
}

void CurrentDateTimeText(int16_t kind, const uint8_t* formats, StringPtr text) {
  uint32_t now;
  GetDateTime(&now);
  SecondsToDateTimeText(kind, now, formats, text);
}
