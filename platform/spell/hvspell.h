// HVSPELL: our spelling engine, the sixteen entries the front-end binds by name. Every
// entry is stdcall under its plain name; every argument is 32 bits. Text arguments are
// NUL-terminated in the Windows character set and go through the character map the
// caller gives (SetSpellerCharMap, OpenUserDictionary); dictionaries hold code page 850.
//
// The caller owns two kinds of records: the engine context (120 bytes, cleared to 0
// before OpenMainDictionary) and user dictionary records (20 bytes, cleared; the first
// word stays 0 while none is open). Results are the codes of sp_errors.h.
#pragma once

#include <cstdint>

#define HVSPELL_API extern "C" __attribute__((stdcall))

constexpr int kSpellContextSize = 120;
constexpr int kUserDictionaryRecordSize = 20;

HVSPELL_API int32_t OpenMainDictionary(void* context, const char* path, int32_t cacheLimit);
HVSPELL_API int32_t CloseMainDictionary(void* context);
HVSPELL_API int32_t OpenUserDictionary(void* record, const char* path, const uint8_t* charMap);
HVSPELL_API int32_t CloseUserDictionary(void* record);
// Non-zero when a questionable word was found; `state` (when given) receives the count
// of words checked before it, as a 32-bit number.
HVSPELL_API int32_t SpellTextBlock(void* context, const char* text, int32_t length, int32_t* wordOffset,
                                   int32_t* wordLength, int32_t* state, void* userRecord);
// 15 while a suggestion is delivered into `block` (64 bytes, NUL-terminated).
HVSPELL_API int32_t GetFirstAlternate(void* context, const char* word, char* block, void* userRecord);
HVSPELL_API int32_t GetNextAlternate(void* context, const char* word, char* block, void* userRecord);
HVSPELL_API int32_t SpellWord(void* context, const char* word, void* userRecord);
HVSPELL_API int32_t VerifyMainDictionary(const char* path, void* scratch);
HVSPELL_API int32_t VerifyUserDictionary(const char* path);
// 0 while a word is delivered: position is the caller's cursor (0 to start);
// `length` gets its length, `flags` 0.
HVSPELL_API int32_t GetUserWord(void* record, int32_t* position, char* word, int32_t* length,
                                int32_t* flags, int32_t unused);
HVSPELL_API int32_t AddUserWord(void* record, const char* word, int32_t unused1, int32_t temporary,
                                int32_t unused2);
HVSPELL_API int32_t DeleteUserWord(void* record, const char* word);
HVSPELL_API int32_t CreateUserDictionary(void* record, const char* path, int32_t temporary, int32_t unused);
HVSPELL_API int32_t SetSpellerCharMap(void* context, const uint8_t* charMap);
HVSPELL_API int32_t GetDictLanguage(void* context);
