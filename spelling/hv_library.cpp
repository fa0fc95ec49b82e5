// The library's entry, module state, platform tests and small shared helpers.
#include "hv_library.h"

#include <cstring>

// Built on first use, so DllMain can store the instance without depending on the order in which
// the library's globals are set up.
HvLibraryState& HvState() {
  static HvLibraryState state;
  return state;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  HvState().instance = instance;
  return TRUE;
}

namespace {
// The size has to be filled in before the call or GetVersionExA fails. A failure counts as NT,
// which makes both tests below false.
DWORD PlatformId() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) ? info.dwPlatformId : VER_PLATFORM_WIN32_NT;
}
}  // namespace

bool HvIsWindows95() { return PlatformId() == VER_PLATFORM_WIN32_WINDOWS; }
bool HvIsWin32s() { return PlatformId() == VER_PLATFORM_WIN32s; }

bool HvLoadString(UINT id, char* buffer, int size) {
  if (size <= 0) return false;
  buffer[0] = 0;
  return LoadStringA(HvState().instance, id, buffer, size) > 0;
}

bool HvLibraryFolder(char* buffer, DWORD size) {
  DWORD n = GetModuleFileNameA(HvState().instance, buffer, size);
  // A result equal to the size means the path was cut short, so it is refused.
  if (n == 0 || n >= size) return false;
  char* slash = std::strrchr(buffer, '\\');
  if (!slash) return false;
  slash[1] = 0;
  return true;
}

bool HvRecordedMakerDirectory(char* buffer, DWORD size) {
  char ini[MAX_PATH];
  UINT n = GetWindowsDirectoryA(ini, MAX_PATH);
  // 13 is an added backslash, the 11 characters of HALVARD.INI and the NUL.
  if (n == 0 || n + 13 >= MAX_PATH) return false;
  if (ini[n - 1] != '\\') std::strcat(ini, "\\");
  std::strcat(ini, "HALVARD.INI");
  buffer[0] = 0;
  GetPrivateProfileStringA("Halvard", "Halvard Directory", "", buffer, size, ini);
  return buffer[0] != 0;
}
