// The export choices each database file remembers, stored in its user store.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

// 7 bytes, as stored: byte 0 the length (6), then the choices.
struct ExportSettings {
  uint8_t length;        // always 6
  uint8_t formatOutput;  // 1: values formatted as the current layout shows them
  uint8_t type[4];       // the export format code last used, in reading order
  uint8_t characterSet;  // 0 Windows (ANSI), 1 DOS, 2 Macintosh, 3 Lotus (LICS)
};
static_assert(sizeof(ExportSettings) == 7, "ExportSettings is 7 bytes");

OSType ExportSettingsType(const ExportSettings& settings);
void SetExportSettingsType(ExportSettings* settings, OSType type);

// The record under kind keys 2 and 15 of the user store; false, with the defaults (no
// formatting, 'TABS', Windows), when the file has none or it is not 6 bytes long.
Boolean ReadExportSettings(ExportSettings* settings, FileNumber userStore);
// Writes the record with byte 0 forced to 6; false when nothing was written.
Boolean StoreExportSettings(const ExportSettings& settings, FileNumber userStore);
