// Where a file is hosted: the host record of a shared file's header, and the search for the
// host of a file the user opens.
#pragma once

#include "file_numbers.h"
#include "file_paths.h"
#include "tb_types.h"

// Writes the host record of a local store: the name under which it is shared (cut to 31)
// and this machine's host block, or all zero for a nil name. Nothing for a read-only number.
void WriteHostRecord(FileNumber fileNumber, ConstStr255Param name);
// False unless spec's file is of a version that keeps the record and is shared under a name;
// then spec takes that name and hostText the first entry of this machine's address type
// (empty without one).
Boolean ReadFileHost(FileSpec& spec, Str255 hostText);
// Whether the file spec names is hosted on the network; spec then names the hosted file (kind
// 3). With tryOtherName the name with and without the runtime document extension is tried.
Boolean LocateFileHost(FileSpec* spec, int16_t tryOtherName);
