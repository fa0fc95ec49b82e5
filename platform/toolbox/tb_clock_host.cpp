/*
 * Supplies local time by adding the zone's present offset to the UTC clock, and a fixed
 * double-click interval.
 */
#include <ctime>

#include "tb_clock_seam.h"

namespace tb {

int64_t LocalSecondsSince1970() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return int64_t(now) + local.tm_gmtoff;
}

uint32_t DoubleClickTicks() { return 30; }  // half a second

}  // namespace tb
