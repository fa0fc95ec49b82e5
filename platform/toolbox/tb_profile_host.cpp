// Native build: HALVARD.INI is a file named by SetHalvardProfilePathForHost.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tb_ini.h"
#include "tb_profile.h"

namespace {

std::string gPath = "HALVARD.INI";

// The whole file, whatever its size: a write rewrites the file from this text, so a
// cut here would lose the file's tail. False when the file exists but cannot be read.
bool ReadAll(std::string& text) {
  text.clear();
  FILE* f = std::fopen(gPath.c_str(), "rb");
  if (!f) return true;  // no file yet: an empty profile
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

extern "C" {

void SetHalvardProfilePathForHost(const char* path) { gPath = path ? path : "HALVARD.INI"; }

int32_t ML_GetHalvardProfileString(const char* section, const char* key, const char* defaultValue,
                                   char* buffer, int32_t size, void* module) {
  (void)module;
  if (!buffer || size <= 0) return 0;
  std::string text, value;
  if (!ReadAll(text) || !tb::IniLookup(text, section, key, value))
    value = defaultValue ? defaultValue : "";
  int32_t n = int32_t(value.size()) < size - 1 ? int32_t(value.size()) : size - 1;
  std::memcpy(buffer, value.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

Boolean ML_WriteHalvardProfileString(const char* section, const char* key, const char* value,
                                     void* module) {
  (void)module;
  if (!section || !key || !value) return 0;
  std::string text;
  if (!ReadAll(text)) return 0;  // never rewrite a file that could not be read whole
  text = tb::IniStore(text, section, key, value);
  // Written beside the file and renamed over it, so a failed write leaves the old file.
  std::string temporary = gPath + ".new";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), gPath.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // extern "C"
