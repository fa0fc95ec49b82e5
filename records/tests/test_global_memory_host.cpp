/*
 * Gives tests a malloc copy of their bytes, to be released through FreeTestGlobalBlock.
 */
#include <cstdlib>
#include <cstring>

#include "test_global_memory.h"

void* NewTestGlobalBlock(const void* bytes, size_t size) {
  void* p = std::malloc(size);
  std::memcpy(p, bytes, size);
  return p;
}

void FreeTestGlobalBlock(void* block) { std::free(block); }
