// The import type of a file: from its extension, failing that from its first bytes.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

// 'ZTDB' for a FileSpec on a host and for a file that cannot be opened (the database open that
// follows reports why); else the type its extension names; else the type its content
// shows (signatures of the first 255 bytes, then the counts of commas, tabs and quotes of
// its first four lines); 'ALL ' never comes back for a file that was read.
OSType DetectFileType(const FileSpec& spec);
