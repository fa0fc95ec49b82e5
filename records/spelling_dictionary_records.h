// A file's spelling dictionaries as it stores them: one 1570-byte big record.
//
// Stored form (big-endian): the dialog rectangle at 0 (top, left, bottom, right), the
// check-as-you-type setting at 8, the placement at 10, a byte at 12 and the context-pane
// flag at 13, two words at 14 (always 0: the lookup sets them); then the main dictionary at
// 18 and the user dictionary at 794, each its name (a Str255, 256 bytes) followed by its full
// Windows path, zero-terminated, in 520 bytes.
//
// A path read back is the file's word only: whoever uses it checks it first.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "file_paths.h"
#include "tb_types.h"

struct FileRecord;

struct SpellingDictionaries {
  Rect dialogRect;  // left, top, right, bottom; (-1, -1, -1, -1): the front-end places it
  int16_t typingCheck;
  int16_t placement;
  uint8_t unused;
  uint8_t contextPaneShown;
  int16_t dictionaryWords[2];
  FileSpec mainDictionary;  // empty name: none
  FileSpec userDictionary;
};

constexpr int kSpellingHeadSize = 18;
constexpr int kSpellingNameRoom = 256;
constexpr int kSpellingPathRoom = 520;
constexpr int kSpellingEntrySize = kSpellingNameRoom + kSpellingPathRoom;

// The stored record and back, in kSpellingDictionariesSize bytes. Unpacking takes a name
// as stored and a path only up to its zero or the end of its room.
void PackSpellingDictionaries(const SpellingDictionaries* settings, unsigned char* stored);
void UnpackSpellingDictionaries(const unsigned char* stored, SpellingDictionaries* settings);

// Builds the stored record (kSpellingDictionariesSize bytes) and writes it as a big record.
Boolean DbPutSpellingDictionaries(FileNumber fileNumber, const unsigned char* key,
                                  const SpellingDictionaries* settings);
// Reads a record of exactly kSpellingDictionariesSize bytes; false (settings untouched) for
// none or one of another size. *size, when given, is the stored size (-1 for none).
Boolean DbGetSpellingDictionaries(FileNumber fileNumber, const unsigned char* key,
                                  SpellingDictionaries* settings, int32_t* size = nullptr);
// The file's record: from its settings-write store, or when that has none and the settings
// store is another, from there. A missing or short record is removed from the settings-write
// store and false returned (the caller starts from its defaults).
Boolean ReadSpellingBlock(FileRecord* file, const unsigned char* key,
                          SpellingDictionaries* settings);
