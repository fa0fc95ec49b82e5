// The file a copy or a recovery is written to: first under a work name of its own in the
// target's folder, renamed to the target's name only once it is complete. So a failure,
// a cancel or a crash never leaves a half-written file under the target's name, and a
// target the user chose to replace stays whole until its replacement is.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

struct CopyTarget {
  char finalPath[kFileSpecPathRoom];  // the target's own path
  char workPath[kFileSpecPathRoom];   // a name no file has yet, in the same folder
};

// False when the target has no path or no free work name was found.
Boolean BeginCopyTarget(const FileSpec* target, CopyTarget* copy);
// The work file as a Str255 name for DbOpenFile and DbCreateFile.
void CopyTargetName(const CopyTarget* copy, Str255 name);
// A Windows path as the Str255 name DbOpenFile and DbCreateFile take; false when the
// path is longer than 255 characters.
Boolean PathToStoreName(const char* path, Str255 name);
// Puts the work file in the target's place. A file already there is first moved aside
// and deleted only once the work file has its name; on a failure it is put back and the
// result is the file system's code (the work file is left for AbandonCopyTarget).
OSErr CommitCopyTarget(CopyTarget* copy);
// Deletes the work file (nothing when there is none).
void AbandonCopyTarget(CopyTarget* copy);

// The name suggested for a new file beside spec: its name with the STR_ item (" Copy",
// " Recovered" ...) before the extension, numbered " 2", " 3" ... until no file of that
// name is in spec's folder.
void SuggestTargetName(const FileSpec& spec, int16_t listId, int16_t item, Str255 name);
