// Open files for the tests, linked into the real open-file list.
#include <cstring>

#include "fake_transports.h"
#include "fakes.h"
#include "host_guest_protocol.h"
#include "open_files.h"

namespace fakes {

void AddOpenFile(const std::string& name, FileRecord* file) {
  if (OpenFileList == file) return;  // (records of ended tests may follow: never walked here)
  size_t n = name.size() < 255 ? name.size() : 255;
  file->spec.name[0] = uint8_t(n);
  std::memcpy(file->spec.name + 1, name.data(), n);
  if (file->spec.kind == kNoFileSpec) file->spec.kind = kLocalFileSpec;
  file->takesNotices = 1;  // as an open file with its window
  file->nextOpenFile = OpenFileList;
  OpenFileList = file;
}
void ClearOpenFiles() { OpenFileList = nullptr; }

}  // namespace fakes

