// Whether a file was opened here or from a host.
#include "document_windows.h"
#include "file_record.h"

Boolean FileOpenedHere(const FileRecord* file) {
  // A file from a host is never shared by this user; a shared one reads its settings from
  // the window's store in Multi-User, so the stores alone do not tell.
  return file && (FileIsLocal(file) || file->shared != 0);
}
