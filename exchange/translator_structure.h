// The structure a translator describes for a new file (selector 201, read once per open):
// fields with their options, value lists and formulas.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Whether the open source is read through a loaded translator.
Boolean SourceHasTranslator(void);
// Reads the stream into the file until it ends (350), the translator gives no answer it
// knows, or the user stops; fields made so far stay. The first field begins the structure
// change; the end of the fields (303) or of the stream completes the formulas and ends it.
// Returns the fields made.
int32_t ReadTranslatorStructure(FileRecord* file);
