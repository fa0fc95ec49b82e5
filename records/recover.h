// Recover: a new database file made from a damaged one. The engine salvages every readable
// block into the new file (HBRebuildFile); the steps here then walk it class by class,
// delete what is not well formed, rebuild what can be rebuilt (lost field definitions and
// names, layout levels, counters, ordered lists and indexes), compress it and report what
// they did. The damaged file is only ever read.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "file_numbers.h"
#include "progress.h"
#include "tb_types.h"

// The whole command: the damaged file, the new file's name, the rebuild, the summary.
void RecoverCommand();
// The damaged file: the script's file, or the open dialog (4003), open files left out.
// False (after the silent cancel alert) when the user cancelled.
Boolean ChooseDamagedFile(FileSpec* spec);
// The new file's name: the damaged file's name with " Recovered", made unique in its
// folder; asked with the save dialog (3999) unless a script runs without dialogs. Refused:
// the damaged file itself (4001) and a file that is open (800). False when cancelled.
Boolean NameRecoveredFile(const FileSpec* oldSpec, FileSpec* newSpec);

// What one run did, shown in the summary alert (29).
struct RecoverCounts {
  int32_t kilobytesSalvaged;
  int32_t recordsSkipped;
  int32_t valuesSkipped;
  int32_t definitionsRebuilt;
};

// The rebuild and every step, without dialogs: 0, 1 (cancelled; the new file is then
// deleted), -2 (not a database file of this version), -43 (the new file did not open)
// or the engine's or file system's code. The new file is never opened for the user.
int16_t RecoverFile(const FileSpec* damaged, const FileSpec* recovered, RecoverCounts* counts);
