// The file an import reads: the one a script step carries, else the user's choice.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

// Import Records asks with these Open File dialog options.
constexpr uint16_t kImportOpenOptions = 0x34;

// A script step that carries a file gives it and its type when the file exists (a FileSpec on
// a host always does); a missing one is reported (100, with its title) and the user is
// asked instead. The dialog is not shown while a script captures errors after error 100
// or 803: the choice fails. A file chosen in the dialog clears the script's last error.
Boolean ChooseImportFile(uint16_t openOptions, OSType* type, FileSpec* spec);
