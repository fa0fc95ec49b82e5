// Dates: read with the value's file's formats, shown by the format's kind with the names of
// the display file's international record.
#include <string>

#include "display_formats.h"
#include "display_text.h"
#include "eng_intl.h"
#include "file_record.h"
#include "intl_formats.h"
#include "text_values.h"

namespace {

// Component codes.
constexpr uint8_t kDayNumber = 1, kWeekdayShort = 2, kWeekday = 3, kMonthNumber = 4;
constexpr uint8_t kMonthShort = 5, kMonthName = 6, kYearTwo = 7, kYearFour = 8;
constexpr uint8_t kQuarterShort = 9, kQuarterLong = 10;

// Month, weekday and quarter count from 1. Component subtracts 1 to index the name tables, so they
// must be in range before it is called.
struct DateParts {
  int32_t day, month, year, weekday, quarter;  // weekday 1 Sunday .. 7 Saturday
};

// The record whose names are shown: the file's own copy while it uses its stored formats.
IntlFormatRecord RecordInUse(FileRecord* file) {
  // Starting from the system's record means a nil file, or one using the system's format block,
  // still gets names.
  IntlFormatRecord record = *SystemFormatRecord();
  if (file != nullptr && file->formatsLoaded && FormatsForFile(file) != SystemFormatBlock())
    ReadFileFormats(file, &record);
  return record;
}

std::string Name(const uint8_t* entry, int capacity, bool abbreviated, int abbreviation) {
  std::string name = display::Counted(entry, capacity);
  // With an abbreviation length of 3, "Wednesday" becomes "Wed"; a negative length leaves the name
  // whole.
  if (abbreviated && abbreviation >= 0 && name.size() > size_t(abbreviation))
    name.resize(size_t(abbreviation));
  return name;
}

std::string Component(uint8_t code, const DateParts& d, const DateFormat& format,
                      const IntlFormatRecord& r) {
  int abbreviation = r.abbreviationLength;
  switch (code) {
    case kDayNumber: return display::Padded(d.day, format.dayLead);
    case kWeekdayShort:
    case kWeekday:
      return Name(r.dayNames[d.weekday - 1], 15, code == kWeekdayShort, abbreviation);
    case kMonthNumber: return display::Padded(d.month, format.monthLead);
    case kMonthShort:
    case kMonthName:
      return Name(r.monthNames[d.month - 1], 15, code == kMonthShort, abbreviation);
    case kYearTwo: {
      std::string year = std::to_string(d.year);
      // Only a four-digit year is shortened: 1998 gives "98", while 850 stays "850".
      return year.size() == 4 ? year.substr(2) : year;
    }
    case kYearFour: return std::to_string(d.year);
    case kQuarterShort:
    case kQuarterLong: {
      // Entries 0 to 3 are the short names and 4 to 7 the long ones, 32 bytes apart: the long
      // third quarter is entry 6, at byte 192.
      int entry = (d.quarter - 1) + (code == kQuarterLong ? 4 : 0);
      return display::Counted(r.quarterNames + entry * 32, entry == 7 ? 30 : 31);
    }
    default: return "";
  }
}

// The numeric order of the format block: 0 month day year, 1 day month year, 2 year month day,
// 3 month year day, 4 day year month, 5 year day month.
void NumericCodes(uint8_t order, bool fourDigits, uint8_t codes[3]) {
  const uint8_t year = fourDigits ? kYearFour : kYearTwo;
  static const char kOrders[6][4] = {"mdy", "dmy", "ymd", "myd", "dym", "ydm"};
  // An order above 5 falls back to month, day, year.
  const char* o = kOrders[order < 6 ? order : 0];
  for (int i = 0; i < 3; i++)
    codes[i] = o[i] == 'm' ? kMonthNumber : o[i] == 'd' ? kDayNumber : year;
}

}  // namespace

// Apart from the as-entered translation, text is written only by the final Store, so the early
// returns for an unknown kind or an unreadable date leave it as it was.
void FormatDateText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                    const DateFormat* format, Boolean findMode) {
  if (format->kind == kDateAsEntered) {
    XlatTextBetweenFiles(valueFile, displayFile, text, kDateValue, findMode);
    return;
  }
  if (format->kind > kDateLongWeekday) return;
  int32_t days = 0;
  if (!DateTextToDays(text, &days, display::FormatsOf(valueFile))) return;
  IntlDateRec date{};
  Intl_DaysToDRec(days, &date);
  // The month indexes the name table later, so a failed conversion or a month outside 1 to 12
  // stops here.
  if (date.result != 0 || date.month < 1 || date.month > 12) return;
  // A day count divisible by 7 is a Sunday, weekday 1. August gives (8 - 1) / 3 + 1, quarter 3.
  DateParts d{date.day, date.month, date.year, days % 7 + 1, (date.month - 1) / 3 + 1};
  const IntlFormatRecord record = RecordInUse(displayFile);
  std::string s;

  if (format->kind == kDateNumeric) {
    // Order and year length come from the display file, although the text was read with the value
    // file's formats.
    const uint8_t* block = display::FormatsOf(displayFile);
    uint8_t codes[3];
    NumericCodes(block[kFormatDateOrder], block[kFormatFourDigitYears] != 0, codes);
    for (int i = 0; i < 3; i++) {
      s += Component(codes[i], d, *format, record);
      // Only the separator's low byte is used; zero joins the parts directly.
      if (i < 2 && (format->separator & 0xFF) != 0) s += char(format->separator & 0xFF);
    }
  } else if (format->kind == kDateCustom) {
    s = display::Counted(format->separators[0], 7);
    // Separator 0 leads and separator i + 1 follows component i, even when that component's code
    // yields no text.
    for (int i = 0; i < 4; i++)
      s += Component(format->components[i], d, *format, record) +
           display::Counted(format->separators[i + 1], 7);
  } else {
    s = display::Counted(record.longDateSeparators[0], 7);
    for (int i = 1; i <= 4; i++) {
      uint8_t code = record.longDateElements[i];
      // Skipping the element also drops the separator after it, so an unwanted weekday leaves no
      // stray punctuation.
      if (code == kWeekday && format->kind != kDateLongWeekday) continue;
      if (code == kWeekday) code = kWeekdayShort;
      // Only kDateLong keeps the full month name; the other two long kinds abbreviate it.
      if (code == kMonthName && format->kind != kDateLong) code = kMonthShort;
      if (code == 0) continue;
      s += Component(code, d, *format, record) + display::Counted(record.longDateSeparators[i], 7);
    }
  }
  display::Store(s, text);
}
