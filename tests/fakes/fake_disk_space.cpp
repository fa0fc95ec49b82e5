// The free space of a disk, natively: a fixed answer, or what statvfs says of the folder.
#include <sys/statvfs.h>

#include <string>

#include "copy_fakes.h"
#include "disk_space.h"

namespace {
// A negative value means no fixed answer is set, so DiskFreeSpaceOf asks statvfs. Zero is a real
// answer, a full disk.
int64_t freeBytes = -1;
bool unavailable = false;
}  // namespace

void copyfakes::SetFreeSpace(int64_t bytes, bool noAnswer) {
  freeBytes = bytes;
  unavailable = noAnswer;
}

Boolean DiskFreeSpaceOf(const FileSpec* spec, Str255 volumeName, uint32_t* bytesPerSector,
                        uint32_t* usedSectors, uint32_t* freeSectors) {
  volumeName[0] = 0;
  *usedSectors = 0;
  // On a return of 0 bytesPerSector and freeSectors stay unwritten, so a caller may read them only
  // after 1.
  if (unavailable) return 0;
  uint64_t bytes = uint64_t(freeBytes);
  if (freeBytes < 0) {
    char path[kFileSpecPathRoom];
    FileSpecToPath(*spec, path);
    std::string folder(path);
    size_t slash = folder.rfind('/');
    // The slash is kept, so "/a" gives "/" and not an empty path; a bare name means the current
    // folder.
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    struct statvfs fs;
    if (statvfs(folder.c_str(), &fs) != 0) return 0;
    // f_bavail counts units of f_frsize; widening it first keeps the product in 64 bits.
    bytes = uint64_t(fs.f_bavail) * fs.f_frsize;
  }
  *bytesPerSector = 512;
  *freeSectors = SaturatedSectors(bytes, 512);
  return 1;
}

