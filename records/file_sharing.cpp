// Single User and Multi-User for a file open here: the host record of its header and the
// announcement of what this machine shares follow the shared flag.
#include "file_sharing.h"

#include "host_record.h"
#include "hosts.h"
#include "record_layer_services.h"

namespace {

constexpr uint32_t kSingleUserOption = 0x1;  // bit 0 of the window settings' view options

}  // namespace

void SetFileSharing(Boolean singleUser, FileRecord* file) {
  // Only a file open here has guests; one opened from a host is never shared.
  if (file == nullptr || !FileIsLocal(file)) return;
  if (singleUser && file->shared) {
    // The flag is cleared only when every guest has closed the file.
    if (WaitForGuestsToClose(file)) file->shared = 0;
  } else {
    if (!singleUser && !file->shared) WriteHostRecord(file->mainFile, file->spec.name);
    file->shared = singleUser ? 0 : 1;
  }
  if (NetworkRunning) AnnounceSharedFiles();
}

void SetFileSharing(FileRecord* file) {
  if (file == nullptr || !FileIsLocal(file)) return;
  SetFileSharing((file->viewOptions & kSingleUserOption) != 0, file);
}
