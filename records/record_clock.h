// The clock of the record layer's time budgets (yields, flushes, idle clean-up), in ticks.
// Tests install their own clock so that budgets can be checked without waiting.
#pragma once

#include <cstdint>

typedef uint32_t (*RecordClockProc)();

uint32_t RecordLayerTicks();
// nil restores the toolbox clock.
void SetRecordLayerClock(RecordClockProc proc);

// The local date and time in seconds since 1 January 1904, as the record layer reads it for
// today's date; tests install their own to pass midnight.
typedef uint32_t (*RecordDateClockProc)();
uint32_t RecordLayerDateTime();
// nil restores the toolbox clock.
void SetRecordLayerDateClock(RecordDateClockProc proc);
