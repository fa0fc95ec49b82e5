// The writer operations dispatched by format.
#include "export_writer.h"

#include <ctime>
#include <string>
#include <vector>

#include "delimited_text.h"
#include "export_run.h"
#include "intl_formats.h"
#include "database_writer.h"
#include "dbf_writer.h"
#include "dif_writer.h"
#include "file_record.h"
#include "structure_catalog.h"
#include "sylk_writer.h"
#include "wks_writer.h"

namespace {

// Routes the steps of an export to the writer of the run's format, which each function looks up in
// CurrentExportRun. RunExport calls the header first, then for each row the record, value and
// separator functions, and last the trailer and, if needed, the count correction. While sizing is
// set, the record, separator and begin and end functions do nothing, and ExportWriterValue
// measures dBASE values without writing them.
bool Delimited(OSType t) {
  return t == kExportTabs || t == kExportCommas || t == kExportBasic || t == kExportMerge;
}

// Valid only while WriteRow is inside a column, since WriteRow sets the index.
const ExportColumn& Column() { return CurrentExportRun.columns[size_t(CurrentExportRun.column)]; }

bool Dif() { return CurrentExportRun.type == kExportDif; }
bool Dbf() { return CurrentExportRun.type == kExportDbf; }
bool Wks() { return CurrentExportRun.type == kExportWks; }
bool Database() { return CurrentExportRun.type == kExportDatabase; }
bool Sizing() { return CurrentExportRun.sizing; }
Boolean IsNumber() { return Column().ref.definition.type == 2; }

}  // namespace

void ExportWriterHeader(void) {
  ExportRun& run = CurrentExportRun;
  if (Database()) {
    if (run.newFile != nullptr) DefineExportDatabaseFields(run.newFile);
    return;
  }
  if (Dbf()) {
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1. If the local
    // time cannot be had, the date is 1 January 2000.
    const int32_t kept = WriteDbfHeader(run.announcedRows, t ? t->tm_year + 1900 : 2000,
                                        t ? t->tm_mon + 1 : 1, t ? t->tm_mday : 1);
    // The dBASE header may keep fewer fields than asked for. Cutting the columns to match makes
    // WriteRow skip the rest, so records agree with the header.
    if (kept < int32_t(run.columns.size())) run.columns.resize(size_t(kept));
    return;
  }
  if (Delimited(run.type)) {
    std::vector<ConstStr255Param> names;
    for (const ExportColumn& c : run.columns) names.push_back(c.name);
    WriteDelimitedHeader(run.type, names.data(), int16_t(names.size()));
  } else if (run.type == kExportSylk) {
    WriteSylkHeader(run.announcedRows, int32_t(run.columns.size()));
  } else if (Wks()) {
    WriteWksHeader(int32_t(run.columns.size()), run.announcedRows);
  } else if (run.type == kExportDif) {
    std::vector<std::string> names;
    for (const ExportColumn& c : run.columns) {
      Str255 name;
      if (!GetFieldRefName(&c.ref, name)) name[0] = 0;
      // The length byte goes along, so each label is still a Pascal string.
      names.emplace_back(reinterpret_cast<const char*>(name), name[0] + 1u);
    }
    std::vector<const unsigned char*> labels;
    // Pointers are taken only once names is complete, because a growing vector may move its
    // strings and their bytes.
    for (const std::string& n : names) labels.push_back(reinterpret_cast<const unsigned char*>(n.data()));
    WriteDifHeader(run.file->spec.name, int32_t(run.columns.size()), run.announcedRows, labels);
  }
}

void ExportWriterBeginRecord(void) {
  if (Sizing()) return;
  if (Dif()) WriteDifBeginRecord();
  if (Dbf()) WriteDbfBeginRecord();
  if (Database() && CurrentExportRun.newFile != nullptr) BeginExportDatabaseRecord(CurrentExportRun.newFile);
}

void ExportWriterFieldSeparator(void) {
  if (Sizing()) return;
  if (Delimited(CurrentExportRun.type)) WriteDelimitedFieldSeparator(CurrentExportRun.type);
}

void ExportWriterBeginValue(void) {
  if (Sizing()) return;
  if (Delimited(CurrentExportRun.type)) WriteDelimitedBeginValue(CurrentExportRun.type);
  if (Dif()) WriteDifBeginValue(IsNumber());
}

void ExportWriterValue(void) {
  const ExportRun& run = CurrentExportRun;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*run.value);
  if (Database()) {
    WriteExportDatabaseValue();
    return;
  }
  if (Dbf()) {
    // A dBASE field has one value per record, so further repetitions are neither measured nor
    // written.
    if (run.repetition != 1) return;
    if (Sizing())
      MeasureDbfValue(run.column, bytes, run.valueLength);
    else
      WriteDbfValue(run.column, bytes, run.valueLength);
    return;
  }
  if (Delimited(run.type)) {
    const ExportColumn& c = Column();
    const DelimitedEntry entry{Boolean(c.ref.definition.type == 2), run.settings.formatOutput,
                               FileFormatBlockOf(c.ref.holder)};
    WriteDelimitedValue(run.type, reinterpret_cast<const uint8_t*>(*run.value), run.valueLength, entry);
  } else if (Wks() && run.repetition == 1) {
    const ExportColumn& c = Column();
    // Rows count from 0 here, while rowsWritten is already 1 during the first row.
    WriteWksCell(run.column, run.rowsWritten - 1, c.ref.definition.type, bytes, run.valueLength,
                 FileFormatBlockOf(c.ref.holder));
  } else if (run.type == kExportDif) {
    WriteDifValue(IsNumber(), reinterpret_cast<const uint8_t*>(*run.value), run.valueLength);
  } else if (run.type == kExportSylk && run.repetition == 1) {
    const ExportColumn& c = Column();
    // SYLK counts rows and columns from 1, so the first cell is 1, 1, where WKS has 0, 0.
    WriteSylkCell(run.rowsWritten, run.column + 1, reinterpret_cast<const uint8_t*>(*run.value),
                  run.valueLength, Boolean(c.ref.definition.type == 2), FileFormatBlockOf(c.ref.holder));
  }
}

// Text formats and DIF alone separate repetitions here; SYLK, WKS and dBASE take just the first
// one.
void ExportWriterRepetitionSeparator(void) {
  if (Sizing()) return;
  if (Delimited(CurrentExportRun.type)) WriteDelimitedRepetitionSeparator(CurrentExportRun.type);
  if (Dif()) WriteDifRepetitionSeparator();
}

void ExportWriterEndValue(void) {
  if (Sizing()) return;
  if (Delimited(CurrentExportRun.type)) WriteDelimitedEndValue(CurrentExportRun.type);
  if (Dif()) WriteDifEndValue(IsNumber());
}

void ExportWriterEndRecord(void) {
  if (Sizing()) return;
  if (Database()) EndExportDatabaseRecord();
  if (Delimited(CurrentExportRun.type)) WriteDelimitedEndRecord(CurrentExportRun.type);
}

// Delimited text needs no ending, and a new database is finished by CloseExportDatabase.
void ExportWriterTrailer(void) {
  if (CurrentExportRun.type == kExportSylk) WriteSylkTrailer();
  if (Dif()) WriteDifTrailer();
  if (Dbf()) EndDbfColumns();
  if (Wks()) WriteWksTrailer();
}

// Covers the formats whose header was given the announced row count. Delimited text and databases
// carry no such count, so nothing happens for them.
void ExportWriterCountCorrection(int32_t rows) {
  const ExportRun& run = CurrentExportRun;
  if (run.type == kExportSylk) CorrectSylkCount(rows);
  if (Dif()) CorrectDifCount(run.file->spec.name, int32_t(run.columns.size()), rows);
  if (Dbf()) CorrectDbfCount(rows);
  if (Wks()) CorrectWksCount(int32_t(run.columns.size()), rows);
}
