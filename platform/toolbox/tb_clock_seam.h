// Local wall-clock time and the double-click interval, which the system supplies.
#pragma once

#include <cstdint>

namespace tb {
int64_t LocalSecondsSince1970();  // local time, as if it were UTC
uint32_t DoubleClickTicks();
}  // namespace tb
