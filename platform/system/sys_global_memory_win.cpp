// Global memory blocks are Windows HGLOBALs.
#include <windows.h>

#include "sys_global_memory.h"

// A movable block's handle is not the address of its bytes; they are reached through
// LockGlobalBlock.
void* NewGlobalBlock(uint32_t size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size); }

void DisposeGlobalBlock(void* block) {
  if (block != nullptr) GlobalFree(static_cast<HGLOBAL>(block));
}

// Windows counts the locks on a movable block, so each successful lock needs its own
// UnlockGlobalBlock.
void* LockGlobalBlock(void* block) {
  if (block == nullptr) return nullptr;
  return GlobalLock(static_cast<HGLOBAL>(block));
}

void UnlockGlobalBlock(void* block) {
  if (block != nullptr) GlobalUnlock(static_cast<HGLOBAL>(block));
}

uint32_t GlobalBlockSize(void* block) {
  if (block == nullptr) return 0;
  return uint32_t(GlobalSize(static_cast<HGLOBAL>(block)));
}
