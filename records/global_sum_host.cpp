// Native side of SumGlobalBytes: there is no global memory, the block is a plain address.
#include "pstring.h"

uint32_t SumGlobalBytes(void* globalMemory, int32_t count) {
  if (globalMemory == nullptr) return 0;
  return SumBytes(globalMemory, count);
}
