// Ticks and calendar arithmetic. Ticks come from a 64-bit monotonic clock, so they
// wrap only at 2^32 ticks (about 2.3 years) and never jump.
#include "tb_time.h"

#include <chrono>

#include "tb_clock_seam.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1 January 1904 to the given date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 - (-24107);  // 1904-01-01 is day -24107 from 1970
}

}  // namespace

extern "C" {

uint32_t TickCount(void) {
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count();
  // Start at one tick so that a first reading of 0 never means "unset".
  return uint32_t(uint64_t(ms) * 60 / 1000 + 1);
}

void GetDateTime(uint32_t* seconds) {
  if (seconds) *seconds = uint32_t(tb::LocalSecondsSince1970() + 2082844800LL);
}

void SecondsToDate(uint32_t seconds, DateTimeRec* date) {
  if (!date) return;
  int64_t days = int64_t(seconds) / kSecondsPerDay;
  int64_t rest = int64_t(seconds) % kSecondsPerDay;
  // civil from days (1970 based)
  int64_t z = days - 24107 + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  date->year = int16_t(y + (m <= 2));
  date->month = int16_t(m);
  date->day = int16_t(d);
  date->hour = int16_t(rest / 3600);
  date->minute = int16_t(rest / 60 % 60);
  date->second = int16_t(rest % 60);
  date->dayOfWeek = int16_t((days + 5) % 7 + 1);  // 1 January 1904 was a Friday
}

void DateToSeconds(const DateTimeRec* date, uint32_t* seconds) {
  if (!date || !seconds) return;
  int64_t days = DaysFromCivil(date->year, date->month, date->day);
  *seconds = uint32_t(days * kSecondsPerDay + date->hour * 3600 + date->minute * 60 + date->second);
}

void GetTime(DateTimeRec* date) {
  uint32_t s;
  GetDateTime(&s);
  SecondsToDate(s, date);
}

uint32_t GetDblTime(void) { return tb::DoubleClickTicks(); }

}  // extern "C"
