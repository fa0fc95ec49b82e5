// Releasing a closing window's file: out of the open-file table, its lock context, and its
// temporary store.
#include "document_windows.h"
#include "engine_record_layer.h"
#include "file_paths.h"
#include "file_record.h"
#include "lock_table.h"
#include "open_files.h"
#include "relationships.h"
#include "temp_files.h"

void ReleaseFileResources(FileRecord* file) {
  // In-place objects and the drag state go with their owners' releases.
  Str255 title;
  GetFileSpecTitle(&file->spec, title);  // the temporary store is named from it
  const Boolean local = FileOpenedHere(file);
  // Out of the other files' relationships while it is still in the open-file list.
  ReleaseFileRelationships(file);
  UnregisterOpenFile(file, nullptr);
  if (local && file->localLockContext) DisposeLockContext(&LocalLockContexts, file->localLockContext);
  file->localLockContext = nullptr;
  if (file->temporaryStore != kNoFileNumber) {
    DbCloseFile(file->temporaryStore);
    FreeFileNumber(file->temporaryStore);
    file->temporaryStore = kNoFileNumber;
    DeleteWindowTempStore(file, title);
  }
}
