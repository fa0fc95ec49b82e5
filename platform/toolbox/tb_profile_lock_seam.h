// Seam: the lock that every process of the program takes around a read-modify-write of
// a shared HALVARD.INI value (a named mutex under Windows, a process lock natively).
#pragma once

namespace tb {
class SharedProfileLock {
 public:
  SharedProfileLock();
  ~SharedProfileLock();
  SharedProfileLock(const SharedProfileLock&) = delete;
  SharedProfileLock& operator=(const SharedProfileLock&) = delete;
  bool held() const { return held_; }

 private:
  void* handle_ = nullptr;
  bool held_ = false;
};
}  // namespace tb
