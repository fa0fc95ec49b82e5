// Native global memory blocks: a header that names the block and keeps its size and lock
// count, followed by the bytes. The handle is the header, never the bytes, as under
// Windows, so code that forgets to lock fails here too.
#include <cstdlib>
#include <new>

#include "sys_global_memory.h"

namespace {

constexpr uint32_t kBlockMark = 0x474D454Du;  // "GMEM"
constexpr uint32_t kLargestBlock = 256u * 1024 * 1024;

struct Block {
  uint32_t mark;
  uint32_t size;
  int32_t locks;
  alignas(8) unsigned char bytes[1];
};

Block* AsBlock(void* handle) {
  Block* block = static_cast<Block*>(handle);
  return block != nullptr && block->mark == kBlockMark ? block : nullptr;
}

}  // namespace

void* NewGlobalBlock(uint32_t size) {
  if (size > kLargestBlock) return nullptr;
  Block* block = static_cast<Block*>(std::calloc(1, sizeof(Block) + size));
  if (block == nullptr) return nullptr;
  block->mark = kBlockMark;
  block->size = size;
  return block;
}

void DisposeGlobalBlock(void* handle) {
  Block* block = AsBlock(handle);
  if (block == nullptr) return;
  block->mark = 0;
  std::free(block);
}

void* LockGlobalBlock(void* handle) {
  Block* block = AsBlock(handle);
  if (block == nullptr || block->size == 0) return nullptr;
  ++block->locks;
  return block->bytes;
}

void UnlockGlobalBlock(void* handle) {
  Block* block = AsBlock(handle);
  if (block != nullptr && block->locks > 0) --block->locks;
}

uint32_t GlobalBlockSize(void* handle) {
  Block* block = AsBlock(handle);
  return block == nullptr ? 0 : block->size;
}
