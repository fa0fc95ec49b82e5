// The writing child process the crash test starts and kills, one file per platform: a forked
// child on POSIX, a second copy of the test program on Win32.
#pragma once
#include <stdint.h>

#include <string>

namespace enginetest {

struct CrashChild;

// The child's own loop (engine_crash_test.cpp), never returning: opens `path`, applies
// batches from `from` on, flushes after each and reports its number through `report`.
[[noreturn]] void RunCrashChild(const std::string& path, uint32_t seed, uint32_t from,
                                void (*report)(uint32_t seq));

// nullptr when no child could be started.
CrashChild* StartCrashChild(const std::string& path, uint32_t seed, uint32_t from);
// The next flush it reported, waiting for it; false once it is gone and every report read.
bool NextCrashReport(CrashChild* child, uint32_t* seq);
// Kills it and waits for its end: false when it had ended by itself (its status in `status`).
bool KillCrashChild(CrashChild* child, int* status);
// Closes what is left of it (after a kill and the last report).
void EndCrashChild(CrashChild* child);
void PauseMicroseconds(uint32_t us);

}  // namespace enginetest
