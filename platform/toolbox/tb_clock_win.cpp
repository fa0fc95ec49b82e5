/*
 * Supplies local time and the double-click interval from Windows, converted to seconds since 1970
 * and to sixtieths of a second.
 */
#include <windows.h>

#include "tb_clock_seam.h"

namespace tb {

int64_t LocalSecondsSince1970() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  ULARGE_INTEGER u;
  u.LowPart = ft.dwLowDateTime;
  u.HighPart = ft.dwHighDateTime;
  // A file time counts 100-nanosecond units from 1601: the division gives seconds, the subtraction
  // moves the start to 1970.
  return int64_t(u.QuadPart / 10000000ULL) - 11644473600LL;
}

// Multiplying first keeps the precision: 500 ms gives 30000 / 1000 = 30 ticks.
uint32_t DoubleClickTicks() { return GetDoubleClickTime() * 60 / 1000; }

}  // namespace tb
