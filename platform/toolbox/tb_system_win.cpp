// Windows: beep, keyboard state, invalidation, the common file dialog and the locale.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>

#include "tb_file_dialog.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

// Answers small toolbox requests through Windows calls: beep, held keys, repainting, file dialogs,
// region code, stack space and timers. The functions keep no state here between calls.
// StdFileOpenDialog repeats ML_StdFile until the caller's filter is satisfied or the dialog gives
// no file. GetMacCountryCodeFromWin tests English and certain regional variants first, then looks
// up the primary language in the table.
struct CountryOfLanguage {
  WORD language;
  int16_t region;
};
constexpr CountryOfLanguage kCountries[] = {
    {LANG_FRENCH, 1},     {LANG_GERMAN, 3},  {LANG_ITALIAN, 4},    {LANG_DUTCH, 5},
    {LANG_SWEDISH, 7},    {LANG_SPANISH, 8}, {LANG_DANISH, 9},     {LANG_PORTUGUESE, 10},
    {LANG_NORWEGIAN, 12}, {LANG_HEBREW, 13}, {LANG_JAPANESE, 14},  {LANG_ARABIC, 16},
    {LANG_FINNISH, 17},   {LANG_GREEK, 20},  {LANG_ICELANDIC, 21}, {LANG_TURKISH, 24},
};

}  // namespace

extern "C" {

void SysBeep(int16_t) { MessageBeep(MB_OK); }

void GetKeys(KeyMap keys) {
  if (!keys) return;
  std::memset(keys, 0, sizeof(KeyMap));
  keys[0] = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0;
  keys[1] = (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0;
  // The low bit is the toggle state, so Caps Lock counts as set while it is switched on; the other
  // keys test the high bit, which means held down.
  keys[2] = (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
  keys[3] = (GetKeyState(VK_MENU) & 0x8000) ? 1 : 0;
}

void ML_InvalRect(void* window, const Rect* r) {
  if (!window) return;
  if (!r) {
    InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
    return;
  }
  RECT rc{r->left, r->top, r->right, r->bottom};
  InvalidateRect(static_cast<HWND>(window), &rc, FALSE);
}

void ML_StdFile(int16_t mode, ConstStr255Param prompt, ConstStr255Param suggestedName,
                const char* filterList, void* owner, StdFileReply* reply) {
  ML_StdFileCustom(mode, prompt, suggestedName, filterList, owner, nullptr, reply);
}

void StdFileOpenDialog(ConstStr255Param prompt, StdFileFilterProc filter, const char* typeList,
                       ConstStr255Param templateName, StdFileReply* reply) {
  if (!reply) return;
  for (;;) {
    ML_StdFile(kStdFileOpen, prompt, templateName, typeList, GetActiveWindow(), reply);
    // Ends when no file was chosen, when there is no filter, or when the filter returns 0; a
    // non-zero answer refuses the file.
    if (!reply->good || !filter || !filter(reply->path)) return;
    MessageBeep(MB_OK);  // a file the caller refuses: ask again
  }
}

int16_t GetMacCountryCodeFromWin(void) {
  LCID lcid = GetUserDefaultLCID();
  WORD lang = PRIMARYLANGID(LANGIDFROMLCID(lcid));
  WORD sub = SUBLANGID(LANGIDFROMLCID(lcid));
  if (lang == LANG_ENGLISH) {
    if (sub == SUBLANG_ENGLISH_UK) return 2;
    if (sub == SUBLANG_ENGLISH_AUS) return 15;
    return 0;
  }
  // The variants must come before the table, which knows only primary languages: Swiss French
  // would otherwise give 1 instead of 18.
  if (lang == LANG_FRENCH && sub == SUBLANG_FRENCH_CANADIAN) return 11;
  if (lang == LANG_FRENCH && sub == SUBLANG_FRENCH_SWISS) return 18;
  if (lang == LANG_GERMAN && sub == SUBLANG_GERMAN_SWISS) return 19;
  for (const auto& c : kCountries)
    if (c.language == lang) return c.region;
  return 0;
}

uint32_t ML_StackBytesLeft(void) {
  // The reservation's base is the hard limit; the pages just above it are the guard and
  // the system's overflow reserve, which the program must never reach.
  constexpr uintptr_t kReserveAboveBase = 0x4000;
  MEMORY_BASIC_INFORMATION info;
  void* here = __builtin_frame_address(0);
  if (VirtualQuery(here, &info, sizeof info) == 0) return 0;
  // AllocationBase is the low end of the whole stack reservation, and the stack grows down towards
  // it. With a base of 0x100000 and a frame at 0x1F0000, the limit is 0x104000 and 0xEC000 bytes
  // are left.
  uintptr_t limit = reinterpret_cast<uintptr_t>(info.AllocationBase) + kReserveAboveBase;
  uintptr_t at = reinterpret_cast<uintptr_t>(here);
  // At or below the limit the answer is 0; the unsigned subtraction would otherwise wrap to a huge
  // value.
  return at > limit ? uint32_t(at - limit) : 0;
}

}  // extern "C"

extern "C" {
Boolean ML_StopTimer(void* window, uint32_t id) {
  return KillTimer(static_cast<HWND>(window), id) ? 1 : 0;
}
Boolean ML_StartTimer(void* window, uint32_t id, uint32_t milliseconds) {
  // With no callback given, the timer reports through WM_TIMER messages to the window.
  return SetTimer(static_cast<HWND>(window), id, milliseconds, nullptr) ? 1 : 0;
}
}  // extern "C"
