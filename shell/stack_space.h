// The stack left to the program's thread, for callers that refuse deep work below a
// threshold (network polls, field values).
#pragma once

#include <cstdint>

// Bytes left down to the thread's real stack limit, 0 to 0xFFFF (more reads as 0xFFFF).
uint16_t StackSpace();
