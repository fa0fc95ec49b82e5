// Rewind, start and describe of an import source.
#include "import_source.h"

#include "cursor_stack.h"
#include "delimited_text.h"
#include "engine.h"
#include "exchange_reader.h"
#include "file_errors.h"
#include "import_types.h"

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
  if (!IsFileFormat(type)) return;
  CurrentReader.rewindError = OSSetFPos(CurrentImport.fileRef, 0);
  ResetExchangeReader();
}

void StartImportSource(OSType type) {
  RewindImportSource(type);
  CurrentImportRecord.recordNumber = 0;
  CurrentImportRecord.fieldIndex = 0;
  CurrentImportRecord.repetition = 1;
  if (IsDelimited(type)) StartDelimited(type);  // after the record number: merge files set it
}

Boolean DescribeImportSource(ImportState& info, OSType type) {
  info.fieldsPerRecord = -1;
  info.recordCount = -1;
  info.thirdValue = 0;
  if (DescribesNothing(type)) {
    CurrentReader.rewindError = 0;
    return false;
  }
  PushCursor(kWaitCursor);
  Boolean described = false;
  if (IsDelimited(type)) {
    RewindImportSource(type);
    described = DescribeDelimited(type, info);
  }
  if (!described) ReportFileError(10);
  PopCursor();
  return described;
}
