#include <cstring>

#include "copy_fakes.h"
#include "disk_space.h"
#include "engine_record_layer.h"
#include "copy_target.h"
#include "file_settings.h"
#include "open_files.h"
#include "pending_services.h"
#include "tb_text.h"
#include <sys/statvfs.h>

namespace {
int64_t freeBytes = -1;
bool unavailable = false;
}  // namespace

namespace copyfakes {
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
void SetFreeSpace(int64_t bytes, bool noAnswer) {
  freeBytes = bytes;
  unavailable = noAnswer;
}
}  // namespace copyfakes

void SetFileSharing(Boolean singleUser, FileRecord*) {
  copyfakes::Calls().push_back("SetFileSharing " + std::to_string(int(singleUser)));
}

Boolean CreateDatabaseStore(FileNumber fileNumber, const FileSpec* spec, int32_t parameters,
                            Boolean) {
  char path[kFileSpecPathRoom];
  Str255 name;
  return spec && FileSpecToPath(*spec, path) != 0 && PathToStoreName(path, name) &&
         DbCreateFile(fileNumber, name, parameters);
}

Boolean DiskFreeSpaceOf(const FileSpec* spec, Str255 volumeName, uint32_t* bytesPerSector,
                        uint32_t* usedSectors, uint32_t* freeSectors) {
  volumeName[0] = 0;
  *usedSectors = 0;
  if (unavailable) return 0;
  uint64_t bytes = uint64_t(freeBytes);
  if (freeBytes < 0) {
    char path[kFileSpecPathRoom];
    FileSpecToPath(*spec, path);
    std::string folder(path);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    struct statvfs fs;
    if (statvfs(folder.c_str(), &fs) != 0) return 0;
    bytes = uint64_t(fs.f_bavail) * fs.f_frsize;
  }
  *bytesPerSector = 512;
  *freeSectors = SaturatedSectors(bytes, 512);
  return 1;
}

// The shell's help contexts and the window's resources, which the copy's code paths reach.
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}
void ReleaseFileResources(FileRecord*) {}
