// A host's notice that a shared file's scripts changed: the file's cached copies and its
// Scripts menu are brought up to date from its next idle pass or menu (ScriptsChanged).
#include "file_record.h"
#include "script_index.h"

void MarkScriptsChanged(FileRecord* file, const unsigned char*) {
  if (file) file->pendingWork |= kPendingCachedScriptsStale | kPendingScriptsMenuRebuild;
}
