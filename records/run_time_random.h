// The run-time random generator: the minimal standard generator (multiplier 16807 modulo
// 2^31 - 1). InitKindKeys seeds it from the clock at start-up.
#pragma once

#include <cstdint>

void RtSeedRandom(uint32_t seed);
// A number from 0 to bound - 1; 0 for a bound of 0 or less.
int32_t RtRandom(int32_t bound);
