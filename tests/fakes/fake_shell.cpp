// The application shell, recorded: its two module releases, and its part of a fatal stop
// registered with the record layer as the shell registers it at start-up.
#include "fakes.h"
#include "module_binding.h"
#include "program_halt.h"

void* FrameWindow = nullptr;

void ReleaseSpellingModule() { fakes::Log().push_back("ReleaseSpellingModule"); }
void ReleaseResourceLibrary() { fakes::Log().push_back("ReleaseResourceLibrary"); }

namespace fakes {

void RegisterShellFatalExit() {
  FatalExitProcs procs;
  procs.destroyFrame = [] { Log().push_back("DestroyFrameWindow"); };
  procs.releaseModules = [] {
    ReleaseSpellingModule();
    ReleaseResourceLibrary();
  };
  SetFatalExitProcs(procs);
}

}  // namespace fakes
