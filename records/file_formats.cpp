// Each file's own copy of the formats, stored with it so that it shows the same formats on any
// machine: the block under {2}{13}, the record under {2}{16}.
#include <cstring>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_formats_internal.h"
#include "file_record.h"
#include "intl_formats.h"

namespace {

// Reads and writes a file's format settings in its stores and picks the format block that applies
// to it. GetFormatSetting and PutFormatSetting do the storage work on which ReadFileFormats
// builds. For the block, formatsLoaded tells whether the file's own copy may be used, and
// formatsInUse, when set, takes precedence in FileFormatBlockOf. ReleaseFileFormats clears both,
// after which the system's block is given.
constexpr uint8_t kSettingsClass = 2;

// The settings class level {2} of a store, made when asked and missing.
Boolean SettingsLevel(FileNumber store, Boolean make, FileNumber level) {
  unsigned char key[4];
  MakeKindKey(key, kSettingsClass);
  if (make) DbGetOrPutPtr(store, key, level);
  return DbFindPtr(store, key, level);
}

// Only this field changes byte order in storage, 3 being kept as 0x0300. A second swap restores
// it, so one routine serves both directions.
void SwapRecord(IntlFormatRecord* record) {
  uint16_t v = record->abbreviationLength;
  record->abbreviationLength = uint16_t((v >> 8) | (v << 8));
}

}  // namespace

Boolean GetFormatSetting(FileNumber store, uint8_t kind, void* data, int16_t size) {
  catalog::ScopedNumber level;
  unsigned char key[4];
  MakeKindKey(key, kind);
  return SettingsLevel(store, false, level.n) && DbGetFixed(level.n, key, data, size);
}

void PutFormatSetting(FileNumber store, uint8_t kind, const void* data, int16_t size) {
  catalog::ScopedNumber level;
  unsigned char key[4];
  MakeKindKey(key, kind);
  if (SettingsLevel(store, true, level.n)) DbPutData(level.n, key, data, size);
}

Boolean StoreIsWritable(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  return entry != nullptr && !entry->ReadOnly;
}

const uint8_t* FileFormatBlockOf(const FileRecord* file) {
  if (file == nullptr) return SystemFormatBlock();
  if (file->formatsInUse != nullptr) return file->formatsInUse;
  return file->formatsLoaded ? file->formatBlock : SystemFormatBlock();
}

// Passes over formatsInUse, so it gives the file's own block even while FileFormatBlockOf gives
// another.
const uint8_t* StoredFormatBlockOf(const FileRecord* file) {
  return file != nullptr && file->formatsLoaded ? file->formatBlock : SystemFormatBlock();
}

Boolean FormatsDifferForKind(const uint8_t* a, const uint8_t* b, int16_t kind) {
  if (a == b) return false;
  auto differ = [&](int offset, int size) { return std::memcmp(a + offset, b + offset, size_t(size)) != 0; };
  switch (kind) {
    case 2:
      return differ(kFormatThousandsSeparator, 2);
    case 3:
      return differ(kFormatDateOrder, 2) || differ(kFormatMonthLeadingZero, 3);
    case 4:
      // The middle comparison spans every byte from the morning suffix up to the month's leading
      // zero, so it relies on that order of offsets.
      return differ(kFormatTimeSeparator, 1) ||
             differ(kFormatMorningSuffix, kFormatMonthLeadingZero - kFormatMorningSuffix) ||
             differ(kFormatHourLeadingZero, 2);
    default:
      return false;
  }
}

// Reading can also write: a file without a record is given the system's. SetUpFileFormats
// therefore calls IsFreshFile first, which takes a stored record as proof that the file is not
// new.
void ReadFileFormats(FileRecord* file, IntlFormatRecord* record) {
  if (GetFormatSetting(file->settingsStore, kFormatRecordKind, record, int16_t(sizeof *record))) {
    SwapRecord(record);
    return;
  }
  *record = *SystemFormatRecord();
  // A copy is swapped for storage, so the caller's record keeps its native byte order.
  IntlFormatRecord stored = *record;
  SwapRecord(&stored);
  PutFormatSetting(file->settingsWriteStore, kFormatRecordKind, &stored, int16_t(sizeof stored));
  if (file->mainFile != file->settingsStore && !file->readOnly && StoreIsWritable(file->mainFile))
    PutFormatSetting(file->mainFile, kFormatRecordKind, &stored, int16_t(sizeof stored));
}

void ReleaseFileFormats(FileRecord* file) {
  file->formatsLoaded = 0;
  file->formatsInUse = nullptr;
}
