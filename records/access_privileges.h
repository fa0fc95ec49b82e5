// Access privileges: what the current user's password and groups allow.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// A layout's access for the current user: 0 none, 1 access, 2 read-only.
int16_t GetLayoutAccess(FileRecord* file, ConstStr255Param layoutKey);
// Gives a new layout's level the default layout access of every password of the main store.
void CopyDefaultLayoutAccess(FileNumber layoutLevel, FileNumber mainStore);

// The current password's access to a field of the file: 0 none, 1 may modify, 2 read-only.
int16_t FieldAccessible(ConstStr255Param fieldKey, FileRecord* file);
// The current password's privilege word of the file (bit 0x0200: may export records).
uint16_t GetPrivilegeWord(FileRecord* file);
