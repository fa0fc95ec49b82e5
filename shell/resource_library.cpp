// The resource library ZTRSRC.DLL, loaded by full path from the program's own folder.
#include <windows.h>

#include <string>

#include "app_globals.h"
#include "module_binding.h"
#include "tb_identity.h"
#include "tb_resources.h"

namespace {
constexpr char kLibraryName[] = "ZTRSRC.DLL";
constexpr UINT kAppNameString = 10000;
constexpr UINT kOneCopyOnlyString = 5004;
}  // namespace

Boolean LoadResourceLibrary() {
  // The current folder must never supply a library of ours.
  SetDllDirectoryA("");
  ResourceInstance = nullptr;
  char folder[MAX_PATH];
  if (GetProgramFolder(folder, sizeof folder) == 0) return 0;
  std::string path = std::string(folder) + "\\" + kLibraryName;
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (reinterpret_cast<uintptr_t>(library) < 32) return 0;  // no texts yet: no message
  if (!SetZTToolsResourceInstance(library)) {
    char caption[64], text[256];
    LoadStringA(library, kAppNameString, caption, sizeof caption);
    LoadStringA(library, kOneCopyOnlyString, text, sizeof text);
    MessageBoxA(nullptr, text, caption, MB_SYSTEMMODAL | MB_ICONERROR);
    FreeLibrary(library);
    return 0;
  }
  ResourceInstance = library;
  return 1;
}

void FreeResourceLibrary() {
  if (ResourceInstance == nullptr) return;
  FreeLibrary(static_cast<HMODULE>(ResourceInstance));
  ResourceInstance = nullptr;
}
