// The name of the database file a foreign file is converted into.
#pragma once

#include "tb_types.h"

struct FileSpec;

// The foreign file's name without its extension (from the first '.' on, unless the name
// starts with it) and with the document extension; when a file of that name is in the
// same folder, " Converted" is added, then " 2", " 3" ... until the name is free.
void SuggestConvertedFileName(const FileSpec& foreign, Str255 name);
// Asks for the new file with that name suggested; the chosen file replaces *spec. Cancel
// reports the silent error 1 and answers false.
Boolean AskConvertedFileName(FileSpec* spec);
