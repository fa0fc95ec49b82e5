// The engine record layer: record primitives addressed by FileNumber, local or on a host.
// (Only the routines used so far are declared here.)
#pragma once

#include <cstdint>

#include "file_number.h"
#include "tb_types.h"

// value: a Str255. True when the record was found.
Boolean DbGet(FileNumber fileNumber, const unsigned char* key, unsigned char* value);
Boolean DbPut(FileNumber fileNumber, const unsigned char* key, const unsigned char* value);
// The name the engine keeps for a local store; nil for reserved numbers and numbers on a host.
const char* DbFileName(FileNumber fileNumber);
void DbStopEngine();
