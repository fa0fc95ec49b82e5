/*
 * Loads a resource DLL from the program's folder by full path; each successful open holds a module
 * reference that CloseResourceLibrary gives back.
 */
#include <windows.h>

#include "sys_program_folder.h"
#include "sys_resource_library.h"

void* OpenResourceLibrary(const char* baseName) {
  std::string path = ProgramFilePath(baseName, ".dll");
  if (path.empty()) return nullptr;
  // A full path: Windows looks nowhere else.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void CloseResourceLibrary(void* instance) {
  if (instance != nullptr) FreeLibrary(static_cast<HMODULE>(instance));
}
