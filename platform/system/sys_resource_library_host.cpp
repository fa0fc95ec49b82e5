/*
 * Opens the .res file beside the program through the toolbox's host loader; an empty path stops
 * before loading.
 */
#include "sys_program_folder.h"
#include "sys_resource_library.h"
#include "tb_resources.h"

void* OpenResourceLibrary(const char* baseName) {
  std::string path = ProgramFilePath(baseName, ".res");
  if (path.empty()) return nullptr;
  return LoadResourceFileForHost(path.c_str());
}

void CloseResourceLibrary(void* instance) { ReleaseResourceFileForHost(instance); }
