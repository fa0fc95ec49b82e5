// Append and read-and-clear of a shared HALVARD.INI value, each under the shared lock.
#include "tb_profile_shared.h"

#include <cstring>
#include <string>
#include <vector>

#include "tb_profile.h"
#include "tb_profile_lock_seam.h"

namespace {
// Reads the whole value; false when it does not fit the shared maximum.
bool ReadWhole(const char* section, const char* key, void* module, std::string& value) {
  std::vector<char> buf(size_t(kSharedProfileValueMax) + 1);
  int32_t n = ML_GetHalvardProfileString(section, key, "", buf.data(), int32_t(buf.size()), module);
  if (n >= kSharedProfileValueMax) return false;  // filled the buffer: cut
  value.assign(buf.data(), size_t(n));
  return true;
}
}  // namespace

extern "C" {

Boolean ML_AppendHalvardProfileString(const char* section, const char* key, const char* text,
                                      void* module) {
  if (section == nullptr || key == nullptr || text == nullptr) return 0;
  tb::SharedProfileLock lock;
  if (!lock.held()) return 0;
  std::string value;
  if (!ReadWhole(section, key, module, value)) return 0;
  if (!value.empty() && *text != 0) value += ' ';
  value += text;
  if (value.size() >= size_t(kSharedProfileValueMax)) return 0;
  return ML_WriteHalvardProfileString(section, key, value.c_str(), module);
}

int32_t ML_GetHalvardProfileStringClear(const char* section, const char* key, char* buffer,
                                        int32_t size, void* module) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = 0;
  if (section == nullptr || key == nullptr) return 0;
  tb::SharedProfileLock lock;
  if (!lock.held()) return 0;
  std::string value;
  if (!ReadWhole(section, key, module, value) || value.empty()) return 0;
  if (value.size() > size_t(size - 1)) return 0;  // would be cut: keep it for a bigger reader
  if (!ML_WriteHalvardProfileString(section, key, "", module)) return 0;
  std::memcpy(buffer, value.data(), value.size());
  buffer[value.size()] = 0;
  return int32_t(value.size());
}

}  // extern "C"
