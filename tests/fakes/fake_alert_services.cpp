// What the find-failure and file error alerts call in the shell and the script engine,
// recorded: the menu command that enters Find mode, pausing and halting.
#include <string>

#include "fakes.h"
#include "file_paths.h"
#include "record_layer_services.h"


void DoMenuCommand(FileRecord*, int16_t menuId, int16_t item) {
  fakes::Log().push_back("DoMenuCommand " + std::to_string(menuId) + " " + std::to_string(item));
}

void PauseScript() { fakes::Log().push_back("PauseScript"); }
void HaltScript() { fakes::Log().push_back("HaltScript"); }
