// Native build: no sound, windows or dialogs; the keys held are the scripted mouse's.
#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "tb_mouse_seam.h"
#include "tb_system.h"

extern "C" {
void SysBeep(int16_t) {}
// The keys of the scripted mouse sample (tb_mouse.h); none held otherwise.
void GetKeys(KeyMap keys) {
  if (!keys) return;
  std::memset(keys, 0, sizeof(KeyMap));
  tb::ScriptedKeys(keys);
}
void ML_InvalRect(void*, const Rect*) {}
void ML_StdFile(int16_t, ConstStr255Param, ConstStr255Param, const char*, void*,
                StdFileReply* reply) {
  if (reply) std::memset(reply, 0, sizeof *reply);
}
void StdFileOpenDialog(ConstStr255Param, StdFileFilterProc, const char*, ConstStr255Param,
                       StdFileReply* reply) {
  if (reply) std::memset(reply, 0, sizeof *reply);
}
int16_t GetMacCountryCodeFromWin(void) { return 0; }
uint32_t ML_StackBytesLeft(void) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0, guard = 0;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_getguardsize(&attr, &guard);
  pthread_attr_destroy(&attr);
  // The frame address is the real stack even where locals live elsewhere (sanitizers).
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t limit = reinterpret_cast<uintptr_t>(low) + guard;
  return here > limit ? uint32_t(here - limit) : 0;
}
}

namespace {
std::map<std::pair<void*, uint32_t>, uint32_t>& Timers() {
  static std::map<std::pair<void*, uint32_t>, uint32_t> timers;
  return timers;
}
}  // namespace

extern "C" {
Boolean ML_StopTimer(void* window, uint32_t id) { return Timers().erase({window, id}) ? 1 : 0; }
Boolean ML_StartTimer(void* window, uint32_t id, uint32_t milliseconds) {
  Timers()[{window, id}] = milliseconds;
  return 1;
}
}  // extern "C"
