// Reading the records of another database file.
#include "database_source.h"

#include <cstring>
#include <vector>

#include "access_privileges.h"
#include "document_windows.h"
#include "open_document.h"
#include "password_records.h"
#include "error_alerts.h"
#include "field_values.h"
#include "file_errors.h"
#include "file_record.h"
#include "import_order.h"
#include "import_state.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "structure_catalog.h"

namespace {

// Serves the found set of another database as a stream of single values for the import. Opening
// fills the one shared Source with field references and a cursor. RewindDatabaseSource must follow
// before the first ReadDatabaseValue, which puts one value into CurrentImportRecord and then
// advances by repetition, field and record. Closing puts Source back to its empty state, which
// every opening also starts from.
constexpr ErrorNumber kNoFieldsInSource = 2007;
constexpr ErrorNumber kNotPermitted = 200;
constexpr OSErr kFileBusy = -49;
constexpr int16_t kDeniedList = 600, kDeniedItem = 10, kContainerItem = 9;
constexpr uint8_t kTypeContainer = 5;

// A null cursor means no source is open, and reads then answer false. Closing assigns a fresh
// copy, so the defaults here are the closed state.
struct DatabaseSource {
  FileRecord* file = nullptr;
  std::vector<FieldRef> fields;
  RecordCursor* cursor = nullptr;
  int32_t record = 0;      // the source record counter
  size_t field = 0;        // the field of the next value
  int16_t repetition = 1;  // and its repetition
  FileRecord* openedHere = nullptr;  // a file the import opened, closed with the source
};
DatabaseSource Source;

// Writes through the handle already in CurrentImportRecord, which must have room for up to 255
// bytes.
void PutText(ConstStr255Param text) {
  ImportRecord& v = CurrentImportRecord;
  std::memcpy(*v.value, text + 1, text[0]);
  v.valueSize = text[0];
}

}  // namespace

Boolean OpenDatabaseSource(FileRecord* target, FileRecord* source) {
  // Done before any check, so a refused call also drops the previous source, and the field list
  // below starts empty.
  CloseDatabaseSource();
  if (source == nullptr) return false;
  if (source == target) {
    ReportFileError(kFileBusy);
    return false;
  }
  for (const TargetField& f : ReadTargetFields(source)) {
    FieldRef ref;
    // A field whose reference cannot be built is left out, so field indexes count the kept fields
    // only.
    if (FieldRefFromParts(source, nullptr, f.fieldKey, &ref)) Source.fields.push_back(ref);
  }
  if (Source.fields.empty()) {
    ShowErrorAlert(kNoFieldsInSource);
    return false;
  }
  if (!(CurrentPrivilegeWord(source) & kPrivilegeExport)) {
    // Each refusal from here on empties the list again, so no half-opened source stays behind.
    Source.fields.clear();
    ShowErrorAlert(kNotPermitted);
    return false;
  }
  if (!OpenFileCursor(source, nullptr, FoundSetKey, false, &Source.cursor)) {
    Source.fields.clear();
    ShowErrorAlert(kOutOfMemory);
    return false;
  }
  Source.file = source;
  return true;
}

Boolean OpenDatabaseFileSource(FileRecord* target, const FileSpec& spec) {
  CloseDatabaseSource();
  Boolean wasOpen = false;
  FileRecord* source = OpenReferencedFile(target, &spec, kOpenHidden, &wasOpen, 0);
  if (source == nullptr) return false;  // the opener has said why
  const Boolean opened = OpenDatabaseSource(target, source);
  if (!wasOpen) {
    // Set only now because OpenDatabaseSource starts by resetting Source and would lose it. After
    // a failed opening, the close below finds the file here and shuts it again.
    Source.openedHere = source;
    if (!opened) CloseDatabaseSource();
  }
  return opened;
}

void CloseDatabaseSource() {
  if (Source.cursor != nullptr) CloseRecordCursor(&Source.cursor);
  // Remembered across the reset: the cursor goes first, then Source forgets the file, and only
  // then is its window closed.
  FileRecord* opened = Source.openedHere;
  Source = DatabaseSource{};
  if (opened != nullptr) CloseWindowCommand(opened);
}

void DescribeDatabaseSource() {
  CurrentImport.fieldsPerRecord = int32_t(Source.fields.size());
  CurrentImport.recordCount = Source.file != nullptr ? Source.file->foundCount : 0;
  CurrentImport.thirdValue = 0;
}

void RewindDatabaseSource() {
  Source.record = 0;
  Source.field = Source.fields.size();  // the first read moves to record 1
  Source.repetition = 1;
}

// An index outside the list answers 1, like a field that does not repeat.
int16_t DatabaseSourceRepetitions(int32_t index) {
  if (index < 1 || size_t(index) > Source.fields.size()) return 1;
  const FieldDefinition& d = Source.fields[size_t(index) - 1].definition;
  return (d.entryOptions & kEntryRepeating) && d.repetitions > 1 ? d.repetitions : 1;
}

Boolean ReadDatabaseValue() {
  if (Source.cursor == nullptr) return false;
  if (Source.field >= Source.fields.size()) {
    // The first record is reached by number, wherever the cursor stood; later ones by a step of
    // one.
    const bool moved = Source.record == 0 ? GoToCursorRecord(Source.cursor, 1)
                                          : MoveCursorBy(Source.cursor, 1);
    // Source.record still holds the records already entered. With a found count of 3, the third is
    // entered at 2 and the next attempt stops at 3.
    if (!moved || Source.record >= Source.file->foundCount) return false;
    ++Source.record;
    Source.field = 0;
    Source.repetition = 1;
  }
  // A copy, so that setting the repetition leaves the stored reference as it was.
  FieldRef ref = Source.fields[Source.field];
  ImportRecord& v = CurrentImportRecord;
  v.recordNumber = Source.record;
  v.fieldIndex = int32_t(Source.field) + 1;
  v.repetition = Source.repetition;
  v.kind = ref.definition.type;
  v.text = nullptr;
  // The size starts at 0, so a branch that delivers nothing leaves an empty value. Outside the
  // mapping dialog, a field without access is read that way.
  v.valueSize = 0;
  SetFieldRefRepetition(&ref, Source.repetition);
  const bool accessible = FieldAccessible(Source.file, ref.fieldKey) != 0;
  Str255 text;
  if (!accessible) {
    if (CurrentImport.mappingShowing) {
      GetStrListItem(text, kDeniedList, kDeniedItem);
      PutText(text);
    }
  } else if (CurrentImport.mappingShowing && ref.definition.type == kTypeContainer) {
    GetStrListItem(text, kDeniedList, kContainerItem);
    PutText(text);
  } else {
    FieldValue value;
    // The value is read straight into the import's own buffer rather than copied there afterwards.
    InitFieldValue(nullptr, v.value, 0, &value);
    value.exactSize = 0;  // the import's buffer keeps its 64 KB
    // A failed read or a value over the limit comes out empty; the import still goes on with the
    // next one.
    if (GetFieldValue(Source.cursor, &ref, &value) == 0 && value.length <= kImportValueLimit)
      v.valueSize = value.length;
    DisposeFieldValue(&value);
  }
  // The next value: the field's next repetition, else the next field.
  if (Source.repetition < DatabaseSourceRepetitions(v.fieldIndex)) {
    // A field with 3 repetitions is read three times before Source.field moves; the end of the
    // fields makes the next call change record.
    ++Source.repetition;
  } else {
    ++Source.field;
    Source.repetition = 1;
  }
  return true;
}

std::vector<SourceFieldName> DatabaseSourceFieldNames() {
  std::vector<SourceFieldName> names;
  for (const FieldRef& ref : Source.fields) {
    SourceFieldName n;
    Str255 text;
    if (FieldAccessible(Source.file, ref.fieldKey) == 0) {
      GetStrListItem(text, kDeniedList, kDeniedItem);
      if (text[0] == 0) CStrToPStrMax("(Access Denied)", 255, text);  // resource missing
      // Type and kind are fixed as well, so the field's real definition does not show in the
      // mapping.
      n.type = 1;
      n.kind = 1;
    } else {
      const unsigned char noRelationship[1] = {0};
      FieldDisplayName(Source.file, noRelationship, ref.fieldKey, text);
      n.type = ref.definition.type;
      n.kind = ref.definition.kind;
    }
    n.name.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    names.push_back(n);
  }
  return names;
}
