// Answers from a field's index: whether a value is held by a record, and the record that
// matches a value (exactly, or the next lower or higher value).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

// No-match choices of LookupMatch.
constexpr uint8_t kMatchNextLower = 0x01;
constexpr uint8_t kMatchNextHigher = 0x02;

// 1: no record other than excludeRecordId (nil: none) holds the value; 2: another record
// holds it; 0: failure, and at once for an empty text.
uint8_t FindValueInIndex(FileNumber fileNumber, ConstStr255Param text, ConstStr255Param fieldKey,
                         FileNumber parent, ConstStr255Param excludeRecordId);
// 0 with the matching record's id, or 3000 (also for an empty text).
int16_t LookupMatch(FileNumber fileNumber, ConstStr255Param text, ConstStr255Param fieldKey,
                    FileNumber parent, uint8_t flags, StringPtr recordId);
