// Native build: the program is one process here, so a process-wide mutex serves.
#include <mutex>

#include "tb_profile_lock_seam.h"

namespace tb {
namespace {
std::mutex gLock;
}

SharedProfileLock::SharedProfileLock() {
  gLock.lock();
  held_ = true;
}

SharedProfileLock::~SharedProfileLock() {
  if (held_) gLock.unlock();
}
}  // namespace tb
