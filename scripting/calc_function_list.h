// The function list of the Specify Calculation dialog: the prototypes of the built-in
// functions by name, by category under headings, one category, or the Status function's flags.
#pragma once

#include <cstdint>

#include "list_control.h"
#include "tb_types.h"

struct FileRecord;

// Views of the list: the entries of the View pop-up less one.
constexpr int16_t kFunctionsByName = 0;
constexpr int16_t kFunctionsByType = 1;
constexpr int16_t kFunctionsStatus = 13;

// Deletes every row and fills the list for the view; the file's list separator replaces every
// "," of the prototypes. The separator view (2) and unknown views leave it empty.
void FillFunctionList(FileRecord* file, ListHandle list, int16_t view);
