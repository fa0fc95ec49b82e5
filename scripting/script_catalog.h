// Access to a file's scripts by key. (Declared here for the engine; the catalogue is not
// built yet.)
#pragma once

#include "tb_types.h"

struct FileRecord;

// True when the script is present in the file's store slot 3 (for a guest after its copy
// was refreshed from the host when refresh is set).
Boolean FetchScript(FileRecord* file, const unsigned char* scriptKey, Boolean refresh);
