// The data blocks of steps: big records in [17][5][K][7], each under a SerialKey that the
// step keeps in its StepParams area. Numbers inside a block are stored big-endian; each
// block kind has its own swapper.
#pragma once

#include "file_numbers.h"
#include "script_step.h"
#include "tb_types.h"

struct FileRecord;

// Only for a step with bit 14 and a data handle: writes the handle as one big record under
// the next SerialKey of level [7] below scriptLevel (made when missing) and keeps the key
// in the step. True when written.
Boolean StoreStepData(ScriptStep* step, FileNumber scriptLevel);
// Reads the block of data key from store slot 3 of the file into a new handle the caller
// disposes. False (block nil) when the key is empty or nothing is stored.
Boolean LoadStepData(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* block);
