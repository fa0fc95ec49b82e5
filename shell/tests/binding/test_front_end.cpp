// A stand-in spelling front-end for the binding tests: each entry counts its calls and
// answers 100 + its place in the program's entry table; the .def leaves SP_FindLastWord out.
#include <windows.h>

#include <cstdint>

extern "C" {
// Indexed by an entry's place in the table, and zero when the module is loaded.
int gCalls[17];
int* __stdcall TestFrontEndCalls() { return gCalls; }

// Answers 1 instead of 100, and the binding goes on to succeed with that result.
int __stdcall SPInitSpeller() { return ++gCalls[0], 1; }
int __stdcall FreeSpeller() { return ++gCalls[1], 101; }
int __stdcall SP_LoadSpell(const char*, const char*, int, int, uint8_t*, uint8_t*, int) { return ++gCalls[2], 102; }
int __stdcall SP_UnloadSpell(uint8_t*, uint8_t*) { return ++gCalls[3], 103; }
int __stdcall SP_UpdateBallCursor(int, int) { return ++gCalls[4], 104; }
int __stdcall SP_FindBadWord(const char*, int, void*, int32_t*, int32_t*, int) { return ++gCalls[5], 105; }
// The record is zeroed memory that the test frees with GlobalFree. Its 1102 bytes leave room for
// the three 4-byte callbacks from offset 1086, which end at 1098.
uint8_t* __stdcall SP_OpenSpellDialog(uint8_t** record, int, int, int, int32_t* rect) {
  ++gCalls[6];
  *record = static_cast<uint8_t*>(GlobalAlloc(GPTR, 1102));
  for (int i = 0; i < 4; ++i) rect[i] += 10;
  return *record;
}
int __stdcall SP_DoSpellDialog(uint8_t*, const char* label, const char*, int32_t, int32_t, int, int, HWND) {
  ++gCalls[7];
  // A Pascal string would begin with its length byte, 5, and give 0 here.
  return label[0] == 'W' ? 107 : 0;  // the label arrives as a C text
}
int __stdcall SP_CloseSpellDialog(uint8_t*, uint8_t* shown, int32_t* rect) {
  ++gCalls[8];
  *shown = 1;
  for (int i = 0; i < 4; ++i) rect[i] = 5 + i;
  return 108;
}
// The commas run left to right: the caller's table is cleared, the call counted, and 109 returned.
int __stdcall SP_InitAYT(HGLOBAL* table) { return *table = nullptr, ++gCalls[9], 109; }
int __stdcall SP_DestroyAYT(HGLOBAL) { return ++gCalls[10], 110; }
// Reached only if it were exported after all; 111 and a count of 1 would then give it away.
int __stdcall SP_FindLastWord(const uint8_t*, int, HGLOBAL) { return ++gCalls[11], 111; }
int __stdcall SP_SpellLastWord(const uint8_t*, int, int16_t*, int16_t*, int16_t*, HGLOBAL) { return ++gCalls[12], 112; }
int __stdcall SP_InstallDictionariesFull(char*, char*, int16_t*, int16_t*, int, int) { return ++gCalls[13], 113; }
int __stdcall SP_SpellingOptions(int16_t*, int16_t*) { return ++gCalls[14], 114; }
int __stdcall SP_EditUserDictionary(const char*, const char*, int, int, uint8_t*, uint8_t*, int, int) {
  return ++gCalls[15], 115;
}
void __stdcall UpdateRegistryForDictionary() { ++gCalls[16]; }
}
