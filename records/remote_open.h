// The search for the host of a file the user opens.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

// Whether the file spec names is hosted on the network; spec then names the hosted file (kind
// 3). With tryOtherName the name with and without the runtime document extension is tried.
Boolean LocateFileHost(FileSpec* spec, int16_t tryOtherName);
