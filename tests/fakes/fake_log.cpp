/*
 * Holds the call log that fakes append to and puts the shared test state back to its start. Reset
 * installs RecordHalt as the halt procedure, which keeps the exit code for HaltCode and logs it,
 * with -1 meaning no halt yet.
 */
#include <cstring>

#include "fakes.h"
#include "program_halt.h"

namespace fakes {

namespace {
int32_t gHaltCode = -1;
void RecordHalt(int32_t exitCode) {
  gHaltCode = exitCode;
  Log().push_back("HaltProgram " + std::to_string(exitCode));
}
}  // namespace

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string Text(const unsigned char* s) {
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

int32_t HaltCode() { return gHaltCode; }

void (*&ResetDialogsHook())() {
  static void (*hook)() = nullptr;
  return hook;
}

void ResetRecords();
void ResetRecordServices();
void RegisterShellFatalExit();

namespace {
int gIdleCallsLeft = -1;
void (*gIdleHook)() = nullptr;
}
void StopProgressAfter(int calls) { gIdleCallsLeft = calls; }
void SetProgressIdleHook(void (*hook)()) { gIdleHook = hook; }
bool ProgressGoesOn() {
  // The hook runs before the count is read, so it can itself call StopProgressAfter. A count of 2
  // allows two more calls and then answers false; a negative count sets no limit.
  if (gIdleHook != nullptr) gIdleHook();
  if (gIdleCallsLeft < 0) return true;
  if (gIdleCallsLeft == 0) return false;
  gIdleCallsLeft--;
  return true;
}

void Reset() {
  Log().clear();
  if (ResetDialogsHook()) ResetDialogsHook()();
  ResetRecords();
  ResetRecordServices();
  gHaltCode = -1;
  SetProgramHaltProc(RecordHalt);
  RegisterShellFatalExit();
  StopProgressAfter(-1);
  SetProgressIdleHook(nullptr);
}

}  // namespace fakes
