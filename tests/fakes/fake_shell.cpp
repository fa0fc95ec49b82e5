// The application shell, recorded.
#include "app_globals.h"
#include "fakes.h"
#include "module_binding.h"

void* FrameWindow = nullptr;

void UnbindSpellingLibrary() { fakes::Log().push_back("UnbindSpellingLibrary"); }
void FreeResourceLibrary() { fakes::Log().push_back("FreeResourceLibrary"); }
