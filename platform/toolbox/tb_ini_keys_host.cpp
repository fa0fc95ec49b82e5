// Native build: key names and values of any initialisation file.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "tb_desktop.h"
#include "tb_ini.h"

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool Same(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

}  // namespace

// Works in two ways: with a key it copies that value, or the default, cut to fit; with a null key
// it lists the section's key names, each followed by a zero. A file that cannot be opened counts
// as empty text. The result is the number of bytes written without the closing zero.
extern "C" int32_t ML_GetIniFileString(const char* path, const char* section, const char* key,
                                       const char* defaultValue, char* buffer, int32_t size) {
  if (!buffer || size <= 0 || !path || !section) return 0;
  std::string text;
  if (FILE* f = std::fopen(path, "rb")) {
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0 && text.size() < (1u << 20)) text.append(b, n);
    std::fclose(f);
  }
  std::string out;
  if (key) {
    if (!tb::IniLookup(text, section, key, out)) out = defaultValue ? defaultValue : "";
    // One byte is kept for the terminator: with size 4, "hello" becomes "hel" and 3 is returned.
    if (int32_t(out.size()) > size - 1) out.resize(size_t(size - 1));
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return int32_t(out.size());
  }
  bool inside = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(at, end - at));
    // Moved on before the tests, because the continue statements below would otherwise repeat this
    // line for ever.
    at = end + 1;
    if (!line.empty() && line[0] == '[') {
      size_t close = line.find(']');
      inside = close != std::string::npos && Same(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    size_t eq = line.find('=');
    if (!inside || eq == std::string::npos) continue;
    out += Trim(line.substr(0, eq));
    out.push_back('\0');
  }
  // Key names that do not fit are left out whole, as the list must end with two zeros.
  int32_t n = int32_t(out.size()) <= size - 1 ? int32_t(out.size()) : 0;
  std::memcpy(buffer, out.data(), size_t(n));
  // Each name already brought its own zero, so this one closes the list: keys a and bc take 5
  // bytes plus this one.
  buffer[n] = 0;
  return n;
}
