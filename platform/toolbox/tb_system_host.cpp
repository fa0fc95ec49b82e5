// Native build: no sound, keyboard, windows or dialogs.
#include <cstring>

#include "tb_system.h"

extern "C" {
void SysBeep(int16_t) {}
void GetKeys(KeyMap keys) {
  if (keys) std::memset(keys, 0, sizeof(KeyMap));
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
}
