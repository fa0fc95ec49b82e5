// Reading SYLK ('SYLK') files: the header scan with the format table, and the value reader
// (cells by row and column, escapes, dates, times and numbers as text).
#pragma once

#include "import_state.h"
#include "tb_types.h"

// When a SYLK source opens: the character table (resource 'SYLK' 1, else the same bytes
// built in) and an empty format table; released when the source closes.
void LoadSylkTables(void);
void ReleaseSylkTables(void);

// The header scan: fields and records from the B record, else from the largest cell; the
// P;P formats. False (refused) when the first record is not ID.
Boolean DescribeSylk(ImportState& info);
// Before the first cell: the cell position starts again at row and column 0.
void StartSylk(void);
// The next cell with a value: record number its row, field index its column, the value's
// bytes converted; false when no cell is left.
Boolean ReadSylkValue(void);
