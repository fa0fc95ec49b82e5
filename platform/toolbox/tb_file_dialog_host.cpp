// Native build: no dialogs, so no choice is made and the controls are empty.
#include <cstring>

#include "tb_file_dialog.h"

extern "C" {
void ML_StdFileCustom(int16_t, ConstStr255Param, ConstStr255Param, const char*, void*,
                      const StdFileOptions*, StdFileReply* reply) {
  if (reply) std::memset(reply, 0, sizeof *reply);
}
void ML_StdFileAddChoice(void*, int16_t, ConstStr255Param) {}
int16_t ML_StdFileGetChoice(void*, int16_t) { return -1; }
void ML_StdFileSetChoice(void*, int16_t, int16_t) {}
void ML_StdFileGetName(void*, Str255 name) {
  if (name) name[0] = 0;
}
void ML_StdFileSetName(void*, ConstStr255Param) {}
void ML_StdFileEnd(void*) {}
}  // extern "C"
