// What the files of a file's stored formats share: the records under the settings level {2}.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

constexpr uint8_t kFormatBlockKind = 13;   // {2}{13}: the FileFormatBlock
constexpr uint8_t kFormatRecordKind = 16;  // {2}{16}: the IntlFormatRecord

// A fixed-size record of kind {2}{kind}; false when the level or the record is missing.
Boolean GetFormatSetting(FileNumber store, uint8_t kind, void* data, int16_t size);
// Writes {2}{kind}, making the settings level when missing.
void PutFormatSetting(FileNumber store, uint8_t kind, const void* data, int16_t size);
Boolean StoreIsWritable(FileNumber fileNumber);
