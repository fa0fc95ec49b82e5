// The open-file searches the host side of the guest protocol needs, and the titles of file
// specifications that alerts show. The open-file table provides them.
#pragma once

#include "file_record.h"
#include "tb_types.h"

// The first open file whose name, cut to its first 31 characters, equals name (case and
// diacritics as the system compares names); nil when none.
FileRecord* FindOpenFileByName(ConstStr255Param name);

struct FileSpec;
// The name to show for a file.
void GetFileSpecTitle(const FileSpec* spec, Str255 title);
