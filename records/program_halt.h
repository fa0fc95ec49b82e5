// The end of the program after a fatal error. Tests install their own procedure so that
// the halt is recorded instead of ending the test.
#pragma once

#include <cstdint>

typedef void (*ProgramHaltProc)(int32_t exitCode);

// nil restores the real halt.
void SetProgramHaltProc(ProgramHaltProc proc);
void HaltProgram(int32_t exitCode);

// The shell's part of a fatal stop, registered by the shell at start-up so that this layer
// never calls into it by name: destroyFrame tears the frame window down before the engine
// stops; releaseModules releases the spelling front-end and then the resource library after
// it. Either may be nil (nothing to do, as before the shell registers).
typedef void (*FatalExitProc)();
struct FatalExitProcs {
  FatalExitProc destroyFrame;
  FatalExitProc releaseModules;
};
void SetFatalExitProcs(const FatalExitProcs& procs);
// Calls the registered procedure when there is one.
void DestroyFrameForFatalExit();
void ReleaseModulesForFatalExit();
