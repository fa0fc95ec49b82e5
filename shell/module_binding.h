// Late-bound modules of the shell: the resource library and the spelling front-end.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Loads ZTRSRC.DLL from the program's own folder (never the current folder or the search
// path) and hands it to the toolbox layer. False, with nothing loaded, when the file is
// missing or not loadable, or when the toolbox layer refuses it (after telling the user).
Boolean LoadResourceLibrary();
// Frees the resource library and clears ResourceInstance; nothing when none is loaded.
void FreeResourceLibrary();

// Binds the spelling front-end; false when it cannot be loaded (start-up then stops).
Boolean BindSpellingLibrary();
// Frees the spelling front-end; nothing when it is not bound.
void UnbindSpellingLibrary();

// The spelling front-end's entries, looked up by name at each call; an entry that is
// missing gives the result named. Texts are in the Windows character set, except where a
// wrapper converts (SpellerFindLastWord and SpellerSpellLastWord take the program's set
// and convert in place and back).
int32_t SpellerLoadSpell(const char* mainPath, const char* userPath, int32_t a, int32_t b,
                         uint8_t* mainPresent, uint8_t* userPresent, int32_t handle);  // 1
int32_t SpellerUnloadSpell(uint8_t* mainPresent, uint8_t* userPresent);               // 0
// Non-zero when a questionable word was found at *wordOffset (*wordLength bytes);
// *wordsChecked counts the words checked before it.
int32_t SpellerFindBadWord(const char* text, int32_t length, int32_t* wordsChecked,
                           int32_t* wordOffset, int32_t* wordLength, int32_t reserved);  // 0
uint16_t SpellerInitAYT(Handle* table);                                                // 0xFFFF
int32_t SpellerDestroyAYT(Handle table);                                               // 0
int16_t SpellerFindLastWord(unsigned char* text, int16_t length, Handle table);       // 0
int16_t SpellerSpellLastWord(unsigned char* text, int16_t length, int16_t* position,
                             int16_t* wordStart, int16_t* wordLength, Handle table);  // 0
