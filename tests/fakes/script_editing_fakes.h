// What the script editing dialogs ask of neighbours their window tests do not link,
// recorded: the step option dialogs, the keep-or-replace question, the engine's halt and
// perform (the layouts menu of two layouts is fake_script_layouts_menu.cpp).
#pragma once

#include <string>
#include <vector>

namespace script_editing_fakes {

extern std::vector<std::string> calls;
extern bool keepSettings;  // the answer of the keep-or-replace question (false: Cancel)
void Reset();

}  // namespace script_editing_fakes
