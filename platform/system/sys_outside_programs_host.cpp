// The native side: no shell associations, no DDE, no mail system and no serial ports.
#include "sys_outside_programs.h"

namespace {
constexpr uint32_t kNoDdeLibrary = 0x4003;  // not initialised
// The shell's code for a file type without an associated program; at 32 or below, it counts as a
// failure.
constexpr int32_t kNoAssociation = 31;
}  // namespace

int32_t SysShellExecute(const char*, const char*, const char*, const char*, int16_t) {
  return kNoAssociation;
}
// An instance of 0 marks that there is nothing to uninitialise later.
uint32_t SysDdeInitialize(uint32_t* instance, uintptr_t*) {
  *instance = 0;
  return kNoDdeLibrary;
}
uint32_t SysDdeConnect(uint32_t, const char*, const char*) { return kNoDdeLibrary; }
uint32_t SysDdeExecute(uint32_t, const char*, uint32_t) { return kNoDdeLibrary; }
void SysDdeDisconnect() {}
void SysDdeUninitialize(uint32_t) {}
int16_t SysMailSystemInUse() { return 0; }
// The same answer whatever system is named, in line with SysMailSystemInUse, which reports none.
int32_t SysSendMail(int16_t, const SysMailMessage*, Boolean) { return kSysMailNotSent; }
void SysMailSentBeep() {}
uintptr_t SysOpenSerialPort(const char*, uint32_t) { return 0; }
// SysOpenSerialPort gives no port, so there is nothing a write could reach.
Boolean SysWriteSerialPort(uintptr_t, const char*, uint32_t) { return false; }
void SysCloseSerialPort(uintptr_t) {}
