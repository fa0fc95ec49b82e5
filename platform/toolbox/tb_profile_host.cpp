// Native build: HALVARD.INI is a file named by SetHalvardProfilePathForHost.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tb_ini.h"
#include "tb_profile.h"

namespace {

std::string gPath = "HALVARD.INI";

std::string ReadAll() {
  std::string text;
  FILE* f = std::fopen(gPath.c_str(), "rb");
  if (!f) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20))
    text.append(buf, n);
  std::fclose(f);
  return text;
}

}  // namespace

extern "C" {

void SetHalvardProfilePathForHost(const char* path) { gPath = path ? path : "HALVARD.INI"; }

int32_t ML_GetHalvardProfileString(const char* section, const char* key, const char* defaultValue,
                                   char* buffer, int32_t size, void* module) {
  (void)module;
  if (!buffer || size <= 0) return 0;
  std::string value;
  if (!tb::IniLookup(ReadAll(), section, key, value)) value = defaultValue ? defaultValue : "";
  int32_t n = int32_t(value.size()) < size - 1 ? int32_t(value.size()) : size - 1;
  std::memcpy(buffer, value.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

Boolean ML_WriteHalvardProfileString(const char* section, const char* key, const char* value,
                                     void* module) {
  (void)module;
  if (!section || !key || !value) return 0;
  std::string text = tb::IniStore(ReadAll(), section, key, value);
  FILE* f = std::fopen(gPath.c_str(), "wb");
  if (!f) return 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // extern "C"
