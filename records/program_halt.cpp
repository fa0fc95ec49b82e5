#include "program_halt.h"

#include <cstdlib>

namespace {
ProgramHaltProc gHaltProc = nullptr;
}

void SetProgramHaltProc(ProgramHaltProc proc) { gHaltProc = proc; }

void HaltProgram(int32_t exitCode) {
  if (gHaltProc != nullptr) {
    gHaltProc(exitCode);
    return;
  }
  std::exit(exitCode);
}
