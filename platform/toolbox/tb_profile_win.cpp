// Windows: HALVARD.INI through the profile routines.
#include <windows.h>

#include "tb_profile.h"

extern "C" {

void SetHalvardProfilePathForHost(const char*) {}

int32_t ML_GetHalvardProfileString(const char* section, const char* key, const char* defaultValue,
                                   char* buffer, int32_t size, void* module) {
  (void)module;
  if (!buffer || size <= 0) return 0;
  // A value cut to fit makes this return size - 1, which ML_GetHalvardProfileStringSize takes as
  // its sign to double the buffer.
  return int32_t(GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer,
                                          DWORD(size), "HALVARD.INI"));
}

Boolean ML_WriteHalvardProfileString(const char* section, const char* key, const char* value,
                                     void* module) {
  (void)module;
  // A null value removes the key and a null key the whole section; the native build refuses both
  // and returns 0.
  return WritePrivateProfileStringA(section, key, value, "HALVARD.INI") ? 1 : 0;
}

}  // extern "C"
