// Profile routines built on the string reader of either build.
#include <cstdlib>

#include "tb_profile.h"

extern "C" {

int32_t ML_GetHalvardProfileStringSize(const char* section, const char* key, void* module) {
  char buf[4096];
  return ML_GetHalvardProfileString(section, key, "", buf, sizeof buf, module);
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
