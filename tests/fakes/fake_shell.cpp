// The application shell, recorded.
#include "app_globals.h"
#include "fakes.h"
#include "module_binding.h"

void* FrameWindow = nullptr;

void ReleaseSpellingModule() { fakes::Log().push_back("ReleaseSpellingModule"); }
void ReleaseResourceLibrary() { fakes::Log().push_back("ReleaseResourceLibrary"); }
