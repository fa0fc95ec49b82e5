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

// The spelling front-end's module (nil while it is not bound).
extern void* SpellingLibrary;
// Binds the spelling front-end HVLNGENU by full path from the program's folder, else the
// maker's folder (never the current folder or the search path), and starts it; false
// (after telling the user when no file was found) when it cannot (start-up then stops).
Boolean BindSpellingLibrary();
// Stops and frees the spelling front-end; nothing when it is not bound.
void UnbindSpellingLibrary();

// The spelling front-end's entries, looked up by name at each call; an entry that is
// missing gives the result named. Texts are in the Windows character set, except where a
// wrapper converts (SpellerFindLastWord and SpellerSpellLastWord take the program's set
// and convert in place and back).
int32_t SpellerInit();   // 0
int32_t SpellerFree();   // 0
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
int32_t SpellerUpdateBallCursor(int32_t a, int32_t b);                                // 0
// The Spelling dialog: the front-end makes its record (*dialogRecord) and the program's
// three callbacks are stored in it; rect is the dialog's last place (left -1: none),
// updated from what the front-end returns. The two texts are converted for the call.
void SpellerOpenSpellDialog(Ptr* dialogRecord, int32_t learn, int32_t automatic, int32_t contextShown,
                            Rect* rect);
int32_t SpellerDoSpellDialog(Ptr dialogRecord, StringPtr label, StringPtr finishText, int32_t wordCount,
                             int32_t questionable, int32_t countEveryWord, int32_t useSkipDictionary,
                             void* owner);  // 0
void SpellerCloseSpellDialog(Ptr dialogRecord, uint8_t* contextShown, Rect* rect);
// The front-end leaves its dialog record to the program: freed after SpellerCloseSpellDialog.
void SpellerDisposeDialogRecord(Ptr dialogRecord);
int32_t SpellerInstallDictionaries(char* mainPath, char* userPath, int16_t* first, int16_t* second,
                                   int32_t reload, int32_t passedOn);  // 0
int32_t SpellerSpellingOptions(int16_t* mode, int16_t* placement);    // 0
int32_t SpellerEditUserDictionary(const char* mainPath, const char* userPath, int32_t first, int32_t second,
                                  uint8_t* mainPresent, uint8_t* userPresent, int32_t ownSession,
                                  int32_t passedOn);  // 0
void SpellerUpdateRegistry();

// What the front-end's Spelling dialog calls back (standard calls, Windows-set C texts):
// the next questionable word and its context, a status message, a replacement.
int16_t __attribute__((stdcall)) SpellNextTextCallback(char* word, char* context, int32_t* wordOffset,
                                                       int32_t* instances, uint8_t* dialogRecord);
void __attribute__((stdcall)) SpellStatusCallback(const char* text, int32_t value);
void __attribute__((stdcall)) SpellReplaceCallback(const char* replacement);
