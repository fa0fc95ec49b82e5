// The spelling front-end's entries the program calls: the exported name, the bytes of
// arguments its standard call pops (the export's "@n"), and what the program takes as the
// result when the front-end lacks the entry.
#pragma once

#include <cstdint>

enum SpellerEntry : uint8_t {
  kSpInit,
  kSpFree,
  kSpLoadSpell,
  kSpUnloadSpell,
  kSpUpdateBallCursor,
  kSpFindBadWord,
  kSpOpenSpellDialog,
  kSpDoSpellDialog,
  kSpCloseSpellDialog,
  kSpInitAYT,
  kSpDestroyAYT,
  kSpFindLastWord,
  kSpSpellLastWord,
  kSpInstallDictionaries,
  kSpSpellingOptions,
  kSpEditUserDictionary,
  kSpUpdateRegistry,
  kSpEntryCount
};

struct SpellerEntryInfo {
  const char* name;
  uint8_t argumentBytes;
  int32_t missingResult;  // entries without a result ignore it
};

inline constexpr SpellerEntryInfo kSpellerEntries[kSpEntryCount] = {
    {"SPInitSpeller", 0, 0},
    {"FreeSpeller", 0, 0},
    {"SP_LoadSpell", 28, 1},
    {"SP_UnloadSpell", 8, 0},
    {"SP_UpdateBallCursor", 8, 0},
    {"SP_FindBadWord", 24, 0},
    {"SP_OpenSpellDialog", 20, 0},
    {"SP_DoSpellDialog", 32, 0},
    {"SP_CloseSpellDialog", 12, 0},
    {"SP_InitAYT", 4, 0xFFFF},
    {"SP_DestroyAYT", 4, 0},
    {"SP_FindLastWord", 12, 0},
    {"SP_SpellLastWord", 24, 0},
    {"SP_InstallDictionariesFull", 24, 0},
    {"SP_SpellingOptions", 8, 0},
    {"SP_EditUserDictionary", 32, 0},
    {"UpdateRegistryForDictionary", 0, 0},
};

// Byte offsets in the front-end's dialog record where the program stores its callbacks.
constexpr uint32_t kSpellRecordNextTextProc = 1086;
constexpr uint32_t kSpellRecordStatusProc = 1090;
constexpr uint32_t kSpellRecordReplaceProc = 1094;
