// The engine's sixteen entries, looked up by name at every call: a missing entry makes
// the call return kErrMissingEntry (5301) instead of the engine's result.
#pragma once

#include <cstdint>

int32_t EngOpenMainDictionary(void* context, const char* path, int32_t cacheLimit);
int32_t EngCloseMainDictionary(void* context);
int32_t EngOpenUserDictionary(void* record, const char* path, const uint8_t* charMap);
int32_t EngCloseUserDictionary(void* record);
int32_t EngSpellTextBlock(void* context, const char* text, int32_t length, int32_t* wordOffset,
                          int32_t* wordLength, void* state, void* userRecord);
int32_t EngSpellWord(void* context, const char* word, void* userRecord);
int32_t EngSetSpellerCharMap(void* context, const uint8_t* charMap);
int32_t EngGetDictLanguage(void* context);
int32_t EngGetUserWord(void* record, int32_t* position, char* word, int32_t* length, int32_t* flags);
// `temporary`: 1 for the temporary dictionary of skipped words, else 0.
int32_t EngAddUserWord(void* record, const char* word, int32_t temporary);
int32_t EngCreateUserDictionary(void* record, const char* path, int32_t temporary);
int32_t EngGetFirstAlternate(void* context, const char* word, char* block, void* userRecord);
int32_t EngGetNextAlternate(void* context, const char* word, char* block, void* userRecord);
int32_t EngDeleteUserWord(void* record, const char* word);
int32_t EngVerifyMainDictionary(const char* path);
int32_t EngVerifyUserDictionary(const char* path);
