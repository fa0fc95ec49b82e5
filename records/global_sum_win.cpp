// Windows side of SumGlobalBytes: the block is a Windows global memory handle.
#include <windows.h>

#include "pstring.h"

uint32_t SumGlobalBytes(void* globalMemory, int32_t count) {
  if (globalMemory == nullptr) return 0;
  void* bytes = GlobalLock(static_cast<HGLOBAL>(globalMemory));
  if (bytes == nullptr) return 0;
  SIZE_T size = GlobalSize(static_cast<HGLOBAL>(globalMemory));
  if (count > 0 && SIZE_T(count) > size) count = int32_t(size);
  uint32_t sum = SumBytes(bytes, count);
  GlobalUnlock(static_cast<HGLOBAL>(globalMemory));
  return sum;
}
