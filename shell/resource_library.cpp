// The resource library ZTRSRC.DLL, opened through the program's seam: by full path from the
// program's own folder only.
#include <windows.h>

#include "app_globals.h"
#include "module_binding.h"
#include "sys_resource_library.h"
#include "tb_resources.h"

namespace {
constexpr char kLibraryName[] = "ZTRSRC";  // ZTRSRC.DLL in the program's folder
constexpr UINT kAppNameString = 10000;
constexpr UINT kOneCopyOnlyString = 5004;
}  // namespace

Boolean LoadResourceLibrary() {
  // The current folder must never supply a library of ours.
  SetDllDirectoryA("");
  ResourceInstance = nullptr;
  HMODULE library = static_cast<HMODULE>(OpenResourceLibrary(kLibraryName));
  if (library == nullptr) return 0;  // no texts yet: no message
  if (!SetZTToolsResourceInstance(library)) {
    char caption[64], text[256];
    LoadStringA(library, kAppNameString, caption, sizeof caption);
    LoadStringA(library, kOneCopyOnlyString, text, sizeof text);
    MessageBoxA(nullptr, text, caption, MB_SYSTEMMODAL | MB_ICONERROR);
    CloseResourceLibrary(library);
    return 0;
  }
  ResourceInstance = library;
  return 1;
}

void FreeResourceLibrary() {
  if (ResourceInstance == nullptr) return;
  CloseResourceLibrary(ResourceInstance);
  ResourceInstance = nullptr;
}
