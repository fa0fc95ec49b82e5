// The dBASE III table an export writes: a header sized by a first pass over the found set,
// one descriptor per column, fixed-width records.
#pragma once

#include <cstdint>
#include <vector>

#include "tb_types.h"

// What the writer knows of a column.
struct DbfField {
  uint8_t type;                 // the field's data type (1 text, 2 number, 3 date, 4 time)
  uint8_t kind;                 // the field's kind (3 summary)
  const unsigned char* name;    // the display name, program's character set
  const uint8_t* formats;       // the number and date settings of the field's file
};

// Initial widths and decimals, before the sizing pass.
void BeginDbfSizing(const std::vector<DbfField>& fields);
// One value of a column seen by the sizing pass (dates are not measured).
void MeasureDbfValue(int32_t column, const uint8_t* text, int32_t length);
// The header for the columns measured; the columns that do not fit in a record of 4001
// bytes are dropped (their count is the result) and error 3904 is shown. year, month, day:
// the export's date.
int32_t WriteDbfHeader(int32_t rows, int year, int month, int day);
void WriteDbfBeginRecord(void);
void WriteDbfValue(int32_t column, const uint8_t* text, int32_t length);
void EndDbfColumns(void);
// The record count rewritten at offset 4.
void CorrectDbfCount(int32_t rows);
