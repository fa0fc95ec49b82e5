// The documents the program was started with, or was handed later: the command line read
// as a list of files, with "/p" asking for them to be printed.
#pragma once

#include <stdint.h>

#include "tb_api.h"
#include "tb_types.h"

enum { kAppFilesOpen = 0, kAppFilesPrint = 1 };
enum { kAppFilePathSize = 260 };

// One document of the command line: its path as given (quotes taken off), zero-terminated
// in the Windows character set; empty once the entry has been cleared or when the path
// does not fit.
typedef struct AppFile {
  char path[kAppFilePathSize];
} AppFile;

TB_BEGIN_C
// message: kAppFilesPrint when the line holds "/p" (any case), else kAppFilesOpen; count:
// the documents. A path in double quotes may hold blanks; an unclosed quote runs to the
// end. Counting a line starts a new round: every entry is uncleared again.
void ML_CountAppFiles(const char* commandLine, int16_t* message, int16_t* count);
// Entry index (1 .. count) of the line last counted; an index out of range or cleared
// gives an empty path.
void ML_GetAppFiles(int16_t index, AppFile* file);
// Marks the entry as done.
void ClrAppFiles(int16_t index);
TB_END_C
