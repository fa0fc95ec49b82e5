// The engine's international conversions: date, time and number texts to records, day
// numbers and seconds, and back, by a 50-byte format block (length byte 49 first).
//
// Format block bytes used here: 2 list separator, 3 thousands separator, 4 decimal
// separator, 5 date order (0 month day year, 1 day month year, 2 year month day), 6 date
// separator, 7 time separator, 8 morning suffix, 14 afternoon suffix, 20 24-hour suffix
// (Str5, Str5, Str9), 30 month with leading zero, 31 day with leading zero, 33 hour with
// leading zero, 34 12-hour clock.
//
// Dates are day numbers: day 1 is 1 January of year 1 (Gregorian calendar throughout); years
// run from 1 to 3000. Times are seconds since midnight (or a duration).
#pragma once

#include <cstdint>

#include "tb_types.h"

// Exported by name through ztengine.def.
#define INTL_API extern "C"

// Date record: month, day, year; form 1 writes four-digit years; result byte last.
struct IntlDateRec {
  int16_t month;
  int16_t day;
  int16_t year;
  uint8_t form;
  uint8_t result;
};
// Time record: hours, minutes, seconds; clock 1 12-hour, 2 24-hour; result byte last.
struct IntlTimeRec {
  int16_t hours;
  int16_t minutes;
  int16_t seconds;
  uint8_t clock;
  uint8_t result;
};
static_assert(sizeof(IntlDateRec) == 8 && sizeof(IntlTimeRec) == 8, "records are 8 bytes");

constexpr int16_t kIntlFirstYear = 1;
constexpr int16_t kIntlLastYear = 3000;

// Date results (also returned): 0 a date in the block's own form; 1 a valid date in another
// form (no leading zeros, other separator, two-digit year, a month name); 2 an impossible
// date (month, day or year out of range); 3 a valid date followed by other characters;
// 4 no date. With centuryFlag a year of one or two digits is taken in the 1900s.
INTL_API uint8_t Intl_DateStrToDRec(ConstStr255Param text, IntlDateRec* record,
                                    const uint8_t* formats, int16_t centuryFlag);
// Time results: 0 the block's own form; 1 another valid form (no seconds, other suffix);
// 2 hours of 24 and more (a duration); 3 minutes or seconds of 60 and more; 4 no time.
INTL_API uint8_t Intl_TimeStrToTRec(ConstStr255Param text, IntlTimeRec* record,
                                    const uint8_t* formats);
// The number a text holds as a plain numeric string (optional "-", digits, optional "."
// and digits). Results: 0 the text is just a number; 1 a number with thousands separators,
// spaces or a sign after it; 2 a number among other characters; 3 no digits (empty string).
INTL_API uint8_t Intl_NumStrToNRec(ConstStr255Param text, StringPtr numeric,
                                   const uint8_t* formats);
// The text of a plain numeric string with the block's decimal separator.
INTL_API void Intl_NRecToNumStr(ConstStr255Param numeric, const uint8_t* formats, StringPtr text);

// Day number of a date (months beyond 1..12 carry into the year, days beyond the month
// carry into the next); 0 when the year leaves the range.
INTL_API int32_t Intl_DRecToDays(const IntlDateRec* record);
// The date of a day number (result 0; 2 for a day number outside the years' range).
INTL_API void Intl_DaysToDRec(int32_t days, IntlDateRec* record);
INTL_API int32_t Intl_TRecToSeconds(const IntlTimeRec* record);
// Hours, minutes and seconds of a second count (hours may pass 23; negative counts give 0).
INTL_API void Intl_SecondsToTRec(int32_t seconds, IntlTimeRec* record);
// Texts in the block's form; an impossible record gives an empty text.
INTL_API void Intl_DRecToDateStr(const IntlDateRec* record, const uint8_t* formats, StringPtr text);
INTL_API void Intl_TRecToTimeStr(const IntlTimeRec* record, const uint8_t* formats, StringPtr text);
// kind 3: a day number to a date text (four-digit years); 4: seconds to a time text in the
// block's clock; other kinds: the decimal digits.
INTL_API void Intl_IntToStr(int16_t kind, int32_t value, const uint8_t* formats, StringPtr text);
// kind 3: a date text to its day number (accepted below result 2); 4: a time text to
// seconds (below 3); 2: a whole number. False (value 0) when the text does not read.
INTL_API Boolean Intl_StrToInt(int16_t kind, ConstStr255Param text, const uint8_t* formats,
                               int32_t* value);

// The Windows locale, through the one seam of the engine that differs between builds.
// Item codes are the Windows LOCALE_ numbers. The host build answers from a fixed English
// (United States) table. Returns the count written including the terminating zero, 0 when
// the locale does not supply the item.
INTL_API int32_t Intl_GetLocaleText(uint32_t item, int16_t systemDefault, char* buffer,
                                    int32_t size);
// The current hour as the user's locale writes it in 24-hour form without minutes
// (GetTimeFormatA flags 9); the count including the zero, 0 on failure.
INTL_API int32_t Intl_GetHourText(char* buffer, int32_t size);
