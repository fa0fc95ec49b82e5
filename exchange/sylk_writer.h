// The SYLK records an export writes: identification, bounds, one cell per value, end.
#pragma once

#include <cstdint>

#include "tb_types.h"

// "ID;PTessory Dex", then "B;Y" with rows as 8 digits and ";X" with the columns.
void WriteSylkHeader(int32_t rows, int32_t columns);
// One cell (repetition 1 only): row and column 1-based; the text formatted and converted.
// A number is written back in fixed style with the digits the text had after its decimal
// separator; any other text is quoted.
void WriteSylkCell(int32_t row, int32_t column, const uint8_t* text, int32_t length,
                   Boolean isNumber, const uint8_t* formats);
void WriteSylkTrailer(void);
// The bounds record's row count rewritten in place.
void CorrectSylkCount(int32_t rows);
