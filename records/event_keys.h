// Key tests on event messages, and the yield of long loops.
#pragma once

#include <cstdint>

#include "tb_types.h"

// message: character code in the low byte, key code in the next byte.
Boolean IsDeleteKey(uint32_t message);
Boolean IsEscapeKey(uint32_t message);
// True when the character word (low word of the event message) is 27.
Boolean IsEscapeChar(uint32_t eventMessage);
void YieldToNetwork();
Boolean AlwaysTrue();
