// The host record of a shared file's header (460 bytes at offset 1024, outside the store).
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
