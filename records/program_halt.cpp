/*
 * Ends the process with an exit code unless a replacement procedure is installed, and runs
 * fatal-stop teardown through registered pointers, which start out null.
 */
#include "program_halt.h"

#include <cstdlib>

namespace {
ProgramHaltProc gHaltProc = nullptr;
FatalExitProcs gFatalExitProcs = {nullptr, nullptr};
}  // namespace

void SetProgramHaltProc(ProgramHaltProc proc) { gHaltProc = proc; }

void HaltProgram(int32_t exitCode) {
  if (gHaltProc != nullptr) {
    gHaltProc(exitCode);
    // A replacement may return, and then HaltProgram returns to its caller too.
    return;
  }
  std::exit(exitCode);
}

void SetFatalExitProcs(const FatalExitProcs& procs) { gFatalExitProcs = procs; }

void DestroyFrameForFatalExit() {
  if (gFatalExitProcs.destroyFrame != nullptr) gFatalExitProcs.destroyFrame();
}

void ReleaseModulesForFatalExit() {
  if (gFatalExitProcs.releaseModules != nullptr) gFatalExitProcs.releaseModules();
}
