// Windows: one named mutex for every process of every session of the program.
#include <windows.h>

#include "tb_profile_lock_seam.h"

namespace tb {
namespace {
constexpr char kMutexName[] = "HalvardProfileLock";
constexpr DWORD kWaitMs = 10000;  // an owner that died releases it as abandoned
}  // namespace

SharedProfileLock::SharedProfileLock() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kMutexName);
  if (mutex == nullptr) return;
  handle_ = mutex;
  DWORD r = WaitForSingleObject(mutex, kWaitMs);
  held_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

SharedProfileLock::~SharedProfileLock() {
  if (handle_ == nullptr) return;
  if (held_) ReleaseMutex(static_cast<HANDLE>(handle_));
  CloseHandle(static_cast<HANDLE>(handle_));
}
}  // namespace tb
