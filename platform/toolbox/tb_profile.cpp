// Profile routines built on the string reader of either build.
#include <cstdlib>
#include <vector>

#include "tb_profile.h"

extern "C" {

// The reader copies at most size - 1 bytes: the buffer grows until the value fits.
int32_t ML_GetHalvardProfileStringSize(const char* section, const char* key, void* module) {
  constexpr int32_t kLargest = 64 * 1024 * 1024;
  std::vector<char> buffer(256);
  for (;;) {
    int32_t size = int32_t(buffer.size());
    int32_t n = ML_GetHalvardProfileString(section, key, "", buffer.data(), size, module);
    if (n < size - 1 || size >= kLargest) return n;
    buffer.resize(size_t(size) * 2);
  }
}

int16_t ML_GetHalvardProfileInt(const char* section, const char* key, int16_t defaultValue,
                                void* module) {
  char buf[64];
  if (ML_GetHalvardProfileString(section, key, "", buf, sizeof buf, module) == 0)
    return defaultValue;
  char* end = nullptr;
  long v = std::strtol(buf, &end, 10);
  return end == buf ? defaultValue : int16_t(v);
}

}  // extern "C"
