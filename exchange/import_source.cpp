// Rewind, start and describe of an import source.
#include "import_source.h"

#include "cursor_stack.h"
#include "database_source.h"
#include "delimited_text.h"
#include "dif_reader.h"
#include "engine.h"
#include "exchange_reader.h"
#include "file_errors.h"
#include "import_types.h"
#include "sylk_reader.h"
#include "wks_reader.h"

ImportState CurrentImport = {};
ImportRecord CurrentImportRecord = {};

namespace {

bool IsDelimited(OSType type) {
  return type == kImportTabs || type == kImportCommas || type == kImportBasic || type == kImportMerge;
}

bool IsFileFormat(OSType type) {
  return IsDelimited(type) || type == kImportSylk || type == kImportDif || type == kImportWks;
}

bool DescribesNothing(OSType type) {
  return type == MakeResType('D', 'A', 'M', ' ') || type == MakeResType('c', 'l', 'p', 't') ||
         type == MakeResType('c', 'l', 'p', 'p') || type == MakeResType('c', 'l', 'p', 's');
}

}  // namespace

void RewindImportSource(OSType type) {
  CurrentImport.endOfData = false;
  // A database source is rewound here and leaves at the next test, so its fileRef is not moved to
  // byte 0.
  if (type == kImportDatabase) RewindDatabaseSource();
  if (!IsFileFormat(type)) return;
  // A failed seek is only remembered; the reset still runs and callers get no result to test.
  CurrentReader.rewindError = OSSetFPos(CurrentImport.fileRef, 0);
  ResetExchangeReader();
}

void StartImportSource(OSType type) {
  RewindImportSource(type);
  CurrentImportRecord.recordNumber = 0;
  CurrentImportRecord.fieldIndex = 0;
  CurrentImportRecord.repetition = 1;
  // After the record number: merge and DIF files set it.
  if (IsDelimited(type)) StartDelimited(type);
  else if (type == kImportSylk) StartSylk();
  else if (type == kImportDif) StartDif();
  else if (type == kImportWks) StartWks();
}

Boolean ReadSourceValue(OSType type) {
  // Cleared for each value, or the text of an earlier one could be taken for a value the reader
  // puts in its handle.
  CurrentImportRecord.text = nullptr;
  CurrentImportRecord.valueSize = 0;
  if (IsDelimited(type)) return ReadDelimitedValue(type);
  if (type == kImportSylk) return ReadSylkValue();
  if (type == kImportDif) return ReadDifValue();
  if (type == kImportWks) return ReadWksValue();
  if (type == kImportDatabase) return ReadDatabaseValue();
  return false;
}

Boolean DescribeImportSource(ImportState& info, OSType type) {
  // Set ahead of the early return, so a refused type never leaves an older source's counts in
  // info.
  info.fieldsPerRecord = -1;
  info.recordCount = -1;
  info.thirdValue = 0;
  if (DescribesNothing(type)) {
    // No rewind happens on this path, so an error kept from an earlier source has to be cleared by
    // hand.
    CurrentReader.rewindError = 0;
    return false;
  }
  // No return lies between here and PopCursor, which keeps the cursor stack balanced on success
  // and failure alike.
  PushCursor(kWaitCursor);
  Boolean described = false;
  if (IsFileFormat(type)) {
    RewindImportSource(type);
    if (IsDelimited(type)) described = DescribeDelimited(type, info);
    else if (type == kImportSylk) described = DescribeSylk(info);
    else if (type == kImportDif) described = DescribeDif(info);
    else described = DescribeWks(info);
  } else if (type == kImportDatabase) {
    DescribeDatabaseSource();
    described = true;
  }
  if (!described) ReportFileError(10);
  PopCursor();
  return described;
}
