// The open-file searches the host side of the guest protocol needs. The open-file table
// provides them.
#pragma once

#include "file_record.h"
#include "tb_types.h"

// The first open file whose name, cut to its first 31 characters, equals name (case and
// diacritics as the system compares names); nil when none.
FileRecord* FindOpenFileByName(ConstStr255Param name);
// The open file whose main file number is fileNumber; nil when none.
FileRecord* FindOpenFileByNumber(FileNumber fileNumber);
