// The new database file an export writes.
#include "database_writer.h"

#include <cstring>
#include <vector>

#include "document_tables.h"
#include "document_windows.h"
#include "kind_keys.h"
#include "pstring.h"
#include "engine.h"
#include "error_alerts.h"
#include "export_run.h"
#include "field_definition_changes.h"
#include "field_values.h"
#include "file_record.h"
#include "open_document.h"
#include "preferences.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "edit_sessions.h"
#include "structure_catalog.h"

namespace {

// Turns export rows into records of a newly made database. The order is create, define the fields,
// then begin, write values and end for each row, and finally close. Output keeps the new fields
// and a cursor between these calls. Its fields run parallel to CurrentExportRun.columns, so
// run.column indexes both.
constexpr int16_t kNewFileMode = 2;
constexpr int16_t kExportTexts = 600, kByText = 15;

struct DatabaseOutput {
  std::vector<FieldRef> fields;  // the new file's field of each column
  RecordCursor* cursor = nullptr;
  int32_t rows = 0;
};
DatabaseOutput Output;

// Clipped to the 255 bytes of a Str255: adding 10 bytes to a text of 250 copies 5.
void Append(Str255 to, ConstStr255Param s) {
  const int n = to[0] + s[0] > 255 ? 255 - to[0] : s[0];
  std::memcpy(to + 1 + to[0], s + 1, size_t(n));
  to[0] = uint8_t(to[0] + n);
}

}  // namespace

FileRecord* CreateExportDatabase(FileSpec* spec) {
  Output = DatabaseOutput{};
  FileRecord* before = CurrentFile;
  CreateNewFile(spec, true, kNewFileMode);
  // Success is recognised by CurrentFile having changed, so it is remembered before the call.
  return CurrentFile != before ? CurrentFile : nullptr;
}

void DefineExportDatabaseFields(FileRecord* target) {
  ExportRun& run = CurrentExportRun;
  std::vector<ExportColumn> kept;
  if (!BeginStructureChange(target)) {
    // With no columns and no cursor, the later record and value calls do nothing.
    run.columns.clear();
    return;
  }
  for (const ExportColumn& c : run.columns) {
    Str255 name;
    std::memcpy(name, c.name, size_t(c.name[0]) + 1);
    // "::" of a related field as ":".
    for (int i = 1; i < name[0]; ++i)
      if (name[i] == ':' && name[i + 1] == ':') {
        // Closes the gap over the second colon: "A::B" at i = 2 moves one byte and becomes "A:B",
        // length 3.
        std::memmove(name + i + 1, name + i + 2, size_t(name[0] - i - 1));
        --name[0];
      }
    if (!c.breakKey.empty() && run.summarizeLevels > 0) {
      Str255 by, breakName;
      GetStrListItem(by, kExportTexts, kByText);
      if (by[0] == 0) std::memcpy(by, "\x04 by ", 5);
      FieldDisplayNameWithRepetition(run.file, reinterpret_cast<const unsigned char*>(c.breakKey.data()),
                                     breakName);
      Append(name, by);
      Append(name, breakName);
    }
    const int16_t check = CheckNewFieldName(target, name, nullptr, nullptr);
    // A name that is merely not safe is accepted; any other objection drops the column.
    if (check != 0 && check != kFieldNameNotSafe) continue;
    unsigned char key[256];
    if (CreateFieldRecords(target, name, nullptr, key) != 0) continue;
    const FieldDefinition& source = c.ref.definition;
    FieldDefinition d{};
    // Only values are exported, so every kind but global becomes an ordinary stored field.
    d.kind = source.kind == kFieldKindGlobal ? kFieldKindGlobal : kFieldKindStored;
    d.type = source.type;
    d.access = 1;
    // Both the count and the repeating option must say so; otherwise the new field holds one
    // value.
    d.repetitions = source.repetitions > 1 && (source.entryOptions & kEntryRepeating) ? source.repetitions : 1;
    if (d.repetitions > 1) d.entryOptions = kEntryRepeating;
    FieldRef ref;
    if (!StoreFieldDefinition(target, key, &d) || !FieldRefFromParts(target, nullptr, key, &ref)) continue;
    // Both lists grow together and only after every step succeeded, which keeps their indexes
    // equal.
    Output.fields.push_back(ref);
    kept.push_back(c);
  }
  const uint16_t before = PreferenceFlags;
  // The flag is forced on just for EndStructureChange, and the whole preference word is restored
  // right after it.
  PreferenceFlags |= kPrefAddFieldsToLayout;
  EndStructureChange(target);
  PreferenceFlags = before;
  run.columns = kept;
  // Either way Output owns a cursor of its own, which CloseExportDatabase releases.
  if (target->recordCursor != nullptr)
    CloneRecordCursor(target->recordCursor, &Output.cursor);
  else
    OpenFileCursor(target, nullptr, AllRecordsKey, false, &Output.cursor);
}

void BeginExportDatabaseRecord(FileRecord* target) {
  // The counter comes first in the test so that it rises for every row. Row one reuses the
  // existing record only if the file has one and the cursor stands on it.
  if (Output.cursor == nullptr) return;
  // The first row goes into the record the new file starts with; every later one is new.
  if (Output.rows++ > 0 || target->recordCount <= 0 || GetCursorRecordNumber(Output.cursor) <= 0)
    NewRecordOrRequest(Output.cursor, false, false);
}

void WriteExportDatabaseValue(void) {
  const ExportRun& run = CurrentExportRun;
  // A negative column turns into a huge size_t and is refused by the same comparison.
  if (Output.cursor == nullptr || size_t(run.column) >= Output.fields.size()) return;
  FieldRef ref = Output.fields[size_t(run.column)];
  if (!SetFieldRefRepetition(&ref, run.repetition)) return;
  FieldValue value;
  InitFieldValue(nullptr, run.value, run.valueLength, &value);
  // The value comes from the exported column, so its holder is that column's and not the new file.
  value.holder = run.columns[size_t(run.column)].ref.holder;
  SetFieldValue(Output.cursor, &ref, &value, false, nullptr);
  DisposeFieldValue(&value);
}

void EndExportDatabaseRecord(void) {
  if (Output.cursor != nullptr) EndRecordEdit(Output.cursor);
}

void CloseExportDatabase(FileRecord* target, const FileSpec& spec, Boolean success) {
  // The cursor is released before the window of its file closes.
  if (Output.cursor != nullptr) CloseRecordCursor(&Output.cursor);
  Output = DatabaseOutput{};
  if (target == nullptr) return;
  CloseWindowCommand(target);
  if (!success) {
    // Deleted only after the window has closed; without a target the function has already returned
    // and no file is removed.
    char path[kFileSpecPathRoom];
    if (FileSpecToPath(spec, path) > 0) OSDelete(path);
  }
}
