// Tab-separated ('TABS'), comma-separated ('COMS'), BASIC ('BASC') and merge ('MRGE') text:
// the writer operations of an export and the readers of an import.
#pragma once

#include <cstdint>

#include "import_state.h"
#include "tb_types.h"

// What the value operation needs to know of an export entry.
struct DelimitedEntry {
  Boolean isNumber;         // the field's data type is number
  Boolean formatOutput;     // the export formats values as the layout shows them
  const uint8_t* formats;   // the field's file's number format block (decimal at byte 4)
};

// Writer operations, in the order an export calls them. Names are Str255 display names
// (empty: none), already in the program's character set.
void WriteDelimitedHeader(OSType type, const ConstStr255Param* names, int16_t count);
void WriteDelimitedFieldSeparator(OSType type);
void WriteDelimitedBeginValue(OSType type);
// The value's bytes, formatted and in the export's character set.
void WriteDelimitedValue(OSType type, const uint8_t* text, int32_t length, const DelimitedEntry& entry);
void WriteDelimitedRepetitionSeparator(OSType type);
void WriteDelimitedEndValue(OSType type);
void WriteDelimitedEndRecord(OSType type);

// Readers. The describe scan reads at most 501 lines from the start; records is 0 when
// it did not reach the end. Always true.
Boolean DescribeDelimited(OSType type, ImportState& info);
// Places the reader before the first value (merge files: behind the name line, in record 1).
void StartDelimited(OSType type);
// The next value into CurrentImportRecord (record number, field index, repetition and the
// value's bytes, VT stored as CR); false when no value is left.
Boolean ReadDelimitedValue(OSType type);
