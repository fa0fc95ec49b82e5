// The three operations the import driver calls for every source type.
#pragma once

#include "import_state.h"
#include "tb_types.h"

// Clears the end-of-data flag; the file formats start their file again from byte 0
// (the reader reset, the seek's error kept as its rewind error).
void RewindImportSource(OSType type);
// Rewind, record number 0, and the reader placed before the first value.
void StartImportSource(OSType type);
// The next value of the source into CurrentImportRecord (its text cleared and its size 0
// first); false when no value is left. Types without a reader here give false.
Boolean ReadSourceValue(OSType type);
// Fills info (fields, records, third value; -1, -1, 0 until known). A false result is
// reported as a file that cannot be translated (700), except for the types that describe
// nothing ('DAM ', 'clpt', 'clpp', 'clps'). Types whose readers are not here give false.
Boolean DescribeImportSource(ImportState& info, OSType type);
