#include "profile_seed.h"

#include <cstring>

#include "tb_desktop.h"
#include "tb_profile.h"
#include "tb_resources.h"

namespace {

constexpr int32_t kBufferSize = 2048;
constexpr int32_t kValueSize = 48;  // at most 47 characters
constexpr uint16_t kTemplateId = 1;

// Whether the maker's file has keys in the section: the key names of the section, or
// (where the profile routines cannot list them) any of the template's keys.
bool MakerHasKeys(const char* section, const char* templateKeys) {
  for (const char* k = templateKeys; *k; k += std::strlen(k) + 1) {
    char value[4];
    if (ML_GetHalvardProfileString(section, k, "\x01", value, sizeof value, nullptr) != 1 ||
        value[0] != '\x01')
      return true;
  }
  return false;
}

}  // namespace

bool SeedProfileSection(const char* section, char* buffer) {
  if (!section || !buffer) return false;
  const uint8_t* data;
  uint32_t size;
  if (!ML_FindResourceBytes(nullptr, "TEMPLATE", 0, kTemplateId, &data, &size)) return false;
  char path[260];
  if (!ML_NewTempFile("INI", path)) return false;
  bool ok = false;
  if (ML_WriteWholeFile(path, data, size)) {
    int32_t n = ML_GetIniFileString(path, section, nullptr, "", buffer, kBufferSize);
    if (n > 0) {
      ok = true;
      if (!MakerHasKeys(section, buffer)) {
        for (const char* k = buffer; *k; k += std::strlen(k) + 1) {
          char value[kValueSize];
          ML_GetIniFileString(path, section, k, "", value, kValueSize);
          ML_WriteHalvardProfileString(section, k, value, nullptr);
        }
      }
    }
  }
  ML_DeleteFile(path);
  return ok;
}
