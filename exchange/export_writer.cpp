// The writer operations dispatched by format.
#include "export_writer.h"

#include <vector>

#include "delimited_text.h"
#include "export_run.h"
#include "intl_formats.h"
#include "sylk_writer.h"

namespace {

bool Delimited(OSType t) {
  return t == kExportTabs || t == kExportCommas || t == kExportBasic || t == kExportMerge;
}

const ExportColumn& Column() { return CurrentExportRun.columns[size_t(CurrentExportRun.column)]; }

}  // namespace

void ExportWriterHeader(void) {
  const ExportRun& run = CurrentExportRun;
  if (Delimited(run.type)) {
    std::vector<ConstStr255Param> names;
    for (const ExportColumn& c : run.columns) names.push_back(c.name);
    WriteDelimitedHeader(run.type, names.data(), int16_t(names.size()));
  } else if (run.type == kExportSylk) {
    WriteSylkHeader(run.announcedRows, int32_t(run.columns.size()));
  }
}

void ExportWriterBeginRecord(void) {}

void ExportWriterFieldSeparator(void) {
  if (Delimited(CurrentExportRun.type)) WriteDelimitedFieldSeparator(CurrentExportRun.type);
}

void ExportWriterBeginValue(void) {
  if (Delimited(CurrentExportRun.type)) WriteDelimitedBeginValue(CurrentExportRun.type);
}

void ExportWriterValue(void) {
  const ExportRun& run = CurrentExportRun;
  if (Delimited(run.type)) {
    const ExportColumn& c = Column();
    const DelimitedEntry entry{Boolean(c.ref.definition.type == 2), run.settings.formatOutput,
                               FileFormatBlockOf(c.ref.holder)};
    WriteDelimitedValue(run.type, reinterpret_cast<const uint8_t*>(*run.value), run.valueLength, entry);
  } else if (run.type == kExportSylk && run.repetition == 1) {
    const ExportColumn& c = Column();
    WriteSylkCell(run.rowsWritten, run.column + 1, reinterpret_cast<const uint8_t*>(*run.value),
                  run.valueLength, Boolean(c.ref.definition.type == 2), FileFormatBlockOf(c.ref.holder));
  }
}

void ExportWriterRepetitionSeparator(void) {
  if (Delimited(CurrentExportRun.type)) WriteDelimitedRepetitionSeparator(CurrentExportRun.type);
}

void ExportWriterEndValue(void) {
  if (Delimited(CurrentExportRun.type)) WriteDelimitedEndValue(CurrentExportRun.type);
}

void ExportWriterEndRecord(void) {
  if (Delimited(CurrentExportRun.type)) WriteDelimitedEndRecord(CurrentExportRun.type);
}

void ExportWriterTrailer(void) {
  if (CurrentExportRun.type == kExportSylk) WriteSylkTrailer();
}

void ExportWriterCountCorrection(int32_t rows) {
  if (CurrentExportRun.type == kExportSylk) CorrectSylkCount(rows);
}
