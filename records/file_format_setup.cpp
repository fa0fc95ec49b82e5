// Setting up a file's formats when its window is made: its stored block (written from the
// system's the first time), the language its fields' indexes adopt, its stored record, and
// the window's choice between its own formats and the system's.
#include <cstring>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_formats_internal.h"
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"
#include "record_layer_services.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kReadOnlyWithoutFormats = 804;
constexpr int kCountedLanguages = 100;
constexpr uint8_t kCountLimit = 127;

// True when the level below key of the store exists and holds at least one key.
bool LevelHasKeys(FileNumber store, const unsigned char* key) {
  catalog::ScopedNumber level;
  unsigned char first[256];
  if (!DbFindPtr(store, key, level.n)) return false;
  DbRewind(level.n);
  return DbNextKey(level.n, first);
}

// A file that has never been opened here before: its fields still carry the language of the
// machine they were defined on.
bool IsFreshFile(FileRecord* file) {
  if (FileIsGuest(file)) return false;
  IntlFormatRecord record;
  if (GetFormatSetting(file->settingsStore, kFormatRecordKind, &record, int16_t(sizeof record)))
    return false;
  unsigned char key[4];
  MakeKindKey(key, 13);
  if (DbExists(file->settingsStore, key)) return false;
  MakeKindKey(key, 5);
  return !LevelHasKeys(file->settingsStore, key);
}

// Each field's key in creation order, through fn.
template <typename Fn>
void ForEachFieldKey(FileRecord* file, Fn fn) {
  catalog::ScopedNumber fields;
  if (!catalog::FindKindLevel(file->settingsStore, 3, 5, fields.n)) return;
  DbRewind(fields.n);
  unsigned char key[256];
  while (DbNextKey(fields.n, key)) fn(key);
}

// Fields whose index language reads, through the menu, as the language most of them use
// take the file's own language.
void AdoptFileLanguage(FileRecord* file) {
  uint8_t counts[kCountedLanguages] = {};
  ForEachFieldKey(file, [&](const unsigned char* key) {
    FieldDefinition definition;
    ReadFieldDefinition(file, key, &definition);
    int16_t code = NormaliseLanguageThroughMenu(definition.indexLanguage);
    if (code >= 0 && code < kCountedLanguages && counts[code] < kCountLimit) counts[code]++;
  });
  int16_t winner = -1;
  for (int16_t code = 0; code < kCountedLanguages; code++)
    if (counts[code] > 0 && (winner < 0 || counts[code] >= counts[winner])) winner = code;
  if (winner < 0) return;
  uint8_t language = file->formatBlock[kFormatIndexLanguage];
  ForEachFieldKey(file, [&](const unsigned char* key) {
    FieldDefinition definition;
    if (!ReadFieldDefinition(file, key, &definition)) return;
    if (definition.indexLanguage == language ||
        NormaliseLanguageThroughMenu(definition.indexLanguage) != winner)
      return;
    definition.indexLanguage = language;
    StoreFieldDefinition(file, key, &definition);
  });
}

}  // namespace

int16_t SetUpFileFormats(FileRecord* file, uint8_t mode) {
  std::memcpy(file->formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
  unsigned char stored[kFileFormatBlockSize];
  if (GetFormatSetting(file->settingsStore, kFormatBlockKind, stored, kFileFormatBlockSize) &&
      stored[0] == kFileFormatBlockSize - 1) {
    std::memcpy(file->formatBlock, stored, kFileFormatBlockSize);
  } else {
    if (file->readOnly || !StoreIsWritable(file->mainFile)) return kReadOnlyWithoutFormats;
    PutFormatSetting(file->mainFile, kFormatBlockKind, file->formatBlock, kFileFormatBlockSize);
    if (file->settingsStore != file->mainFile)
      PutFormatSetting(file->settingsStore, kFormatBlockKind, file->formatBlock,
                       kFileFormatBlockSize);
  }
  file->formatsLoaded = 1;
  if (IsFreshFile(file)) AdoptFileLanguage(file);
  IntlFormatRecord record;
  ReadFileFormats(file, &record);
  ApplyFileFormats(file, mode == 0 || mode == 4);
  return 0;
}
