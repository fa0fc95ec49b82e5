// The text of a record's numbers, dates and times read into the evaluator's numbers, and the
// evaluator's numbers written back as text by the calculation's result type.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The file's own date, time and number formats, or the system's for nil.
const uint8_t* FormatsForFile(const FileRecord* file);

Boolean DateTextToDays(ConstStr255Param text, int32_t* days, const uint8_t* formats);
Boolean TimeTextToSeconds(ConstStr255Param text, int32_t* seconds, const uint8_t* formats);
// False (value 0) when the text holds no number the file's number format reads.
Boolean TextToNumberConst(ConstStr255Param text, double* value, const uint8_t* formats);
// Types 1 and 2: the number text; 3 and 4: a date or time text; others leave text as it is.
void NumberToTextByType(double value, int16_t type, StringPtr text, const uint8_t* formats);
