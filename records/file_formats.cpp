// Each file's own copy of the formats, stored with it so that it shows the same formats on any
// machine: the block under {2}{13}, the record under {2}{16}.
#include <cstring>
#include <map>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "intl_formats.h"

namespace {

constexpr int16_t kReadOnlyWithoutFormats = 804;

struct FileCopies {
  uint8_t block[kFileFormatBlockSize];
};
// The copies of the files set up, by file.
std::map<const FileRecord*, FileCopies>& Copies() {
  static std::map<const FileRecord*, FileCopies> copies;
  return copies;
}

constexpr uint8_t kSettingsClass = 2, kBlockKind = 13, kRecordKind = 16;

// The settings class level {2} of a store, made when asked and missing.
Boolean SettingsLevel(FileNumber store, Boolean make, FileNumber level) {
  unsigned char key[4];
  MakeKindKey(key, kSettingsClass);
  if (make) DbGetOrPutPtr(store, key, level);
  return DbFindPtr(store, key, level);
}
Boolean GetSetting(FileNumber store, uint8_t kind, void* data, int16_t size) {
  catalog::ScopedNumber level;
  unsigned char key[4];
  MakeKindKey(key, kind);
  return SettingsLevel(store, false, level.n) && DbGetFixed(level.n, key, data, size);
}
void PutSetting(FileNumber store, uint8_t kind, const void* data, int16_t size) {
  catalog::ScopedNumber level;
  unsigned char key[4];
  MakeKindKey(key, kind);
  if (SettingsLevel(store, true, level.n)) DbPutData(level.n, key, data, size);
}

bool Writable(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  return entry != nullptr && !entry->ReadOnly;
}

void SwapRecord(IntlFormatRecord* record) {
  uint16_t v = record->abbreviationLength;
  record->abbreviationLength = uint16_t((v >> 8) | (v << 8));
}

}  // namespace

const uint8_t* FileFormatBlockOf(const FileRecord* file) {
  auto it = Copies().find(file);
  return it == Copies().end() ? SystemFormatBlock() : it->second.block;
}

int16_t SetUpFileFormats(FileRecord* file) {
  FileCopies copies;
  std::memcpy(copies.block, SystemFormatBlock(), kFileFormatBlockSize);
  unsigned char stored[kFileFormatBlockSize];
  if (GetSetting(file->settingsStore, kBlockKind, stored, kFileFormatBlockSize) &&
      stored[0] == kFileFormatBlockSize - 1) {
    std::memcpy(copies.block, stored, kFileFormatBlockSize);
  } else {
    if (file->readOnly || !Writable(file->mainFile)) return kReadOnlyWithoutFormats;
    PutSetting(file->mainFile, kBlockKind, copies.block, kFileFormatBlockSize);
    if (file->settingsStore != file->mainFile)
      PutSetting(file->settingsStore, kBlockKind, copies.block, kFileFormatBlockSize);
  }
  Copies()[file] = copies;
  IntlFormatRecord record;
  ReadFileFormats(file, &record);
  return 0;
}

void ReadFileFormats(FileRecord* file, IntlFormatRecord* record) {
  if (GetSetting(file->settingsStore, kRecordKind, record, int16_t(sizeof *record))) {
    SwapRecord(record);
    return;
  }
  *record = *SystemFormatRecord();
  IntlFormatRecord stored = *record;
  SwapRecord(&stored);
  PutSetting(file->settingsWriteStore, kRecordKind, &stored, int16_t(sizeof stored));
  if (file->mainFile != file->settingsStore && !file->readOnly && Writable(file->mainFile))
    PutSetting(file->mainFile, kRecordKind, &stored, int16_t(sizeof stored));
}

void ReleaseFileFormats(FileRecord* file) { Copies().erase(file); }
