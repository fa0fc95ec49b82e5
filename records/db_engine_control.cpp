// Starting, flushing and stopping the engine, and the yield of long work.
#include "cursor_stack.h"
#include "damaged_file.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "progress.h"
#include "record_clock.h"
#include "record_layer_internal.h"
#include "record_layer_services.h"
#include "serial_key.h"

namespace {

constexpr uint32_t kYieldTicks = 5;
constexpr int32_t kCachePages = 320;

// The engine has no last-error query of its own: the result of each open, create,
// compress, verify and start is kept here, in this one place.
int16_t gLastEngineError = kEngineNotStarted;
uint32_t gYieldTime = 0;
uint32_t gFlushTime = 0;
uint32_t gFlushInterval = 0;
// The progress entries handed to the engine; the toolkit fills them.
ProgressOps gProgressOps;

}  // namespace

namespace records {
void SetLastEngineError(int16_t code) { gLastEngineError = code; }
}  // namespace records

int16_t LastEngineError() { return gLastEngineError; }
void ClearLastEngineError() { gLastEngineError = 0; }

void SetFlushInterval(uint32_t ticks) { gFlushInterval = ticks; }

void DbStartEngine() {
  ResetFileNumberTable();
  InitSerialKeyBounds();
  gFlushInterval = 0;
  gYieldTime = gFlushTime = RecordLayerTicks();
  InitProgressOps(&gProgressOps);
  InitAssistsCallbacks(&gProgressOps);
  gLastEngineError = kEngineNotStarted;
  if (!OSInitSupport(DamagedFileAlert, FrameWindow)) return;
  if (InitCachePart1() && InitHBAM(kCachePages) && InitCachePart2()) gLastEngineError = 0;
}

void DbStopEngine() {
  DisposeHBAM();
  DisposeCache();
  OSStopSupport();
  UnloadNetworkModule();
  NetworkRunning = false;
  EngineBusyCount = 1;  // no guest is served any more
}

void DbFlushBuffers() {
  PushCursor(kFlushCursor);
  LocalFlushBuffers();
  PopCursor();
}

void DbIdleFlush() {
  if (gFlushInterval == 0) {
    LocalIdleFlush();
    return;
  }
  uint32_t now = RecordLayerTicks();
  if (now - gFlushTime > gFlushInterval) {
    DbFlushBuffers();
    gFlushTime = now;
  }
}

void DbYield() {
  uint32_t now = RecordLayerTicks();
  if (now - gYieldTime <= kYieldTicks) return;
  AnimateCursor();
  if (NetworkRunning && NetworkEntryTable.NS_NetworkIdle != nullptr)
    NetworkEntryTable.NS_NetworkIdle();
  gYieldTime = now;
}
