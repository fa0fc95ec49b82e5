// The checks of a path a stored value names.
#include "container_paths.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "sys_file_names.h"

namespace {

// Judges a stored path from its text first and looks at the file last. Device forms are refused
// before the network test, and network paths return before any file lookup.
constexpr int kRemoteDrive = 3;

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for negative char values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsDeviceName(const char* path) {
  if (path == nullptr) return false;
  std::string name(path);
  // The colon counts as a separator, so "C:NUL" is caught. "C:\a\nul .txt" shrinks to "nul .txt",
  // then "nul ", then "nul", and matches as NUL.
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // Windows takes "NUL.txt" and "NUL " as the device too.
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  while (!name.empty() && (name.back() == ' ')) name.pop_back();
  name = Upper(name);
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
  for (const char* d : kDevices)
    if (name == d) return true;
  // COM1 matches; COM10 has five characters and does not.
  if (name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
      name[3] >= '0' && name[3] <= '9')
    return true;
  return false;
}

ContainerPathVerdict JudgeContainerPath(const char* path) {
  if (path == nullptr || path[0] == 0) return ContainerPathVerdict::kRefused;
  const size_t length = std::strlen(path);
  // At most 259 characters, leaving room for the terminating zero in 260.
  if (length >= 260) return ContainerPathVerdict::kRefused;
  // Must come before the network test, since these paths also begin with two separators.
  if (length >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?') &&
      IsSeparator(path[3]))
    return ContainerPathVerdict::kRefused;
  if (IsDeviceName(path)) return ContainerPathVerdict::kRefused;
  if (IsSeparator(path[0]) && IsSeparator(path[1])) return ContainerPathVerdict::kAsk;
  if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    const char root[4] = {path[0], ':', '\\', 0};
    if (SysDriveType(root) == kRemoteDrive) return ContainerPathVerdict::kAsk;
  }
  std::error_code error;
  // The error_code form reports failure instead of throwing, and a failed lookup refuses the path.
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), error) || error)
    return ContainerPathVerdict::kRefused;
  return ContainerPathVerdict::kOpen;
}
