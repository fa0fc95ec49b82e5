// A block of the kind SumGlobalBytes reads: Windows global memory, or plain memory natively.
#pragma once

#include <cstddef>

void* NewTestGlobalBlock(const void* bytes, size_t size);
void FreeTestGlobalBlock(void* block);
