// A file copied block by block under a progress dialog (Save a Copy, templates).
#pragma once

#include <cstdint>

#include "progress.h"
#include "tb_types.h"

// Copies the file of the OS reference source, from its start, into a new file at
// targetPath, 4096 bytes at a time with a ProgressStep per block. True when every block
// was copied and the user did not cancel; LastEngineError holds the failure (-41 without a
// buffer). The new file is left behind for the caller to keep or delete.
Boolean RawFileCopy(int16_t source, const char* targetPath, ProgressRecord* progress,
                    int32_t* counter);

// Adds one to the counter and shows it; false when the user cancelled.
Boolean ProgressStep(int32_t* counter, ProgressRecord* progress);
