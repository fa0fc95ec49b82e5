// Registering the four dictionary file types: each extension names our program identifier,
// which has a description and the library's icon. A value another program set stays.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "hv_library.h"

namespace {

struct FileType {
  const char* extension;
  UINT progId, description;
};
constexpr FileType kTypes[] = {{".msp", 5127, 5131}, {".usp", 5128, 5132}, {".mth", 5129, 5133}, {".chy", 5130, 5134}};
constexpr int kIconId = 101;

// Sets the key's default value unless another one is there (missing, empty or ours is set).
void SetDefaultUnlessForeign(HKEY key, const char* value) {
  char present[256] = {};
  DWORD size = sizeof present, type = 0;
  const LONG read = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(present), &size);
  const bool foreign = read == ERROR_SUCCESS && type == REG_SZ && present[0] && std::strcmp(present, value) != 0;
  if (!foreign) RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(std::strlen(value) + 1));
}

}  // namespace

HV_API void UpdateRegistryForDictionary() {
  char library[MAX_PATH] = {}, icon[MAX_PATH + 16] = {};
  if (!GetModuleFileNameA(HvState().instance, library, MAX_PATH)) return;
  std::snprintf(icon, sizeof icon, "%s,-%d", library, kIconId);
  for (const FileType& t : kTypes) {
    char progId[128] = {}, description[128] = {};
    if (!HvLoadString(t.progId, progId, sizeof progId) || !HvLoadString(t.description, description, sizeof description))
      continue;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, t.extension, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      SetDefaultUnlessForeign(key, progId);
      RegCloseKey(key);
    }
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, progId, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      continue;
    SetDefaultUnlessForeign(key, description);
    HKEY iconKey = nullptr;
    if (RegCreateKeyExA(key, "DefaultIcon", 0, nullptr, 0, KEY_WRITE, nullptr, &iconKey, nullptr) == ERROR_SUCCESS) {
      RegSetValueExA(iconKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(icon), DWORD(std::strlen(icon) + 1));
      RegCloseKey(iconKey);
    }
    RegCloseKey(key);
  }
}
