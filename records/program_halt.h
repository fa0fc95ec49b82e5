// The end of the program after a fatal error. Tests install their own procedure so that
// the halt is recorded instead of ending the test.
#pragma once

#include <cstdint>

typedef void (*ProgramHaltProc)(int32_t exitCode);

// nil restores the real halt.
void SetProgramHaltProc(ProgramHaltProc proc);
void HaltProgram(int32_t exitCode);
