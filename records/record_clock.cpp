/*
 * Gives the record layer its ticks and its local date and time, from an installed replacement
 * function when there is one and from the toolbox otherwise.
 */
#include "record_clock.h"

#include "tb_time.h"

namespace {
RecordClockProc gClock = nullptr;
}

uint32_t RecordLayerTicks() { return gClock != nullptr ? gClock() : TickCount(); }

void SetRecordLayerClock(RecordClockProc proc) { gClock = proc; }

namespace {
RecordDateClockProc gDateClock = nullptr;
}

uint32_t RecordLayerDateTime() {
  if (gDateClock != nullptr) return gDateClock();
  uint32_t now = 0;
  GetDateTime(&now);
  return now;
}

void SetRecordLayerDateClock(RecordDateClockProc proc) { gDateClock = proc; }
