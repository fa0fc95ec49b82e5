// What the find-failure and file error alerts call in the shell and the script engine,
// recorded: file titles, the menu command that enters Find mode, pausing and halting.
#include <string>

#include "fakes.h"
#include "file_paths.h"
#include "record_layer_services.h"


void GetFileSpecTitle(const FileSpec* spec, Str255 title) {
  // The tests pass the title itself, as a Str255, for the FileSpec.
  const unsigned char* name = reinterpret_cast<const unsigned char*>(spec);
  title[0] = 0;
  if (name == nullptr) return;
  for (int i = 0; i <= name[0]; ++i) title[i] = name[i];
}

void DoMenuCommand(FileRecord*, int16_t menuId, int16_t item) {
  fakes::Log().push_back("DoMenuCommand " + std::to_string(menuId) + " " + std::to_string(item));
}

void PauseScript() { fakes::Log().push_back("PauseScript"); }
void HaltScript() { fakes::Log().push_back("HaltScript"); }
