// The clock of the record layer's time budgets (yields, flushes, idle clean-up), in ticks.
// Tests install their own clock so that budgets can be checked without waiting.
#pragma once

#include <cstdint>

typedef uint32_t (*RecordClockProc)();

uint32_t RecordLayerTicks();
// nil restores the toolbox clock.
void SetRecordLayerClock(RecordClockProc proc);
