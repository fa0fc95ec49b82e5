// Native build: the user from the environment, folders through POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tb_identity_seam.h"

namespace tb {
std::string SystemUserName() {
  const char* name = std::getenv("USER");
  // An unset USER gives an empty string, since building a std::string from a null pointer is
  // undefined.
  return name ? std::string(name) : std::string();
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminating zero, so its return value supplies the length; /opt/app/tool
  // then gives /opt/app.
  std::string full(path, size_t(n));
  size_t slash = full.find_last_of('/');
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}
}  // namespace tb
