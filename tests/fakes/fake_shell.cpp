// The application shell, recorded: its two module releases, and its part of a fatal stop
// registered with the record layer as the shell registers it at start-up.
#include "fakes.h"
#include "module_binding.h"
#include "program_halt.h"

void* FrameWindow = nullptr;

void UnbindSpellingLibrary() { fakes::Log().push_back("UnbindSpellingLibrary"); }
void FreeResourceLibrary() { fakes::Log().push_back("FreeResourceLibrary"); }

namespace fakes {

void RegisterShellFatalExit() {
  FatalExitProcs procs;
  procs.destroyFrame = [] { Log().push_back("DestroyFrameWindow"); };
  procs.releaseModules = [] {
    UnbindSpellingLibrary();
    FreeResourceLibrary();
  };
  SetFatalExitProcs(procs);
}

}  // namespace fakes
