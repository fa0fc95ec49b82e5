// The shell's opener of referenced files for tests without the shell: a file that is open
// already (in OpenFileList) is found, nothing else is opened. A member of its own: a link
// that has the shell takes the real one.
#include "fake_referenced_files.h"
#include "open_files.h"
#include "record_layer_services.h"

namespace {
FileRecord* ToOpen = nullptr;
}  // namespace

void fakes::SetReferencedFileToOpen(FileRecord* file) { ToOpen = file; }

FileRecord* OpenReferencedFile(FileRecord*, const FileSpec* reference, uint8_t, Boolean* wasOpen,
                               uint16_t) {
  *wasOpen = 0;
  if (reference == nullptr || reference->name[0] == 0) return nullptr;
  FileRecord* open = FindOpenFile(*reference, false, false);
  *wasOpen = open != nullptr;
  return open != nullptr ? open : ToOpen;
}
