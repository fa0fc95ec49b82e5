/*
 * Builds, measures and frees the in-memory form of a multi-part value. A value is cleared, its
 * parts appended and its header finished last, because the signature is summed from the parts
 * present at that moment. The flag kept beside each part decides whether its data is handled as a
 * global block or as a Handle, so a wrong flag would send it to the wrong size, sum and dispose
 * calls.
 */
#include "container_values.h"

#include <cstring>

#include "pstring.h"
#include "sys_global_memory.h"
#include "tb_memory.h"

void ClearContainerValue(ContainerValue* value) { std::memset(value, 0, sizeof *value); }

Boolean AddContainerPart(ContainerValue* value, const char* type, void* data,
                         Boolean isGlobalBlock) {
  if (data == nullptr) return true;
  if (value->partCount >= kContainerMaxParts) return false;
  ContainerPartEntry& entry = value->parts[value->partCount];
  std::memcpy(entry.type, type, 4);
  entry.data = data;
  value->isGlobalBlock[value->partCount] = isGlobalBlock ? 1 : 0;
  ++value->partCount;
  return true;
}

int32_t ContainerPartSize(const ContainerValue* value, int index) {
  void* data = value->parts[index].data;
  if (data == nullptr) return 0;
  if (value->isGlobalBlock[index]) return int32_t(GlobalBlockSize(data));
  return int32_t(GetHandleSize(static_cast<Handle>(data)));
}

uint32_t ContainerSignature(const ContainerValue* value) {
  uint32_t sum = 0;
  // The second bound keeps the loop inside the array even if partCount exceeds 12.
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i) {
    int32_t size = ContainerPartSize(value, i);
    void* data = value->parts[i].data;
    // Parts with bytes {1, 2} and {3} give 2 + 3 + 1 + 3 = 9. Different contents can reach the
    // same sum, so equal signatures don't prove equal values.
    sum += uint32_t(size);
    if (data == nullptr || size == 0) continue;
    if (value->isGlobalBlock[i]) {
      sum += SumGlobalBytes(data, size);
    } else {
      Handle h = static_cast<Handle>(data);
      sum += SumBytes(*h, size);
    }
  }
  return sum;
}

void FinishContainerHeader(ContainerValue* value) {
  // Two parts give 33; the full twelve give 113, which still fits the byte.
  value->headerLength = uint8_t(17 + 8 * value->partCount);
  value->reserved = 0;
  value->useCount = 1;
  value->layoutUseCount = 0;
  value->changeCount = 0;
  value->signature = ContainerSignature(value);
}

void DisposeContainerParts(ContainerValue* value) {
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i) {
    void* data = value->parts[i].data;
    if (data != nullptr) {
      if (value->isGlobalBlock[i])
        DisposeGlobalBlock(data);
      else
        DisposeHandle(static_cast<Handle>(data));
    }
    // Clearing the entry keeps a second call from freeing the same data again.
    value->parts[i] = ContainerPartEntry{};
    value->isGlobalBlock[i] = 0;
  }
  value->partCount = 0;
}

void* FindContainerPart(const ContainerValue* value, const char* type) {
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i)
    if (std::memcmp(value->parts[i].type, type, 4) == 0) return value->parts[i].data;
  return nullptr;
}
