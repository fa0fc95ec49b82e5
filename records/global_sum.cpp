// SumGlobalBytes: SumBytes over a locked global memory block.
#include "pstring.h"
#include "sys_global_memory.h"

uint32_t SumGlobalBytes(void* globalMemory, int32_t count) {
  void* bytes = LockGlobalBlock(globalMemory);
  if (bytes == nullptr) return 0;
  uint32_t size = GlobalBlockSize(globalMemory);
  if (count > 0 && uint32_t(count) > size) count = int32_t(size);  // never past the block
  uint32_t sum = SumBytes(bytes, count);
  UnlockGlobalBlock(globalMemory);
  return sum;
}
