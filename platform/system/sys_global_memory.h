// Movable global memory blocks: the handles that Windows hands between programs (the
// clipboard, drag and drop, OLE). Under Windows a block is an HGLOBAL; natively it is a
// block of our own with the same rules, so code that reads such blocks is tested as is.
#pragma once

#include <cstdint>

// A new zero-filled block of size bytes; nil when the memory is not there.
void* NewGlobalBlock(uint32_t size);
// Frees a block; nil is ignored. The block must not be locked.
void DisposeGlobalBlock(void* block);
// The block's bytes, which stay put until the matching unlock; nil for a nil block, a
// block of size 0 or a handle that is not a block.
void* LockGlobalBlock(void* block);
void UnlockGlobalBlock(void* block);
// The block's size in bytes; 0 for nil or a handle that is not a block.
uint32_t GlobalBlockSize(void* block);
