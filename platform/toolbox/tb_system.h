// Beep, keyboard state, window invalidation, the standard file dialog and the country.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// GetKeys fills 16 bytes; non-zero means held: [0] Control, [1] Shift, [2] Caps Lock,
// [3] Alt. The other bytes are 0.
typedef uint8_t KeyMap[16];

// Reply of the standard file dialog: the good flag, then the chosen file as a Windows
// path (code page 1252, zero-terminated) and its name in the Macintosh set.
struct StdFileReply {
  Boolean good;
  Boolean replacing;
  char path[260];
  Str255 name;
};

// True when the file should not be chosen (the dialog then stays open).
typedef Boolean (*StdFileFilterProc)(const char* path);

constexpr int16_t kStdFileOpen = 0;
constexpr int16_t kStdFileSave = 1;

TB_BEGIN_C
void SysBeep(int16_t duration);
void GetKeys(KeyMap keys);
void ML_InvalRect(void* window, const Rect* rect);
// mode kStdFileOpen or kStdFileSave; filterList in the common-dialog form (pairs of
// zero-terminated texts ending with an extra zero) or nil; suggestedName (Save) may be
// nil. The native build returns good = false.
void ML_StdFile(int16_t mode, ConstStr255Param prompt, ConstStr255Param suggestedName,
                const char* filterList, void* owner, StdFileReply* reply);
void StdFileOpenDialog(ConstStr255Param prompt, StdFileFilterProc filter, const char* typeList,
                       ConstStr255Param templateName, StdFileReply* reply);
// Macintosh region code of the Windows user locale (0 United States).
int16_t GetMacCountryCodeFromWin(void);
// Bytes of stack left to the calling thread below its caller's frame, down to the
// thread's real limit (its whole reservation, less the guard pages).
uint32_t ML_StackBytesLeft(void);
// A window's timer of that id: stopped (true when it was running) and started (replacing
// one of the same id). Natively timers are kept in a table and never fire.
Boolean ML_StopTimer(void* window, uint32_t id);
Boolean ML_StartTimer(void* window, uint32_t id, uint32_t milliseconds);
TB_END_C
