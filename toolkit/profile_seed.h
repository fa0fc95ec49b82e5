// Sections of HALVARD.INI that are missing are copied from the resource library's
// initialisation-file template (TEMPLATE 1).
#pragma once

#include "tb_types.h"

// True when the section exists afterwards. When HALVARD.INI has no keys in the
// section, the template is written to a temporary file ("INI" prefix), the section's
// keys are read from it and copied (values of at most 47 characters), and the file is
// deleted. False when the template lacks the section too, or cannot be read.
// buffer: 2048 bytes of scratch for the key names.
bool SeedProfileSection(const char* section, char* buffer);
