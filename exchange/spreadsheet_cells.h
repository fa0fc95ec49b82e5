// What the SYLK and WKS readers share: the formats values are written in (the target
// file's), spreadsheet day serials and day fractions as date and time texts, fixed-point
// number texts, and the date or time parts a reader leaves beside the value.
#pragma once

#include <cstdint>

#include "eng_intl.h"
#include "tb_types.h"

// Rows and columns beyond this are not read: a damaged number never makes a run of empty
// records.
constexpr int32_t kSpreadsheetCellLimit = 1048576;

// The format block of the import's target file (the system's without one).
const uint8_t* ImportFormats();

// A day serial as spreadsheets count it (1 is 1 January 1900, 60 the 29 February 1900
// that never was, read as 28 February; 61 is 1 March 1900). False outside the engine's years.
Boolean SerialToDate(int32_t serial, IntlDateRec* date);
// The date in the import's formats, with a four-digit year.
void DateRecordText(const IntlDateRec& date, StringPtr text);
// A fraction of a day with half a second added (0.999999 is 24:00:00): hours may reach 24
// and beyond for a value of a day or more; a negative value is midnight.
void DayFractionToTime(double fraction, IntlTimeRec* time);
// The time in the import's formats (its clock; an hour of 24 and more as a duration).
void TimeRecordText(const IntlTimeRec& time, StringPtr text);

// x with the given decimals, in the import's decimal separator.
void FixedNumberText(double x, int16_t decimals, StringPtr text);
// The number a text of digits, signs, '.' and exponent holds; false when it holds none.
Boolean PlainTextToNumber(ConstStr255Param text, double* value);

// Month, day and year (or hours, minutes and seconds) left in the value's reserved words.
void KeepValueParts(int32_t first, int32_t second, int32_t third);

// Text helpers over Str255.
void SetText(StringPtr text, const char* s);
void AppendText(StringPtr text, uint8_t c);
