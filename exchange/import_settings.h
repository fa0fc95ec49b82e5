// The import choices each database file remembers, stored in its user store.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

// 8 bytes, as stored: byte 0 the length (7), then the choices.
struct ImportSettings {
  uint8_t length;        // always 7
  uint8_t mode;          // 0 add new records, 1 replace data in the found set
  uint8_t type[4];       // the type code last used, in reading order
  uint8_t options;       // kImportSplitRepetitions, kImportAutoEnter
  uint8_t characterSet;  // 0 Windows (ANSI), 1 DOS, 2 Macintosh, 3 Lotus (LICS)
};
static_assert(sizeof(ImportSettings) == 8, "ImportSettings is 8 bytes");

constexpr uint8_t kImportSplitRepetitions = 0x01;
constexpr uint8_t kImportAutoEnter = 0x02;

// The record under kind keys 2 and 14 of the user store; false, with the defaults (mode
// 0, 'ALL ', bytes 6 and 7 zero), when the file has none or it is not 7 bytes long.
Boolean ReadImportSettings(FileNumber userStore, ImportSettings* settings);
// Writes the record with byte 0 forced to 7; false when nothing was written.
Boolean StoreImportSettings(const ImportSettings& settings, FileNumber userStore);
