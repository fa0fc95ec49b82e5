// RunExport: the columns of the stored order, the found set in its order, the related rows.
#include "export_run.h"

#include <algorithm>
#include <cstring>

#include "access_privileges.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "dbf_writer.h"
#include "export_buffer.h"
#include "export_order.h"
#include "export_writer.h"
#include "file_errors.h"
#include "file_record.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "related_lists.h"
#include "sort_orders.h"
#include "structure_catalog.h"

// Resolves the stored field order into columns and walks the found set, handing values to the
// ExportWriter functions. ReadColumns fills the columns and relationships; ForEachRecord then
// calls ExportOneRecord, which writes one or more rows through WriteRow. The current column,
// repetition and value travel in this shared variable, where the writers pick them up, so one
// export can run at a time. A dBASE export walks the records twice, first to measure widths and
// then to write.
ExportRun CurrentExportRun;

namespace {

constexpr ErrorNumber kNoFieldsSelected = 410;
constexpr ErrorNumber kRepeatingNotSupported = 3901;
constexpr int16_t kExportProgressDialog = 1400;
constexpr uint8_t kTypeDate = 3, kTypeContainer = 5;
constexpr int16_t kSizingProgressDialog = 1410;
constexpr int16_t kStopAnswer = 1;

// These formats get the repeating-field notice and the 255-byte limit. DIF shares the limit but
// not the notice, since its writer takes repetitions.
bool CellFormat(OSType t) { return t == kExportDbf || t == kExportWks || t == kExportSylk; }

// Needs both the repeating flag and a count above 1: a count of 5 without the flag still gives 1.
int16_t Repetitions(const FieldRef& ref) {
  const FieldDefinition& d = ref.definition;
  return (d.entryOptions & kEntryRepeating) && d.repetitions > 1 ? d.repetitions : 1;
}

// The stored order resolved into columns; false (410 shown) when nothing is stored.
bool ReadColumns(ExportRun& run) {
  const std::vector<std::string> entries = ReadExportOrder(run.file);
  if (entries.empty()) {
    ShowErrorAlert(kNoFieldsSelected);
    return false;
  }
  bool repeating = false;
  for (const std::string& e : entries) {
    Str255 relationshipId, fieldKey, breakKey;
    if (!SplitExportEntry(reinterpret_cast<const unsigned char*>(e.data()), relationshipId,
                          fieldKey, breakKey))
      continue;
    ExportColumn c{};
    // An empty relationship id is passed as null, which asks for a field of the exported file
    // itself.
    if (!FieldRefFromParts(run.file, relationshipId[0] ? relationshipId : nullptr, fieldKey, &c.ref))
      continue;  // the field or its relationship is gone
    // What the password may not see, and containers outside a database file, stay out
    // whatever the stored order says.
    if (c.ref.holder == nullptr || FieldAccessible(c.ref.holder, fieldKey) == 0) continue;
    if (c.ref.definition.type == kTypeContainer && run.type != kExportDatabase) continue;
    // The length byte is kept in front, so a key of 3 characters makes a string of 4 bytes. An
    // empty key would leave one zero byte, hence the clear below.
    c.breakKey.assign(reinterpret_cast<const char*>(breakKey), breakKey[0] + 1u);
    if (breakKey[0] == 0) c.breakKey.clear();
    if (!FieldDisplayName(run.file, relationshipId, fieldKey, c.name)) c.name[0] = 0;
    c.relationship = -1;
    if (relationshipId[0] != 0) {
      auto same = [&](const ExportRelationship& r) {
        return std::memcmp(r.id, relationshipId, size_t(relationshipId[0]) + 1) == 0;
      };
      // Columns through the same relationship share one entry and so one cursor. Columns for an
      // own field, two fields through A and one through B get -1, 0, 0 and 1.
      auto it = std::find_if(run.relationships.begin(), run.relationships.end(), same);
      if (it == run.relationships.end()) {
        ExportRelationship r{};
        std::memcpy(r.id, relationshipId, size_t(std::min<int>(relationshipId[0], 15)) + 1);
        r.id[0] = uint8_t(std::min<int>(relationshipId[0], 15));
        run.relationships.push_back(r);
        it = run.relationships.end() - 1;
      }
      // An index stays valid when a later push_back moves the vector's elements; a pointer would
      // not.
      c.relationship = int(it - run.relationships.begin());
    }
    repeating = repeating || Repetitions(c.ref) > 1;
    run.columns.push_back(c);
  }
  // Shown once after all columns are read, and only as a notice: the export goes on.
  if (repeating && !run.quiet && CellFormat(run.type)) ShowErrorAlert(kRepeatingNotSupported);
  return true;
}

void CloseRelatedCursors(ExportRun& run) {
  for (ExportRelationship& r : run.relationships) {
    if (r.cursor != nullptr) CloseRecordCursor(&r.cursor);
    // With a count of 0, ReadColumnValue finds each row number beyond the end and leaves the
    // cursor alone.
    r.count = 0;
  }
}

// One value into the run's value; the read's answer.
int16_t ReadValue(ExportRun& run, RecordCursor* cursor, FieldRef* ref) {
  // Cleared first, so a failed read leaves an empty value and not the length of the one before.
  run.valueLength = 0;
  FieldValue value;
  InitFieldValue(nullptr, run.value, 0, &value);
  value.exactSize = 0;
  const int16_t answer = GetFieldValue(cursor, ref, &value);
  // The handle has room for exactly kExportValueLimit bytes. Cell formats and DIF are then cut
  // further: 300 bytes become 255 for WKS but stay 300 for tabs.
  if (answer == 0) run.valueLength = std::min<int32_t>(value.length, kExportValueLimit);
  DisposeFieldValue(&value);
  if (CellFormat(run.type) || run.type == kExportDif)
    run.valueLength = std::min(run.valueLength, kExportCellLimit);
  return answer;
}

// The value of column c at repetition r on related row k (1: the record's own row).
int16_t ReadColumnValue(ExportRun& run, RecordCursor* cursor, const ExportColumn& c, int16_t r,
                        int32_t k, bool relatedRows) {
  run.valueLength = 0;
  FieldRef ref = c.ref;
  // A repetition that cannot be selected counts as empty, and the answer 0 lets the row go on.
  if (!SetFieldRefRepetition(&ref, r)) return 0;
  if (run.sizing && ref.definition.type == kTypeDate) return 0;  // dates have their width
  if (!relatedRows) return ReadValue(run, cursor, &ref);
  // The record's own fields appear on its first row and are empty on the rows added for further
  // related records.
  if (c.relationship < 0) return k == 1 ? ReadValue(run, cursor, &ref) : 0;
  const ExportRelationship& rel = run.relationships[size_t(c.relationship)];
  // A relationship with fewer related records than the longest one gives empty values on the
  // remaining rows.
  if (rel.cursor == nullptr || k > rel.count) return 0;
  // Read on the related record the cursor stands on: the field as its own file sees it.
  FieldRef local;
  // The column's reference starts from the exported file, but this cursor stands in the related
  // file, so the field is resolved again without a relationship.
  if (!FieldRefFromParts(c.ref.holder, nullptr, c.ref.fieldKey, &local) ||
      !SetFieldRefRepetition(&local, r))
    return 0;
  return ReadValue(run, rel.cursor, &local);
}

// One row: every column, each with its repetitions up to the last one holding a value.
int16_t WriteRow(ExportRun& run, RecordCursor* cursor, int32_t k, bool relatedRows) {
  int16_t answer = 0;
  // Counted before the values are written, because the SYLK and WKS writers derive the cell's row
  // from it.
  ++run.rowsWritten;
  ExportWriterBeginRecord();
  for (size_t i = 0; i < run.columns.size(); ++i) {
    run.column = int32_t(i);
    if (i > 0) ExportWriterFieldSeparator();
    ExportWriterBeginValue();
    const ExportColumn& c = run.columns[i];
    // All repetitions are read before any is written, as the last filled one is not known earlier
    // and each read overwrites run.value. With a, empty, c, empty, empty, last is 3 and three
    // values go out, the gap included; if all are empty, one empty value goes out.
    std::vector<std::string> values;
    size_t last = 0;  // repetitions up to this one are written
    for (int16_t r = 1; r <= Repetitions(c.ref) && answer != kStopAnswer; ++r) {
      answer = ReadColumnValue(run, cursor, c, r, k, relatedRows);
      values.emplace_back(*run.value, size_t(run.valueLength));
      if (run.valueLength > 0) last = values.size();
    }
    for (size_t r = 0; r < std::max<size_t>(1, last); ++r) {
      if (r > 0) ExportWriterRepetitionSeparator();
      run.repetition = int16_t(r + 1);
      // After a stop the remaining columns have read nothing, yet each still writes an empty
      // value, so the row keeps its full number of fields.
      const std::string v = r < values.size() ? values[r] : std::string();
      // The writers take their bytes from run.value, so the saved repetition is put back there.
      std::memcpy(*run.value, v.data(), v.size());
      run.valueLength = int32_t(v.size());
      if (run.type != kExportDatabase && !run.sizing) ExportConvertCharset(*run.value, run.valueLength);
      ExportWriterValue();
    }
    ExportWriterEndValue();
  }
  ExportWriterEndRecord();
  return answer;
}

// Called by ForEachRecord in both the measuring and the writing walk; run.sizing tells the writers
// which one it is.
int16_t ExportOneRecord(void*, RecordCursor* cursor) {
  ExportRun& run = CurrentExportRun;
  int16_t answer = 0;
  run.breakLevel = run.summarizeLevels > 0 ? GetCursorBreakLevel(cursor) : 0;
  // At 0 summary levels the break level is 0 as well, so each record passes. Once the disk is
  // full, records are still visited but no longer written.
  if (run.breakLevel <= run.summarizeLevels && !ExchangeDiskFull) {
    const bool relatedRows = !run.relationships.empty() && run.summarizeLevels == 0;
    int32_t rows = 1;
    if (relatedRows) {
      for (ExportRelationship& r : run.relationships) {
        r.count = 0;
        const int16_t e = OpenRelatedCursor(cursor, r.id, 1, &r.cursor);
        if (e == 0 && r.cursor != nullptr) r.count = GetCursorRecordCount(r.cursor);
        // The longest relationship sets the number of rows: counts of 3 and 1 give 3 rows. A
        // record without related records still gets one.
        rows = std::max(rows, r.count);
      }
    }
    answer = WriteRow(run, cursor, 1, relatedRows);
    for (int32_t k = 2; k <= rows && answer != kStopAnswer && !ExchangeDiskFull; ++k) {
      // Only cursors that have a row k move on; the shorter ones stay put and ReadColumnValue
      // gives empty values for them.
      for (ExportRelationship& r : run.relationships)
        if (r.cursor != nullptr && r.count >= k) MoveCursorBy(r.cursor, 1);
      answer = WriteRow(run, cursor, k, relatedRows);
    }
    CloseRelatedCursors(run);
  }
  ++run.recordsVisited;
  // Other read errors are turned into 0, so one unreadable value does not end the walk.
  return answer == kStopAnswer ? kStopAnswer : 0;
}

// Prefers the list of the file's open cursor; with no cursor or an empty key it takes the found
// set, or all records when there is none.
void ListKeyOf(FileRecord* file, unsigned char* key) {
  if (file->recordCursor != nullptr) {
    GetCursorListKey(file->recordCursor, key);
    if (key[0] != 0) return;
  }
  const unsigned char* list = file->hasFoundSet ? FoundSetKey : AllRecordsKey;
  std::memcpy(key, list, size_t(list[0]) + 1);
}

int32_t ListCount(FileRecord* file, const unsigned char* key) {
  RecordCursor* c = nullptr;
  if (!OpenFileCursor(file, nullptr, key, false, &c)) return 0;
  const int32_t n = GetCursorRecordCount(c);
  CloseRecordCursor(&c);
  return n;
}

// The dBASE columns' widths: every row the export will write, measured first.
bool SizeDbfColumns(ExportRun& run, const unsigned char* listKey) {
  std::vector<DbfField> fields;
  for (const ExportColumn& c : run.columns)
    fields.push_back(DbfField{c.ref.definition.type, c.ref.definition.kind, c.name,
                              FileFormatBlockOf(c.ref.holder)});
  BeginDbfSizing(fields);
  run.sizing = true;
  int32_t count = 0;
  const int16_t walked = ForEachRecord(run.file, listKey, nullptr, kSizingProgressDialog,
                                       kWalkCancellable | kWalkShowProgressNow, ExportOneRecord,
                                       nullptr, &count);
  run.sizing = false;
  // The measuring walk has advanced both counters, and the real walk must start from the
  // beginning.
  run.rowsWritten = 0;
  run.recordsVisited = 1;
  // A stopped export never reaches ExportWriterTrailer, which otherwise ends the columns.
  if (walked == 1) EndDbfColumns();
  return walked != 1;
}

}  // namespace

Boolean IsExportFileFormat(OSType t) {
  return t == kExportTabs || t == kExportCommas || t == kExportSylk || t == kExportDbf ||
         t == kExportDif || t == kExportWks || t == kExportBasic || t == kExportMerge;
}

Boolean HasExportWriter(OSType t) {
  return t == kExportTabs || t == kExportCommas || t == kExportBasic || t == kExportMerge ||
         t == kExportSylk || t == kExportDif || t == kExportDbf || t == kExportWks ||
         t == kExportDatabase;
}

// Expects the type, settings and value handle set in CurrentExportRun and the output already open.
Boolean RunExport(FileRecord* file) {
  ExportRun& run = CurrentExportRun;
  run.file = file;
  run.columns.clear();
  run.relationships.clear();
  // 1, 2. Sub-summaries need the Summarize By list's levels; the export writes every record.
  FlushRelatedLists(file);
  run.summarizeLevels = 0;
  // 3.
  if (!ReadColumns(run)) return false;
  // 5, 6.
  unsigned char listKey[256];
  // One key serves the count, the measuring and the export, so all three go over the same list.
  ListKeyOf(file, listKey);
  run.rowsWritten = 0;
  run.announcedRows = ListCount(file, listKey);
  if (run.type == kExportDbf && !SizeDbfColumns(run, listKey)) {
    run.columns.clear();
    run.relationships.clear();
    return false;  // stopped while measuring: ended as a cancel
  }
  ExportWriterHeader();
  // 7, 8.
  run.recordsVisited = 1;
  Str255 title;
  GetFileSpecTitle(&ExchangeFileSpec, title);
  ParamText(title, nullptr, nullptr, nullptr);
  int32_t count = 0;
  // The result is not looked at: after a stop the trailer and the count are still written, and the
  // rows so far are kept.
  ForEachRecord(file, listKey, nullptr, kExportProgressDialog,
                kWalkCancellable | kWalkShowProgressNow, ExportOneRecord, nullptr, &count);
  // 9, 10.
  ExportWriterTrailer();
  // The header announced one row per record. A stop gives fewer, related rows give more: 10
  // records, one of them with 3 related rows, make 12.
  if (run.rowsWritten != run.announcedRows) ExportWriterCountCorrection(run.rowsWritten);
  // 11, 12.
  CloseRelatedCursors(run);
  run.columns.clear();
  run.relationships.clear();
  // With no row written the answer is false, and CloseExportOutput then removes the output.
  return run.rowsWritten > 0;
}
