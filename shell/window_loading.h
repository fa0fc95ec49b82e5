// What opening and creating a database file loads of the file itself: the stored counts
// (file command 23, served here for this program's own files and its guests), the per-user
// store's root, the definitions' check, the date of the opening, and the new file made in a
// free slot of the file table.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct FileSpec;

// The settings store holds the record count a window writes when it closes: missing, the
// file was not closed properly.
Boolean FileClosedProperly(FileNumber settingsStore);

// File command 23 on the store fileNumber: the stored record count (-1 when missing), taken
// out of the store when the request's keep flag (byte 4) is 0 and the store is writable, and
// the number of layouts; reply {records, layouts}, 32 bits each, 8 bytes.
void ServeFileCountsCommand(unsigned char* request, FileNumber fileNumber, int16_t* length);
void InstallFileCountsCommand();
// The counts of a new window's file through file command 23; firstUser takes the stored
// count out until the window closes and writes it again. Either is -1 when unknown.
void CountRecordsAndLayouts(FileRecord* file, Boolean firstUser, int32_t* records,
                            int16_t* layouts);

// The per-user store's root record: made for a writable store; false for a read-only one
// without it (no per-user data is kept then).
Boolean EnsureUserStoreRoot(FileRecord* file);
// The field definitions' indexes are sound, or were mended; false for a read-only file whose
// indexes are missing.
Boolean DefinitionsPassCheck(FileRecord* file);
// The Today update of a guest when its host asks for it; for a writable local file the date
// of this opening, after the check against the previous one.
void StoreOpeningDate(FileRecord* file);

// A new database file: without a name in spec the New File dialog asks for one; the store is
// created and registered in a free slot of the file table. Errors are shown; false with
// *file nil when nothing was created.
Boolean CreateAndRegisterFile(FileRecord** file, FileSpec* spec);
