// Dates and times between texts, records, day numbers and seconds.
#include <cstring>

#include "eng_intl.h"

namespace {

// Converts dates and times between texts, records and plain counts (day numbers, seconds). The
// record is the meeting point: a text is parsed into one and then counted, or a count is split
// into one and then written, and Intl_StrToInt and Intl_IntToStr chain the two steps. Nothing is
// kept between calls; the format block passed in supplies separators, order and suffixes at the
// offsets below. Texts carry their length in byte 0 and characters from index 1, so readers run up
// to text[0] inclusive and writers zero it before appending. The readers accept more forms than
// the writers produce and grade the difference in the result byte.
constexpr int kOrder = 5, kDateSeparator = 6, kTimeSeparator = 7, kMorning = 8, kAfternoon = 14,
              kTwentyFour = 20, kMonthZero = 30, kDayZero = 31, kHourZero = 33, kTwelveHour = 34;

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table directly; callers carry or check the month first.
int DaysInMonth(int32_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// Days before 1 January of year y (y >= 1).
int32_t DaysBeforeYear(int32_t y) {
  // Only the p full years before y count, so year 1 gives 0. For 2001, p is 2000: 730000 + 500 -
  // 20 + 5 = 730485, which makes 1 January 2001 day 730486.
  int32_t p = y - 1;
  return p * 365 + p / 4 - p / 100 + p / 400;
}
// The days before the year after the last one, so this is the number of 31 December 3000: 1095727.
int32_t LastDay() { return DaysBeforeYear(kIntlLastYear + 1); }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t'; }
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

void Append(StringPtr text, const char* s, int n) {
  // The length is a single byte, so characters past 255 are dropped rather than wrapping it to 0.
  for (int i = 0; i < n && text[0] < 255; ++i) text[++text[0]] = uint8_t(s[i]);
}
void AppendChar(StringPtr text, unsigned char c) {
  if (text[0] < 255) text[++text[0]] = c;
}
// Width is a minimum: shorter numbers get leading zeros, longer ones are written whole. Negative
// values are written as 0, so a caller that wants a sign appends it itself.
void AppendNumber(StringPtr text, int32_t value, int width) {
  char digits[12];
  int n = 0;
  if (value < 0) value = 0;
  // Digits come out lowest first and are appended in reverse; the do loop makes 0 yield one digit.
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) AppendChar(text, '0');
  while (n > 0) AppendChar(text, uint8_t(digits[--n]));
}
void AppendPString(StringPtr text, const uint8_t* p, int capacity) {
  // Capacity is the field's size without its length byte. Clamping to it keeps a too large length
  // byte from running into the next field of the block, as the morning suffix at 8 to 13 is
  // followed directly by the afternoon one at 14.
  int n = p[0] > capacity ? capacity : p[0];
  Append(text, reinterpret_cast<const char*>(p + 1), n);
}

// A run of digits: its value (capped), its digit count; 0 digits when none at i.
struct Number {
  int32_t value = 0;
  // Counts leading zeros and also digits past the cap, so callers use it to tell "07" from "7" and
  // to notice numbers too long for value.
  int digits = 0;
};
Number ReadNumber(ConstStr255Param text, int* i) {
  Number n;
  while (*i <= text[0] && IsDigit(text[*i])) {
    // Growth stops once value has nine significant digits, so it never exceeds 999999999 and
    // cannot overflow; further digits are only counted and skipped.
    if (n.value < 100000000) n.value = n.value * 10 + (text[*i] - '0');
    ++n.digits;
    ++*i;
  }
  return n;
}

// Case-blind comparison of a length-prefixed suffix (trimmed of spaces) with text at i.
bool MatchesWord(ConstStr255Param text, int i, const uint8_t* word, int capacity, int* length) {
  int n = word[0] > capacity ? capacity : word[0];
  int start = 1;
  while (start <= n && word[start] == ' ') ++start;
  int count = n - start + 1;
  // An empty or blank suffix matches nothing; otherwise every text without a suffix would seem to
  // have it. *length is written only on a match.
  if (count <= 0 || i + count - 1 > text[0]) return false;
  for (int k = 0; k < count; ++k)
    if (Upper(text[i + k]) != Upper(word[start + k])) return false;
  *length = count;
  return true;
}

}  // namespace

extern "C" {

int32_t Intl_DRecToDays(const IntlDateRec* record) {
  int32_t y = record->year, m = record->month;
  while (m > 12) m -= 12, ++y;
  while (m < 1) m += 12, --y;
  // Checked after the month carry, so month 14 of 2023 counts as February 2024, while month 13 of
  // year 3000 gives 0.
  if (y < kIntlFirstYear || y > kIntlLastYear) return 0;
  int32_t days = DaysBeforeYear(y);
  for (int k = 1; k < m; ++k) days += DaysInMonth(y, k);
  // The day is added unchecked, which is how days beyond the month carry: 31 April comes out as 1
  // May.
  return days + record->day;
}

// Fills the date and the result but not form; a caller that goes on to write the text must set it.
void Intl_DaysToDRec(int32_t days, IntlDateRec* record) {
  record->result = 0;
  if (days < 1 || days > LastDay()) {
    record->month = record->day = record->year = 0;
    record->result = 2;
    return;
  }
  // No year is longer than 366 days, so this guess can be low but not high, and the loop below
  // only climbs. Day 730486 starts at 1996 and climbs to 2001, where one day is left: 1 January.
  int32_t y = (days - 1) / 366 + 1;  // never past the year of the day
  while (DaysBeforeYear(y + 1) < days) ++y;
  int32_t left = days - DaysBeforeYear(y);
  int m = 1;
  while (left > DaysInMonth(y, m)) left -= DaysInMonth(y, m++);
  record->year = int16_t(y);
  record->month = int16_t(m);
  record->day = int16_t(left);
}

int32_t Intl_TRecToSeconds(const IntlTimeRec* record) {
  return int32_t(record->hours) * 3600 + int32_t(record->minutes) * 60 + record->seconds;
}

void Intl_SecondsToTRec(int32_t seconds, IntlTimeRec* record) {
  if (seconds < 0) seconds = 0;
  int32_t hours = seconds / 3600;
  // The field is 16 bits wide, so longer durations stop at 32767 hours. The clock field is left
  // for the caller to set.
  record->hours = int16_t(hours > 32767 ? 32767 : hours);
  record->minutes = int16_t(seconds / 60 % 60);
  record->seconds = int16_t(seconds % 60);
  record->result = 0;
}

void Intl_DRecToDateStr(const IntlDateRec* record, const uint8_t* formats, StringPtr text) {
  text[0] = 0;
  int16_t y = record->year, m = record->month, d = record->day;
  // The month is tested before DaysInMonth uses it. The zeroed record of an out-of-range day
  // number ends here, with an empty text.
  if (y < kIntlFirstYear || y > kIntlLastYear || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
    return;
  // Two-digit years keep their zero: 1905 is written as 05. In the four-digit form, year 33
  // becomes 0033.
  int yearWidth = record->form == 1 ? 4 : 2;
  int32_t year = record->form == 1 ? y : y % 100;
  unsigned char separator = formats[kDateSeparator];
  auto month = [&] { AppendNumber(text, m, formats[kMonthZero] ? 2 : 1); };
  auto day = [&] { AppendNumber(text, d, formats[kDayZero] ? 2 : 1); };
  auto yearPart = [&] { AppendNumber(text, year, yearWidth); };
  switch (formats[kOrder]) {
    case 1:
      day(), AppendChar(text, separator), month(), AppendChar(text, separator), yearPart();
      break;
    case 2:
      yearPart(), AppendChar(text, separator), month(), AppendChar(text, separator), day();
      break;
    default:
      month(), AppendChar(text, separator), day(), AppendChar(text, separator), yearPart();
  }
}

uint8_t Intl_DateStrToDRec(ConstStr255Param text, IntlDateRec* record, const uint8_t* formats,
                           int16_t centuryFlag) {
  record->month = record->day = record->year = 0;
  record->form = 1;
  int i = 1;
  while (i <= text[0] && IsSpace(text[i])) ++i;
  Number parts[3];
  unsigned char separators[2] = {0, 0};
  int count = 0;
  while (count < 3) {
    parts[count] = ReadNumber(text, &i);
    if (parts[count].digits == 0) break;
    ++count;
    if (count == 3) break;
    if (i > text[0]) break;
    unsigned char c = text[i];
    // The block's own separator, whatever it is, then the common ones.
    bool own = c == formats[kDateSeparator] && !IsDigit(c);
    if (!own && c != '/' && c != '-' && c != '.') break;
    separators[count - 1] = c;
    ++i;
  }
  // Three numbers are required; "3/4" or "3/4/" stops at two and is no date.
  if (count != 3) {
    record->result = 4;
    return 4;
  }
  int order = formats[kOrder];
  // Maps position to meaning: order 1 is day, month, year; order 2 is year, month, day; other
  // values mean month first.
  const Number& m = parts[order == 1 ? 1 : order == 2 ? 1 : 0];
  const Number& d = parts[order == 1 ? 0 : order == 2 ? 2 : 1];
  const Number& y = parts[order == 2 ? 0 : 2];
  int32_t year = y.value;
  // Decided by the digits typed, not the value: 07 becomes 1907, but 0007 stays year 7.
  if (centuryFlag && y.digits <= 2) year += 1900;
  // Values are capped to fit the 16-bit fields. An impossible date still leaves its numbers in the
  // record; the tests below use the uncapped values.
  record->month = int16_t(m.value > 9999 ? 9999 : m.value);
  record->day = int16_t(d.value > 9999 ? 9999 : d.value);
  record->year = int16_t(year > 32000 ? 32000 : year);
  record->form = y.digits >= 3 ? 1 : 0;
  uint8_t result = 0;
  // The order matters: month and year are checked before DaysInMonth is called with them.
  if (m.value < 1 || m.value > 12 || y.digits > 4 || year < kIntlFirstYear ||
      year > kIntlLastYear || d.value < 1 || d.value > DaysInMonth(year, int(m.value)))
    result = 2;
  if (result == 0) {
    // The block's own form: its separator, its leading zeros, a four-digit year.
    unsigned char own = formats[kDateSeparator];
    // Leading zeros must match the block both ways: with the month zero off, "03" is another form,
    // and with it on, "3" is.
    bool ownForm = separators[0] == own && separators[1] == own && y.digits == 4 &&
                   m.digits == (formats[kMonthZero] || m.value > 9 ? 2 : 1) &&
                   d.digits == (formats[kDayZero] || d.value > 9 ? 2 : 1);
    if (!ownForm) result = 1;
    while (i <= text[0] && IsSpace(text[i])) ++i;
    if (i <= text[0]) result = 3;
  }
  record->result = result;
  return result;
}

void Intl_TRecToTimeStr(const IntlTimeRec* record, const uint8_t* formats, StringPtr text) {
  text[0] = 0;
  if (record->hours < 0 || record->minutes < 0 || record->minutes > 59 || record->seconds < 0 ||
      record->seconds > 59)
    return;
  // Hours of 24 and more are a duration, which has no morning or afternoon and is written without
  // a suffix even when clock is 1.
  bool twelve = record->clock == 1 && record->hours < 24;
  int32_t hours = record->hours;
  if (twelve) {
    hours %= 12;
    if (hours == 0) hours = 12;
  }
  AppendNumber(text, hours, formats[kHourZero] ? 2 : 1);
  AppendChar(text, formats[kTimeSeparator]);
  AppendNumber(text, record->minutes, 2);
  // Zero seconds are left out; the time reader therefore treats written zero seconds as another
  // form.
  if (record->seconds != 0) {
    AppendChar(text, formats[kTimeSeparator]);
    AppendNumber(text, record->seconds, 2);
  }
  if (twelve)
    AppendPString(text, formats + (record->hours < 12 ? kMorning : kAfternoon), 5);
  else if (record->hours < 24)
    AppendPString(text, formats + kTwentyFour, 9);
}

uint8_t Intl_TimeStrToTRec(ConstStr255Param text, IntlTimeRec* record, const uint8_t* formats) {
  record->hours = record->minutes = record->seconds = 0;
  record->clock = formats[kTwelveHour] ? 1 : 2;
  int i = 1;
  while (i <= text[0] && IsSpace(text[i])) ++i;
  Number parts[3];
  int count = 0;
  bool ownSeparator = true;
  while (count < 3) {
    parts[count] = ReadNumber(text, &i);
    if (parts[count].digits == 0) break;
    ++count;
    if (count == 3 || i > text[0]) break;
    unsigned char c = text[i];
    if (c != formats[kTimeSeparator] && c != ':' && c != '.') break;
    // A separator is consumed only when a digit follows. In "12:" the colon stays unread and,
    // unless a suffix matches it, the text is rejected as leftover characters.
    if (i + 1 > text[0] || !IsDigit(text[i + 1])) break;
    if (c != formats[kTimeSeparator]) ownSeparator = false;
    ++i;
  }
  if (count == 0) {
    record->result = 4;
    return 4;
  }
  int32_t hours = parts[0].value;
  while (i <= text[0] && IsSpace(text[i])) ++i;
  // A morning or afternoon suffix (the block's, or AM / PM), or the 24-hour suffix.
  int length = 0;
  int suffix = 0;  // 1 morning, 2 afternoon
  static const uint8_t kAm[] = {2, 'A', 'M'}, kPm[] = {2, 'P', 'M'};
  // The block's own suffix and the English one are both tried, case-blind, with or without a space
  // before them.
  if (MatchesWord(text, i, formats + kMorning, 5, &length) || MatchesWord(text, i, kAm, 2, &length))
    suffix = 1;
  else if (MatchesWord(text, i, formats + kAfternoon, 5, &length) ||
           MatchesWord(text, i, kPm, 2, &length))
    suffix = 2;
  else if (!MatchesWord(text, i, formats + kTwentyFour, 9, &length))
    length = 0;
  i += length;
  while (i <= text[0] && IsSpace(text[i])) ++i;
  if (i <= text[0]) {
    record->result = 4;
    return 4;
  }
  if (suffix != 0) {
    // With a suffix the hour must be on the 12-hour dial, so "13 PM" gives 3 and leaves the time
    // fields zero.
    if (hours < 1 || hours > 12) {
      record->result = 3;
      return 3;
    }
    // The remainder turns 12 into 0 first: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
    hours = hours % 12 + (suffix == 2 ? 12 : 0);
  }
  record->hours = int16_t(hours > 32767 ? 32767 : hours);
  record->minutes = int16_t(count > 1 ? parts[1].value : 0);
  record->seconds = int16_t(count > 2 ? parts[2].value : 0);
  uint8_t result = 0;
  // With only hours given, parts[1] still holds its initial zeros, so reading it here and below is
  // defined.
  if (count < 2 || !ownSeparator || (suffix != 0) != (formats[kTwelveHour] != 0) ||
      (count == 3 && record->seconds == 0) || parts[1].digits != 2)
    result = 1;
  // Later tests override earlier ones, so the gravest result wins: "30:75" is first a duration
  // (2), then 3.
  if (hours >= 24) result = 2;
  if (parts[1].value > 59 || (count > 2 && parts[2].value > 59) || parts[0].digits > 5) result = 3;
  record->result = result;
  return result;
}

void Intl_IntToStr(int16_t kind, int32_t value, const uint8_t* formats, StringPtr text) {
  text[0] = 0;
  if (kind == 3) {
    IntlDateRec date;
    Intl_DaysToDRec(value, &date);
    // Must follow the split, which leaves form unset.
    date.form = 1;
    Intl_DRecToDateStr(&date, formats, text);
  } else if (kind == 4) {
    IntlTimeRec time;
    Intl_SecondsToTRec(value, &time);
    time.clock = formats[kTwelveHour] ? 1 : 2;
    Intl_TRecToTimeStr(&time, formats, text);
  } else {
    if (value < 0) {
      AppendChar(text, '-');
      AppendNumber(text, value == INT32_MIN ? INT32_MAX : -value, 1);
    } else {
      AppendNumber(text, value, 1);
    }
  }
}

Boolean Intl_StrToInt(int16_t kind, ConstStr255Param text, const uint8_t* formats, int32_t* value) {
  *value = 0;
  if (kind == 3) {
    IntlDateRec date;
    // Only results 0 and 1 pass, so a date followed by other characters is refused. Short years
    // are taken in the 1900s.
    if (Intl_DateStrToDRec(text, &date, formats, 1) >= 2) return false;
    *value = Intl_DRecToDays(&date);
    return true;
  }
  if (kind == 4) {
    IntlTimeRec time;
    // Durations pass here: "30:00" gives 108000 seconds.
    if (Intl_TimeStrToTRec(text, &time, formats) >= 3) return false;
    *value = Intl_TRecToSeconds(&time);
    return true;
  }
  int i = 1;
  while (i <= text[0] && IsSpace(text[i])) ++i;
  bool negative = i <= text[0] && text[i] == '-';
  if (negative) ++i;
  Number n = ReadNumber(text, &i);
  // Nine digits are the most ReadNumber keeps exactly; leading zeros count towards them.
  if (n.digits == 0 || n.digits > 9) return false;
  *value = negative ? -n.value : n.value;
  return true;
}

}  // extern "C"
