// Windows: the logged-on user and the program's folder.
#include <windows.h>

#include <string>

#include "tb_identity_seam.h"

namespace tb {
std::string SystemUserName() {
  char name[257];
  DWORD size = sizeof name;
  if (!GetUserNameA(name, &size)) return std::string();
  return std::string(name);
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // The failure value has all its bits set, so it would pass the directory test and must be ruled
  // out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A path that does not fit is cut and reported as the full buffer size, so it gives an empty
  // result, not a wrong folder.
  if (n == 0 || n >= sizeof path) return std::string();
  std::string full(path, n);
  size_t slash = full.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}
}  // namespace tb
