// The template chooser's pop-up values and list rows as the native fakes keep them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "list_control.h"

namespace fakes {
// The value each pop-up item answers (a test sets the category the user chooses).
std::map<int16_t, int16_t>& PopupValues();
std::vector<std::string> ListRows(ListHandle list);
}  // namespace fakes
