/*
 * Builds a path from the program's folder and a bare name; an empty string means refused or
 * unknown.
 */
#include <cstring>

#include "sys_program_folder.h"

std::string ProgramFilePath(const char* baseName, const char* extension) {
  if (baseName == nullptr || baseName[0] == '\0') return {};
  if (std::strpbrk(baseName, "/\\:") != nullptr) return {};
  std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  return folder + baseName + extension;
}
