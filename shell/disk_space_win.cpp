/*
 * Measures the volume a file lies on by turning its spec into a path, the path into a root, and
 * the root into sector counts and a Pascal-string name. The outputs are cleared first and filled
 * only after the last test, so a failure leaves zeros and an empty name.
 */
#include <windows.h>

#include <cstring>

#include "disk_space.h"
#include "tb_text.h"

Boolean DiskFreeSpaceOf(const FileSpec* spec, Str255 volumeName, uint32_t* bytesPerSector,
                        uint32_t* usedSectors, uint32_t* freeSectors) {
  volumeName[0] = 0;
  *bytesPerSector = *usedSectors = *freeSectors = 0;
  char path[kFileSpecPathRoom] = {};
  if (!spec || FileSpecToPath(*spec, path) == 0) return 0;
  const std::string root = DiskRootOf(path);
  // The name's length byte can hold no more than 255.
  if (root.empty() || root.size() > 255) return 0;
  DWORD sectorsPerCluster = 0, sectorBytes = 0, freeClusters = 0, clusters = 0;
  // Only the sector size is used from this call; the totals come from the 64-bit query below.
  if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &sectorBytes, &freeClusters, &clusters) ||
      sectorBytes == 0)
    return 0;
  ULARGE_INTEGER available{}, total{}, totalFree{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &totalFree)) return 0;
  *bytesPerSector = sectorBytes;
  *freeSectors = SaturatedSectors(totalFree.QuadPart, sectorBytes);
  // Under per-user quotas the total may be the user's share while the free figure covers the whole
  // volume, so a plain unsigned subtraction could wrap.
  const uint64_t used = total.QuadPart > totalFree.QuadPart ? total.QuadPart - totalFree.QuadPart : 0;
  *usedSectors = SaturatedSectors(used, sectorBytes);
  volumeName[0] = uint8_t(root.size());
  std::memcpy(volumeName + 1, root.data(), root.size());
  MapText(volumeName + 1, volumeName[0], kMapWindowsToMac);
  return 1;
}
