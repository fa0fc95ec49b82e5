/*
 * Finds the program's folder from its executable's path.
 */
#include <windows.h>

#include "sys_program_folder.h"

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path cut short returns MAX_PATH, so that length is refused.
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  size_t cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}
