// What the mapping dialog shows of the source, without its window: the source's field
// names kept in the import's scratch level, and the scan through the source's records
// ("<<" and ">>"), each record shown kept in the scratch level so that going back reads no
// file again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileRecord;

// One source field name with its data type and field kind (1 text, 1 for the file formats).
struct SourceFieldName {
  uint8_t type = 1;
  uint8_t kind = 1;
  std::string name;  // at most 255 bytes
};

// Level {11} of the scratch level {252} of the file's temporary store: one sub-level per
// name under a serial key, record 1 the name, record 2 {type, kind}. Replaces what was there.
Boolean StoreSourceFieldNames(FileRecord* file, const std::vector<SourceFieldName>& names);
std::vector<SourceFieldName> ReadSourceFieldNames(FileRecord* file);

struct ImportScan {
  int32_t shown = 0;   // the record shown; 0 the field names
  int32_t cached = 0;  // the highest record kept
  int32_t first = 1;   // 0 when the source has names
  Boolean previousEnabled = false;
  Boolean nextEnabled = false;
  std::vector<std::string> values;  // of the record shown, at most 255 bytes each
  // The value read past the last record kept.
  Boolean pending = false;
  int32_t pendingRecord = 0, pendingField = 0, pendingRepetition = 0;
  std::string pendingText;
};

// From the start of the current source: the field names (record 0) when it has any, else
// record 1. False when the scratch level cannot be written.
Boolean BeginImportScan(FileRecord* file, ImportScan* scan);
// The next record (from the cache, else read from the source: values of repetition 1); false
// when there is none. "<<" enabled; ">>" off at the known last record or the source's end.
Boolean ScanNextRecord(FileRecord* file, ImportScan* scan);
// The previous kept record; false at the first. ">>" enabled.
Boolean ScanPreviousRecord(FileRecord* file, ImportScan* scan);
// The cache removed (the names stay until the scratch level goes).
void ReleaseImportScan(FileRecord* file, ImportScan* scan);
// Item 12's text: "Field Names" at record 0, else "Record ^2 of ^3" (^3 "?" when the
// source cannot tell its count).
void ScanPositionText(const ImportScan& scan, int32_t recordCount, StringPtr text);
