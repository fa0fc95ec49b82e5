// Reading WKS ('WKS ') worksheets: the BOF and RANGE records, then cell by cell, every
// cell turned into text (numbers by their cell format, dates and times in the file's
// settings). Bytes only: the line reader is never used.
#pragma once

#include "import_state.h"
#include "tb_types.h"

// BOF 0x0404-0x0406 and RANGE: fields and records from the range (records 0 for an empty
// sheet). False (refused) without them.
Boolean DescribeWks(ImportState& info);
// At the first cell again (the reader has been rewound to byte 0).
void StartWks(void);
// The current cell as text (record number its row, field index its column, both counted
// from the range's start); the reader moves on to the next cell. False at the end: an EOF
// record, the end of the data, or a cell cut off by it.
Boolean ReadWksValue(void);
