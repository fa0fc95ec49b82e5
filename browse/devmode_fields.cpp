/*
 * Reads and writes the words of a printer settings block byte by byte, low byte first, so neither
 * alignment nor the machine's byte order matters.
 */
#include "devmode_fields.h"

#include <cstring>

#include "tb_memory.h"

uint16_t DevModeWord(const void* devMode, int32_t at) {
  const unsigned char* p = static_cast<const unsigned char*>(devMode) + at;
  return uint16_t(p[0] | (p[1] << 8));
}

void SetDevModeWord(void* devMode, int32_t at, uint16_t value) {
  unsigned char* p = static_cast<unsigned char*>(devMode) + at;
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

uint32_t DevModeFields(const void* devMode) {
  return uint32_t(DevModeWord(devMode, kDevModeFieldsAt)) |
         (uint32_t(DevModeWord(devMode, kDevModeFieldsAt + 2)) << 16);
}

int32_t DevModeTotalSize(const void* devMode) {
  // Both words are widened before adding, so 65535 + 65535 gives 131070 instead of wrapping.
  return int32_t(DevModeWord(devMode, kDevModeSizeAt)) +
         int32_t(DevModeWord(devMode, kDevModeDriverExtraAt));
}

Boolean DevModeFitsBlock(const void* devMode, int32_t storedSize) {
  // This length test must come first: it ensures that the size words at offsets 36 and 38 lie
  // inside the block.
  if (devMode == nullptr || storedSize < kDevModeHeadSize) return false;
  return DevModeWord(devMode, kDevModeSizeAt) >= kDevModeHeadSize &&
         DevModeTotalSize(devMode) <= storedSize;
}

Boolean DevModeHandleIsSound(Handle devMode) {
  if (devMode == nullptr || *devMode == nullptr) return false;
  return DevModeFitsBlock(*devMode, GetHandleSize(devMode));
}
