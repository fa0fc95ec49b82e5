/*
 * Copies bytes into a movable global block, locked only while written; callers get the handle, not
 * a pointer.
 */
#include <windows.h>

#include <cstring>

#include "test_global_memory.h"

void* NewTestGlobalBlock(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  void* p = GlobalLock(block);
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

void FreeTestGlobalBlock(void* block) { GlobalFree(static_cast<HGLOBAL>(block)); }
