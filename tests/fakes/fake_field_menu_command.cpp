// The command dispatch for browse tests that link no shell: a context-menu choice is logged
// as "DoMenuCommand menu item" (an object of its own, taken only when nothing else has it).
#include <string>

#include "command_dispatch.h"
#include "field_input_fakes.h"

void DoMenuCommand(FileRecord*, int16_t menuId, int16_t item) {
  fakes::FieldInputLog().push_back("DoMenuCommand " + std::to_string(menuId) + " " + std::to_string(item));
}
