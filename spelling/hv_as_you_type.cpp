// Checking as the user types: the break table from the library's resources, the start of
// the last run, and the check of the word completed since the last call.
#include <cstring>

#include "hv_library.h"
#include "sp_break_table.h"

namespace {

// The table's bytes, or none when the handle is 0 or cannot be locked (C-locale rules then).
struct LockedTable {
  explicit LockedTable(HGLOBAL handle) : handle(handle) {
    bytes = handle ? static_cast<const uint8_t*>(GlobalLock(handle)) : nullptr;
  }
  ~LockedTable() {
    if (bytes) GlobalUnlock(handle);
  }
  HGLOBAL handle;
  const uint8_t* bytes;
};

// A resource's bytes and size; none when it is missing.
const uint8_t* ResourceBytes(const char* type, const char* name, DWORD* size) {
  HRSRC found = FindResourceA(HvState().instance, name, type);
  HGLOBAL loaded = found ? LoadResource(HvState().instance, found) : nullptr;
  *size = found ? SizeofResource(HvState().instance, found) : 0;
  return loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
}

}  // namespace

bool LoadBreakTable(uint8_t* table) {
  DWORD breakSize = 0, abbreviationSize = 0;
  const uint8_t* breaks = ResourceBytes("BREAKCHARS", "BreakChars", &breakSize);
  const uint8_t* abbreviation = ResourceBytes("ABBREVCHAR", "AbbrevChar", &abbreviationSize);
  FillBreakTable(table, breaks, int32_t(breakSize), abbreviation && abbreviationSize ? abbreviation[0] : 0);
  return breaks != nullptr;
}

HV_API int SP_InitAYT(HGLOBAL* table) {
  if (!table) return 1;
  *table = GlobalAlloc(GHND, kBreakTableSize);
  auto* bytes = *table ? static_cast<uint8_t*>(GlobalLock(*table)) : nullptr;
  if (!bytes) return 1;
  const bool filled = LoadBreakTable(bytes);
  GlobalUnlock(*table);
  return filled ? 0 : 1;
}

HV_API int SP_DestroyAYT(HGLOBAL table) {
  if (table) GlobalFree(table);
  return 0;
}

HV_API int SP_FindLastWord(const uint8_t* text, int length, HGLOBAL table) {
  LockedTable locked(table);
  return FindLastRunStart(text, length, locked.bytes);
}

HV_API int SP_SpellLastWord(const uint8_t* text, int length, int16_t* position, int16_t* wordStart,
                            int16_t* wordLength, HGLOBAL table) {
  LockedTable locked(table);
  char word[kLongestCheckedWord + 1];
  if (!TakeCompletedWord(text, length, position, locked.bytes, word, wordStart, wordLength)) return 0;
  return word[0] ? SpellSessionWord(word) : 0;
}
