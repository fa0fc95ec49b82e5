/*
 * Works on text and numbers alone, without asking Windows: one function cuts a path down to its
 * volume's root, the other turns a byte count into sectors.
 */
#include "disk_space.h"

#include <cstring>

std::string DiskRootOf(const char* path) {
  const size_t n = std::strlen(path);
  if (n >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return std::string(path, 2) + "\\";
  if (n >= 2 && path[0] == '\\' && path[1] == '\\') {
    // \\server\share\ : up to the backslash after the share's name.
    const char* server = path + 2;
    const char* share = std::strchr(server, '\\');
    // An empty server or share name gives no root.
    if (!share || share == server || share[1] == 0 || share[1] == '\\') return {};
    const char* end = std::strchr(share + 1, '\\');
    // Both \\srv\pub\a.txt and \\srv\pub come out as \\srv\pub\.
    std::string root = end ? std::string(path, size_t(end - path)) : std::string(path);
    return root + "\\";
  }
  return {};
}

uint32_t SaturatedSectors(uint64_t bytes, uint32_t bytesPerSector) {
  if (bytesPerSector == 0) return 0;
  const uint64_t sectors = bytes / bytesPerSector;
  // With 512-byte sectors the cap is reached at 2 TiB.
  return sectors > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(sectors);
}
