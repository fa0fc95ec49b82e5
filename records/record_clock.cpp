#include "record_clock.h"

#include "tb_time.h"

namespace {
RecordClockProc gClock = nullptr;
}

uint32_t RecordLayerTicks() { return gClock != nullptr ? gClock() : TickCount(); }

void SetRecordLayerClock(RecordClockProc proc) { gClock = proc; }
