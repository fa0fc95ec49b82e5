// The DIF items an export writes: the header with a LABEL per named column, a tuple per row
// (BOT, then a number or string item per column), EOD.
#pragma once

#include <cstdint>
#include <vector>

#include "tb_types.h"

// title: the database file's name (not converted); labels: each column's field name (empty:
// no LABEL item), in the program's character set.
void WriteDifHeader(ConstStr255Param title, int32_t columns, int32_t rows,
                    const std::vector<const unsigned char*>& labels);
void WriteDifBeginRecord(void);
void WriteDifBeginValue(Boolean isNumber);
// One repetition: CR as VT, quotes as apostrophes; a text between quotes.
void WriteDifValue(Boolean isNumber, const uint8_t* text, int32_t length);
void WriteDifRepetitionSeparator(void);
void WriteDifEndValue(Boolean isNumber);
void WriteDifTrailer(void);
// The header rewritten through the TUPLES count with the rows written.
void CorrectDifCount(ConstStr255Param title, int32_t columns, int32_t rows);
