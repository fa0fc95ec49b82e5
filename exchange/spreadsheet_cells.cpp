// Dates, times and numbers of spreadsheet cells as the texts an import writes.
#include "spreadsheet_cells.h"

#include <cmath>
#include <cstring>

#include "file_record.h"
#include "import_state.h"
#include "intl_formats.h"
#include "tb_numbers.h"

// Turns day serials, day fractions and numbers into texts in the import's formats, and plain
// number text back into a value. A reader first converts a serial or fraction to a date or time
// record and then asks for its text. Separators and clock are looked up at each call, so they
// follow CurrentImport.target as it stands then.
const uint8_t* ImportFormats() { return FileFormatBlockOf(CurrentImport.target); }

Boolean SerialToDate(int32_t serial, IntlDateRec* date) {
  *date = {};
  if (serial < 1 || serial > 400000) return false;
  IntlDateRec first{1, 1, 1900, 1, 0};
  int32_t days = Intl_DRecToDays(&first) - 1 + serial;
  // Serials 59 and 60 both give 28 February: 60 would land on 1 March without this step, and 61
  // would land on 2 March.
  if (serial >= 60) --days;  // the leap day 1900 never had
  Intl_DaysToDRec(days, date);
  return date->result == 0;
}

void DateRecordText(const IntlDateRec& date, StringPtr text) {
  IntlDateRec d = date;
  d.form = 1;
  Intl_DRecToDateStr(&d, ImportFormats(), text);
}

void DayFractionToTime(double fraction, IntlTimeRec* time) {
  *time = {};
  time->clock = ImportFormats()[kFormatTwelveHourClock] ? 1 : 2;
  // Written as a negation so that a NaN also ends as midnight; the clock is already set by then.
  if (!(fraction > 0)) return;
  // Keeps the hours at about 24000, within an int16_t.
  if (fraction > 1000) fraction = 1000;
  // The half second makes up for rounded fractions: 0.333333 gives 8:00:00, where flooring alone
  // would give 7:59:59.
  double x = (fraction + 0.5 / 86400.0) * 24.0;
  double hours = std::floor(x);
  x = (x - hours) * 60.0;
  double minutes = std::floor(x);
  x = (x - minutes) * 60.0;
  double seconds = std::floor(x);
  time->hours = int16_t(hours);
  time->minutes = int16_t(minutes > 59 ? 59 : minutes);
  time->seconds = int16_t(seconds > 59 ? 59 : seconds);
}

void TimeRecordText(const IntlTimeRec& time, StringPtr text) {
  Intl_TRecToTimeStr(&time, ImportFormats(), text);
}

void FixedNumberText(double x, int16_t decimals, StringPtr text) {
  DecForm form{kFixedDecimal, 0, decimals};
  Num2Str(&form, extended(x), text);
  const uint8_t decimal = ImportFormats()[kFormatDecimalSeparator];
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == '.') text[i] = decimal;
}

Boolean PlainTextToNumber(ConstStr255Param text, double* value) {
  extended x = ML_Str2Num(text);
  // The first test catches NaN; the second is made after narrowing, so a value too large for a
  // double is refused too.
  if (x != x || std::isinf(double(x))) return false;
  *value = double(x);
  return true;
}

void KeepValueParts(int32_t first, int32_t second, int32_t third) {
  CurrentImportRecord.reserved[0] = int16_t(first);
  CurrentImportRecord.reserved[1] = int16_t(second);
  CurrentImportRecord.reserved[2] = int16_t(third);
}

void SetText(StringPtr text, const char* s) {
  size_t n = std::strlen(s);
  if (n > 255) n = 255;
  text[0] = uint8_t(n);
  std::memcpy(text + 1, s, n);
}

void AppendText(StringPtr text, uint8_t c) {
  if (text[0] < 255) text[++text[0]] = c;
}
