// The worksheet (WK1) an export writes: a fixed preamble, one cell per value, EOF.
#pragma once

#include <cstdint>

#include "tb_types.h"

void WriteWksHeader(int32_t columns, int32_t rows);
// One cell (repetition 1 only; an empty value writes none). Texts and numbers without a
// layout format are LABEL cells; a date is an @DATE formula, a time an @TIME formula.
void WriteWksCell(int32_t column, int32_t row, uint8_t type, const uint8_t* text, int32_t length,
                  const uint8_t* formats);
void WriteWksTrailer(void);
// The RANGE end row and the column record rewritten for the rows written.
void CorrectWksCount(int32_t columns, int32_t rows);
