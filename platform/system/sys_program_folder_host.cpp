/*
 * Finds the program's folder through Linux's /proc/self/exe link.
 */
#include <limits.h>
#include <unistd.h>

#include "sys_program_folder.h"

std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts silently and adds no terminator, so a full buffer counts as failure.
  if (length <= 0 || size_t(length) >= sizeof path) return {};
  std::string folder(path, size_t(length));
  size_t cut = folder.find_last_of('/');
  return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}
