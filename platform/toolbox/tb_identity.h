// Who runs the program and where the maker's shared files live.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// The name of the logged-on user (code page 1252, zero-terminated, at most size - 1
// bytes). Returns its length; 0, with buffer empty, when the system gives none.
int32_t GetHalvardUserName(char* buffer, int32_t size);
// The maker's shared folder, without a trailing separator: [Halvard] "Halvard Directory"
// of HALVARD.INI when it names an existing folder, else the program's own folder, so a
// fresh installation starts. Returns the length; 0, with buffer empty, when the folder
// does not fit in size - 1 bytes.
int32_t GetHalvardDir(char* buffer, int32_t size);
// The folder of the running program, without a trailing separator; the same results.
int32_t GetProgramFolder(char* buffer, int32_t size);
TB_END_C
