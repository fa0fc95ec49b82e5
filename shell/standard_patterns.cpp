#include "standard_patterns.h"

#include "app_globals.h"

Pattern StandardPatterns[5];
void* PatternResourceInstance = nullptr;

void InitStandardPatterns() {
  // Items of the system list 0 in the order of StandardPattern.
  constexpr int16_t kSystemItems[5] = {20, 1, 4, 23, 3};
  for (int i = 0; i < 5; ++i) ML_GetIndPattern(StandardPatterns[i], 0, kSystemItems[i]);
  PatternResourceInstance = ResourceInstance;
}
