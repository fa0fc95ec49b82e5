/*
 * Draws numbers by stepping one shared, unlocked seed.
 */
#include "run_time_random.h"

namespace {
uint32_t gRandomSeed = 1;
}

void RtSeedRandom(uint32_t seed) {
  seed %= 2147483647u;
  gRandomSeed = seed == 0 ? 1 : seed;  // 0 would stay 0 for ever
}

int32_t RtRandom(int32_t bound) {
  // Needs the 64-bit product; steps even when bound gives 0.
  gRandomSeed = uint32_t(uint64_t(gRandomSeed) * 16807u % 2147483647u);
  if (bound <= 0) return 0;
  return int32_t(gRandomSeed % uint32_t(bound));
}
