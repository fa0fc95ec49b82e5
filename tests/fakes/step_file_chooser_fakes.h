// What the tests of ChooseStepFile set and read of fake_step_file_choosers.cpp.
#pragma once

#include <string>
#include <vector>

#include "error_numbers.h"
#include "tb_types.h"

namespace stepfilefakes {
std::vector<std::string>& Calls();
// 0: every chooser chooses; else they choose nothing (movie and picture answer it).
ErrorNumber& Outcome();
OSType& ChosenType();   // the format or type chosen (0: as it started)
int16_t& ChosenKind();  // the copy's kind chosen; for a picture, "store only a reference"
void Reset();
}  // namespace stepfilefakes
