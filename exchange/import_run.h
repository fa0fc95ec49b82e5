// Running an import: the map from source positions to target fields, adding records,
// replacing the found set's data, and the Import Options dialog.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// Progress dialogs: records remaining (the count is known), records imported.
constexpr int16_t kImportRemainingProgress = 1300;
constexpr int16_t kImportTotalProgress = 1310;
constexpr int16_t kImportOptionsDialog = 518;

// The next value of the current source into CurrentImportRecord; false at the end of the
// data (a read error also ends it: ImportReadError tells).
Boolean ReadImportValue();
// The OS error that ended the data early; 0 when the data simply ended.
OSErr ImportReadError();

// Builds the map from the stored import order: the entries whose target can receive data.
// False (nothing to run) when memory ran out (error 2 shown) or the user cancelled a notice
// about containers (3351) or missing access (3350).
Boolean PrepareImportMapping(FileRecord* file);
void ReleaseImportMapping(FileRecord* file);
// Writes the current value into the cursor's record; values without a target are skipped.
void WriteImportValue(RecordCursor* cursor);

// Prepares the map, reads the first value and adds or replaces; the records imported stay
// when the user stops or the reader fails (its error is reported then).
void RunImport(FileRecord* file);
// The two runs; the number of records made or visited.
int32_t AddRecords(FileRecord* file);
int32_t ReplaceRecords(FileRecord* file);

// Dialog 518: the repeating-field choice (only when allowed) and auto-enter; OK stores them
// in the file's ImportSettings. Not shown, and true, when the step runs without dialogs.
Boolean ImportOptionsDialog(FileRecord* file, Boolean choiceAllowed);
