// Changes to a layout's parts made outside the window's part list: the stored part level
// of any layout of the file, entry by entry in key order.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Removes the sub-summaries (leading or trailing) that break on fieldKey, a field of the
// file itself without repetition, from the part level of layoutLevel: the next part takes
// over the band of a removed one; a sub-summary that is the last part becomes a trailing
// grand summary instead. True when a part changed. A damaged part record (another length,
// an over-long break field) is left alone and passes no band on.
Boolean RemoveSubSummariesOnField(FileRecord* file, FileNumber layoutLevel,
                                  const unsigned char* fieldKey);
