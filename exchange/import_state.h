// The state of the one import under way, as the exchange readers read and write it. (Only
// what the readers use so far is declared here; the import driver owns the rest.)
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kImportValueLimit = 64000;

struct FileRecord;

// Import modes.
constexpr uint8_t kImportAddMode = 0;
constexpr uint8_t kImportReplaceMode = 1;

struct ImportState {
  // The file information the describe operation fills: fields per record, records (0 or
  // -1 when the source cannot tell), a third value.
  int32_t fieldsPerRecord;
  int32_t recordCount;
  int32_t thirdValue;
  int16_t fileRef;             // the storage engine's file reference of the source
  Boolean endOfData;           // the source has no more values
  Boolean insideQuotes;        // the delimited readers' quoting, carried between values
  Boolean preScanCancelled;    // the user stopped the describe scan

  // The driver's: the source's type, the target file and the mode of the run.
  OSType type;
  FileRecord* target;
  uint8_t mode;                // kImportAddMode, kImportReplaceMode
  Boolean newFile;             // a conversion into a new file
  Boolean mappingShowing;      // the mapping dialog is up
  Boolean wantValue;           // the reader is to fetch the current source value
  Boolean autoEnter;           // a mapped target field has auto-enter options
  Boolean splitRepetitions;
  Boolean recordOpen;
  Boolean written;             // something went into the open record
  Boolean quiet;               // the script step runs without dialogs
  int32_t recordWritten;       // the source record being written
  int32_t visited;             // records visited by a replace
  int32_t notReplaced;         // records in use by others during a replace
  int16_t largestRepetitions;  // among the mapped fields of a database source, at least 1
  int16_t layoutsStarted;      // layouts a translator began in a conversion
};

// One source value on its way from the reader to the target field.
struct ImportRecord {
  int32_t recordNumber;  // 1-based; a jump by more than 1 marks empty source records
  int32_t fieldIndex;    // 1-based position in the source record
  int32_t repetition;    // 1 for plain values
  int16_t reserved[3];   // a spreadsheet date's month, day, year, or a time's hours, minutes, seconds
  uint8_t kind;          // data type for a database source; 1 otherwise
  StringPtr text;     // a value given as a Str255; cleared by the readers that fill `value`
  Handle value;       // 64 KB: the value's bytes
  int32_t valueSize;  // bytes of `value` in use
};

extern ImportState CurrentImport;
extern ImportRecord CurrentImportRecord;
