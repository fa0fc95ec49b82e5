/*
 * Asks gSource for the time while one is set, otherwise TickCount.
 */
#include "ticks.h"

#include "tb_time.h"

namespace {
uint32_t (*gSource)() = nullptr;
}

uint32_t ToolkitTicks() { return gSource ? gSource() : TickCount(); }
void SetToolkitTickSource(uint32_t (*source)()) { gSource = source; }
