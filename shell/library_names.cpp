/*
 * Checks module names by their text and joins them to a folder without touching the disk. A path
 * is split at its separators and each part must pass the plain-name test.
 */
#include "library_names.h"

#include <cstring>

namespace {
constexpr size_t kModuleFileNameMax = 64;
constexpr size_t kPathMax = 260;
constexpr int16_t kNetworkErrorItemBase = 9109;
}  // namespace

Boolean IsPlainModuleFileName(const char* name) {
  if (name == nullptr) return 0;
  const size_t length = std::strlen(name);
  if (length == 0 || length > kModuleFileNameMax) return 0;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return 0;
  for (size_t i = 0; i < length; ++i) {
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == '\\' || c == '/' || c == ':') return 0;
  }
  return 1;
}

Boolean IsModulePathBelowFolder(const char* name) {
  if (name == nullptr) return 0;
  const size_t length = std::strlen(name);
  if (length == 0 || length > kModuleFileNameMax) return 0;
  char part[kModuleFileNameMax + 1];
  size_t start = 0;
  // Running to i == length closes the last part too: "SYSTEM\ZTTCP32.NET" is tested as "SYSTEM"
  // and "ZTTCP32.NET".
  for (size_t i = 0; i <= length; ++i) {
    if (i < length && name[i] != '\\' && name[i] != '/') continue;
    std::memcpy(part, name + start, i - start);
    part[i - start] = 0;
    if (!IsPlainModuleFileName(part)) return 0;  // also an empty part: a leading or doubled separator
    start = i + 1;
  }
  return 1;
}

std::string JoinFolderAndName(const std::string& folder, const char* name) {
  if (folder.empty() || name == nullptr) return std::string();
  std::string path = folder;
  if (path.back() != '\\' && path.back() != ':') path += '\\';
  path += name;
  // At most 259 characters pass, leaving one for the terminator.
  if (path.size() >= kPathMax) return std::string();
  return path;
}

int16_t NetworkErrorItem(int16_t error) { return int16_t(error + kNetworkErrorItemBase); }
