// The date and time functions over the storage engine's day numbers (day 1 is 1 January of
// year 1; day number mod 7 = 0 on a Sunday) and second counts.
#include <cmath>
#include <cstring>

#include "eng_intl.h"
#include "evaluator_internal.h"
#include "intl_formats.h"
#include "number_utils.h"
#include "record_clock.h"
#include "tb_time.h"

using namespace calc_status;
namespace ck = calc_kind;

namespace {

int32_t WholeOf(EvalContext* c, CalcValue* entry) { return IntegerPartToLong(NumberOf(c, entry)); }

IntlDateRec DateOf(int32_t days) {
  IntlDateRec record{};
  Intl_DaysToDRec(days, &record);
  return record;
}

int32_t JanuaryFirst(int32_t year) {
  IntlDateRec record{1, 1, int16_t(year), 1, 0};
  return Intl_DRecToDays(&record);
}

// The arguments are month, day and year. Month and year are held in 64 bits so that adding the
// carry cannot overflow.
void DateHandler(EvalContext* c, uint8_t) {
  int64_t m = WholeOf(c, &Argument(c, 1, 3));
  int32_t d = WholeOf(c, &Argument(c, 2, 3));
  int64_t y = WholeOf(c, &Argument(c, 3, 3));
  // The months beyond 12 (or below 1) carry into the year, as the Part's loops do, without
  // looping over a huge month number.
  int64_t carry = (m >= 1) ? (m - 1) / 12 : -((12 - m) / 12);
  // Month 14 carries 1 and becomes month 2 of the next year; month 0 carries -1 and becomes month
  // 12 of the year before; month -12 carries -2 and also becomes month 12.
  m -= carry * 12;
  y += carry;
  IntlDateRec record{int16_t(m), int16_t(d), int16_t(y), 1, 0};
  // A year that does not fit the record's 16 bits gives day 0 instead of being narrowed to some
  // other year.
  int32_t days = (y < -32768 || y > 32767) ? 0 : Intl_DRecToDays(&record);
  FinishWithNumber(c, 3, days, ck::kDate);
}

// Writes only payload and kind, so the argument's status carries over to the result. The entry
// must hold no handle by the time the payload is written.
void DayPart(EvalContext* c, int part) {
  CalcValue& x = CalcTop(&c->stack);
  IntlDateRec r = DateOf(WholeOf(c, &x));
  x.payload.number = part == 0 ? r.day : part == 1 ? r.month : r.year;
  x.kind = ck::kNumber;
}
void DayHandler(EvalContext* c, uint8_t) { DayPart(c, 0); }
void MonthHandler(EvalContext* c, uint8_t) { DayPart(c, 1); }
void YearHandler(EvalContext* c, uint8_t) { DayPart(c, 2); }

void TimePart(EvalContext* c, int part) {
  CalcValue& x = CalcTop(&c->stack);
  IntlTimeRec r{};
  Intl_SecondsToTRec(WholeOf(c, &x), &r);
  x.payload.number = part == 0 ? r.hours : part == 1 ? r.minutes : r.seconds;
  x.kind = ck::kNumber;
}
void HourHandler(EvalContext* c, uint8_t) { TimePart(c, 0); }
void MinuteHandler(EvalContext* c, uint8_t) { TimePart(c, 1); }
void SecondsHandler(EvalContext* c, uint8_t) { TimePart(c, 2); }

Boolean HasData(const CalcValue& x) { return x.status == kValue || x.status == kConstant; }

void DayOfWeekHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  int32_t t = WholeOf(c, &x);
  if (!HasData(x)) return;
  // Sunday gives 1 and Saturday 7; day 1, a Monday, gives 2.
  SetCalcNumber(&x, (t % 7) + 1, ck::kNumber, kValue);
}

// DayofYear, WeekofYear and WeekofYearFiscal: integer division truncating toward zero.
void CalendarHandler(EvalContext* c, uint8_t opcode) {
  int16_t n = opcode == 103 ? 2 : 1;
  CalcValue& x = Argument(c, 1, n);
  int32_t t = WholeOf(c, &x);
  int32_t startingDay = n == 2 ? WholeOf(c, &Argument(c, 2, 2)) : 1;
  if (!HasData(x)) {
    SetCalcNumber(&x, 0, 0, kEmpty);
    PopArguments(c, n);
    // Kind 0 makes IsValidHandler answer 0 for the missing result.
    CalcTop(&c->stack).kind = 0;
    return;
  }
  IntlDateRec r = DateOf(t);
  int32_t y = r.year;
  double answer = 0;
  if (opcode == 41) {
    answer = t - JanuaryFirst(y) + 1;
  } else if (opcode == 102) {
    int32_t j = JanuaryFirst(y);
    // Counts the Sundays passed since 1 January, so the first, often partial, week is week 1. If 1
    // January is day 366, days 366 to 370 are in week 1, and day 371, a Sunday, starts week 2.
    answer = (t / 7) - ((j - (j % 7)) / 7) + 1;
  } else {
    // Clamps the starting day to 1 to 7 and shifts it to 0 to 6, matching day number mod 7 with
    // Sunday as 0.
    int32_t s = startingDay < 1 ? 0 : startingDay > 7 ? 6 : startingDay - 1;
    // The last three days of December can already belong to week 1 of the next year, so that year
    // is tried first.
    if (r.month == 12 && r.day > 28) ++y;
    // Finds the start of week 1: the last starting weekday on or before 1 January, or the one
    // after it if more than three days lie between. With Monday weeks, a Tuesday 1 January gives
    // the day before, and a Friday gives the Monday three days later.
    auto firstWeek = [s](int32_t j) {
      int32_t f = j + (s - (j % 7));
      if (s > j % 7) f -= 7;
      if (j - f > 3) f += 7;
      return f;
    };
    int32_t f = firstWeek(JanuaryFirst(y));
    // The date lies before week 1 of the year tried, so it is counted from the preceding year's
    // week 1.
    if (f > t) f = firstWeek(JanuaryFirst(--y));
    answer = (t - f) / 7 + 1;
  }
  FinishWithNumber(c, n, answer, ck::kNumber);
}

void NameHandler(EvalContext* c, uint8_t opcode) {
  CalcValue& x = CalcTop(&c->stack);
  int32_t t = WholeOf(c, &x);
  Boolean day = opcode == 39;
  Boolean wanted = day ? HasData(x) : (x.status != kEmpty && x.status != kInvalid);
  if (!wanted) return;
  IntlFormatRecord record;
  ReadFileFormats(x.owner ? x.owner : c->file, &record);
  const uint8_t* name = nullptr;
  if (day) {
    // A negative day number would give a negative index, so it gets no name and ends as empty
    // text.
    if (t >= 0) name = record.dayNames[t % 7];
  } else {
    IntlDateRec r = DateOf(t);
    if (r.month >= 1 && r.month <= 12) name = record.monthNames[r.month - 1];
  }
  uint8_t length = name ? (name[0] > 15 ? 15 : name[0]) : 0;
  SetCalcText(&c->stack, &x, name ? name + 1 : name, length, length ? kValue : kEmpty);
}

void TimeHandler(EvalContext* c, uint8_t) {
  double h = NumberOf(c, &Argument(c, 1, 3));
  double m = NumberOf(c, &Argument(c, 2, 3));
  double s = NumberOf(c, &Argument(c, 3, 3));
  double t = -117961200.0;  // -32767 hours
  // The limit is checked again on the total, since minutes and seconds can pass it: 32767 hours
  // and 60 minutes make 32768 hours and give the fallback value.
  if (h <= 32767.0f) {
    double whole = IntegerPart(s + m * 60.0f + h * 3600.0f);
    if (!(whole / 3600.0f > 32767.0f)) t = whole;
  }
  FinishWithNumber(c, 3, t, ck::kTime);
}

void TodayHandler(EvalContext* c, uint8_t) {
  // The record layer's date: the one its once-a-day update of Today fields goes by.
  uint32_t now = RecordLayerDateTime();
  int32_t days = 0;
  SecondsToValue(3, now, &days);
  // Marked constant because the date comes from no field.
  SetCalcNumber(PushCalcValue(c), days, ck::kDate, kConstant);
}

}  // namespace

// CalendarHandler and NameHandler serve several opcodes and tell them apart themselves, treating
// any they do not test for as their last case. An opcode added here for either needs a look at
// those branches.
CalcHandler DateFunctionHandler(uint8_t opcode) {
  switch (opcode) {
    case 36: return DateHandler;
    case 38: return DayHandler;
    case 39: return NameHandler;
    case 40: return DayOfWeekHandler;
    case 41: return CalendarHandler;
    case 49: return HourHandler;
    case 65: return MinuteHandler;
    case 67: return MonthHandler;
    case 68: return NameHandler;
    case 83: return SecondsHandler;
    case 96: return TimeHandler;
    case 98: return TodayHandler;
    case 102: return CalendarHandler;
    case 103: return CalendarHandler;
    case 105: return YearHandler;
    default: return nullptr;
  }
}
