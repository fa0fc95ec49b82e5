// The Open File dialog of the program. (Only what is used so far is declared here; the
// open dialog's part of the record layer provides it.)
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

// Asks for a file with the given option bits; the chosen list position becomes the type
// code. False when the user cancelled.
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec);
