// The state of the one import under way, as the exchange readers read and write it. (Only
// what the readers use so far is declared here; the import driver owns the rest.)
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kImportValueLimit = 64000;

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
};

struct ImportRecord {
  int32_t recordNumber;
  int16_t fieldIndex;
  int16_t repetition;
  StringPtr text;     // a value given as a Str255; cleared by the readers that fill `value`
  Handle value;       // 64 KB: the value's bytes
  int32_t valueSize;  // bytes of `value` in use
};

extern ImportState CurrentImport;
extern ImportRecord CurrentImportRecord;
