// Adding and replacing records from the current source.
#include "import_run.h"

#include <cstring>
#include <string>
#include <vector>

#include "access_privileges.h"
#include "content_drawing.h"
#include "database_source.h"
#include "delimited_text.h"
#include "dialogs.h"
#include "edit_sessions.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "exchange_reader.h"
#include "field_definition_changes.h"
#include "field_dependencies.h"
#include "field_values.h"
#include "file_errors.h"
#include "file_record.h"
#include "import_order.h"
#include "import_settings.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "kind_keys.h"
#include "progress.h"
#include "found_set_view.h"
#include "record_moves.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Adds records to a file, or replaces the data of its found set, from the values of the current
// source. RunImport builds the map from source positions to target fields, starts the source and
// reads one value ahead; AddRecords or ReplaceRecords then takes values until the record number
// changes or the data ends. That value waits in CurrentImportRecord, so code that uses up a source
// record leaves the first value of the next one there. Mapping serves the whole run: it must be
// built before a value is written and is released at the end.
constexpr ErrorNumber kNoPrivilege = 714;
constexpr ErrorNumber kRecordsInUse = 2002;
constexpr ErrorNumber kNoFieldAccess = 3350;
constexpr ErrorNumber kContainerMismatch = 3351;
constexpr ErrorNumber kSourceExhausted = 3903;   // alert 1522
constexpr ErrorNumber kSourceLeftOver = 3902;    // alert 1521
constexpr uint8_t kTypeContainer = 5;
constexpr uint8_t kImportScratchKind = 252;

// Per import-order entry the 1-based index of its target (0: not imported), and the targets.
struct ImportMapping {
  // Position i stands for source field i + 1. With three entries of which the second is not
  // imported, entryMap is {1, 0, 2} and targets holds two fields.
  std::vector<int32_t> entryMap;
  std::vector<FieldRef> targets;
  // Owned here; ReleaseImportMapping frees it.
  FileNumber changedSet = kNoFileNumber;
};
ImportMapping Mapping;

void ParamNumber(int32_t n, StringPtr text) { ErrorNumberText(n, text); }

void TitleAndCount(int32_t count) {
  Str255 title, number;
  GetFileSpecTitle(&ExchangeFileSpec, title);
  ParamNumber(count, number);
  ParamText(title, number, nullptr, nullptr);
}

// The value's bytes: a reader leaves them in the value handle or gives a Str255.
void CurrentValue(FieldValue* value) {
  ImportRecord& v = CurrentImportRecord;
  InitFieldValue(nullptr, v.value, v.valueSize, value);
  // A Str255 wins over the handle: the data is cleared and the length comes from the text's length
  // byte, not from valueSize.
  if (v.text != nullptr) {
    value->data = nullptr;
    value->text = v.text;
    value->length = v.text[0];
  }
  value->holder = nullptr;  // plain text, in no file's formats
}

// A conversion enlarges a field whose source has more repetitions than it.
bool EnlargeRepetitions(FileRecord* file, FieldRef* ref, int32_t repetitions) {
  // The limit is tested first, so a count such as 1001 returns before a structure change is begun
  // that would have to be ended.
  if (repetitions > 1000 || !BeginStructureChange(file)) return false;
  FieldDefinition d;
  ReadFieldDefinition(file, ref->fieldKey, &d);
  d.repetitions = int16_t(repetitions);
  d.entryOptions |= kEntryRepeating;
  bool stored = StoreFieldDefinition(file, ref->fieldKey, &d);
  EndStructureChange(file);
  // The caller's reference changes only when the definition was stored; after a failure it still
  // tells the old count.
  if (stored) ref->definition = d;
  return stored;
}

// Reads the values of the current source record without writing them.
void SkipSourceRecord() {
  // Taken before the loop, because each read overwrites CurrentImportRecord. The loop stops with
  // the first value of the next record current and unwritten.
  int32_t record = CurrentImportRecord.recordNumber;
  while (!CurrentImport.endOfData && CurrentImportRecord.recordNumber == record)
    if (!ReadImportValue()) CurrentImport.endOfData = true;
}

// Writes the values of the current source record into the cursor's open record.
void WriteSourceRecord(RecordCursor* cursor) {
  int32_t record = CurrentImportRecord.recordNumber;
  CurrentImport.recordWritten = record;
  while (!CurrentImport.endOfData && CurrentImportRecord.recordNumber == record) {
    // Written before the next read: the record's first value was already read when this is called.
    WriteImportValue(cursor);
    if (!ReadImportValue()) CurrentImport.endOfData = true;
  }
}

struct ReplaceWalk {
  int32_t replaced = 0;
};

// Each visited record uses up one source record, even when it cannot be opened for editing. If the
// third found record is in use, the source record meant for it is passed over and the fourth found
// record still gets the one after. Once the data has ended, the remaining records are neither
// changed nor counted as visited.
int16_t ReplaceOne(void* data, RecordCursor* cursor) {
  if (CurrentImport.endOfData) return 0;
  ++CurrentImport.visited;
  if (BeginRecordEdit(cursor, false) == 0) {
    WriteSourceRecord(cursor);
    EndRecordEdit(cursor);
    ++static_cast<ReplaceWalk*>(data)->replaced;
  } else {
    SkipSourceRecord();
    ++CurrentImport.notReplaced;
  }
  return 0;
}

ImportSettings SettingsOf(FileRecord* file) {
  ImportSettings s;
  ReadImportSettings(file->userStateStore, &s);
  return s;
}

}  // namespace

Boolean ReadImportValue() {
  ImportRecord& v = CurrentImportRecord;
  // Cleared before every read: CurrentValue prefers the text, so one left from the previous value
  // would hide what the reader puts into the handle.
  v.text = nullptr;
  v.valueSize = 0;
  v.kind = 1;
  if (CurrentImport.endOfData) return false;
  Boolean more = ReadSourceValue(CurrentImport.type);
  // The end is remembered, so later calls return false without asking the reader again.
  if (!more) CurrentImport.endOfData = true;
  return more;
}

OSErr ImportReadError() { return CurrentReader.readError; }

Boolean PrepareImportMapping(FileRecord* file) {
  // A map left from before is dropped first; otherwise its file number would be lost when a new
  // one is made below.
  ReleaseImportMapping(file);
  std::vector<ImportOrderEntry> order = ReadImportOrder(file);
  const bool database = CurrentImport.type == kImportDatabase;
  bool containerMismatch = false, missingAccess = false;
  Mapping.entryMap.assign(order.size(), 0);
  NewFileNumber(&Mapping.changedSet);
  if (Mapping.changedSet != kNoFileNumber) {
    // The scratch level of the import, {252}, holds the set of changed fields, {250}.
    FileNumber scratch = kNoFileNumber;
    NewFileNumber(&scratch);
    unsigned char key[4];
    MakeKindKey(key, kImportScratchKind);
    DbGetOrPutPtr(file->temporaryStore, key, scratch);
    DbPutPtr(scratch, ChangedFieldsKey, Mapping.changedSet);
    FreeFileNumber(scratch);
  }
  CurrentImport.largestRepetitions = 1;
  for (size_t i = 0; i < order.size(); ++i) {
    const ImportOrderEntry& e = order[i];
    // An entry without a key keeps its place with a 0 in the map, so the entries after it still
    // match their source positions.
    if (e.fieldKey[0] == 0) continue;
    FieldDefinition d;
    bool exists = ReadFieldDefinition(file, e.fieldKey, &d);
    if (!exists) continue;
    // One field of the order with any of these options is enough, even if it receives no data
    // itself; it makes the run offer the options dialog. A new file never asks.
    if ((d.entryOptions & 0x0001 || d.entryOptions & 0x0002 || d.entryOptions & 0x0004 ||
         d.entryOptions & 0x0008) && !CurrentImport.newFile)
      CurrentImport.autoEnter = true;
    bool taken = false;
    if (e.import && (d.kind == kFieldKindStored || d.kind == kFieldKindGlobal)) {
      FieldRef ref;
      if (FieldRefFromParts(file, nullptr, e.fieldKey, &ref)) {
        // The order of the tests decides which notice appears. An entry past the fields of a
        // database source is dropped without one: with fieldsPerRecord 3, i = 3 is the fourth
        // entry and stays 0 in the map.
        if (d.type == kTypeContainer && !database) {
          containerMismatch = true;
        } else if (database && int32_t(i) >= CurrentImport.fieldsPerRecord) {
        } else if (FieldAccessible(file, e.fieldKey) != 1) {
          missingAccess = true;
        } else {
          Mapping.targets.push_back(ref);
          Mapping.entryMap[i] = int32_t(Mapping.targets.size());
          taken = true;
          if (database && CurrentImport.mode == kImportAddMode) {
            // The largest count decides in AddRecords whether splitting is offered, and sets the
            // number of passes in SplitSourceRecord.
            int16_t r = DatabaseSourceRepetitions(int32_t(i) + 1);
            if (r > CurrentImport.largestRepetitions) CurrentImport.largestRepetitions = r;
          }
        }
      }
    }
    // Calculations in the order are put into the set too, though no value is imported into them.
    if ((taken || d.kind == kFieldKindStoredCalculation || d.kind == kFieldKindUnstoredCalculation) &&
        Mapping.changedSet != kNoFileNumber)
      DbPutKey(Mapping.changedSet, e.fieldKey);
  }
  CollectDependentFields(file, Mapping.changedSet, CurrentImport.mode == kImportAddMode);
  // Asked after the whole order was gone through, so each notice appears at most once however many
  // fields cause it. After a refusal the map is still filled, and the caller has to release it.
  if (containerMismatch && !ConfirmAction(kContainerMismatch)) return false;
  if (missingAccess && !CurrentImport.quiet && !ConfirmAction(kNoFieldAccess)) return false;
  return true;
}

void ReleaseImportMapping(FileRecord* file) {
  if (Mapping.changedSet != kNoFileNumber) {
    // Done while the set still exists. The reset below puts changedSet back to kNoFileNumber, so a
    // second release does nothing here.
    ClearDependentFields(file);
    FreeFileNumber(Mapping.changedSet);
  }
  Mapping = ImportMapping{};
}

namespace {

// Writes a value of the source field into that repetition of its target.
void WriteValue(RecordCursor* cursor, int32_t fieldIndex, int32_t repetition, FieldValue* value) {
  // Field indexes count from 1: index 3 looks at entryMap[2]. Index 0 and positions past the
  // import order are dropped.
  if (fieldIndex < 1 || size_t(fieldIndex) > Mapping.entryMap.size()) return;
  int32_t target = Mapping.entryMap[size_t(fieldIndex) - 1];
  if (target == 0) return;
  FieldRef ref = Mapping.targets[size_t(target) - 1];
  if (repetition > 1) {
    // A field without the repeating option counts as having one repetition, whatever number its
    // definition holds.
    int16_t most = (ref.definition.entryOptions & kEntryRepeating) ? ref.definition.repetitions : 1;
    if (repetition > most) {
      // Only the fields of a new file are enlarged; in an existing file a value past the last
      // repetition is dropped.
      if (!CurrentImport.newFile || !EnlargeRepetitions(cursor->file, &ref, repetition)) return;
      // Put back before a repetition is chosen, so the map gets the larger definition and later
      // values of the same size need no second structure change.
      Mapping.targets[size_t(target) - 1] = ref;
    }
    if (!SetFieldRefRepetition(&ref, int16_t(repetition))) return;
  }
  // An empty source value is not written, so in a replace the field keeps what it had.
  if (value->length > 0 && SetFieldValue(cursor, &ref, value, false, nullptr) == 0)
    CurrentImport.written = true;
}

struct HeldValue {
  int32_t fieldIndex;
  int32_t repetition;
  std::string bytes;
};

// The values of the current source record, read to its end.
std::vector<HeldValue> HoldSourceRecord() {
  std::vector<HeldValue> held;
  int32_t record = CurrentImportRecord.recordNumber;
  while (!CurrentImport.endOfData && CurrentImportRecord.recordNumber == record) {
    const ImportRecord& v = CurrentImportRecord;
    // The bytes are copied, because the next read reuses CurrentImportRecord.
    held.push_back({v.fieldIndex, v.repetition,
                    v.text != nullptr ? std::string(reinterpret_cast<char*>(v.text + 1), v.text[0])
                                      : std::string(*v.value, size_t(v.valueSize))});
    if (!ReadImportValue()) CurrentImport.endOfData = true;
  }
  return held;
}

// One source record of a database source whose repeating values go into records of their
// own: pass n makes a record when a value of repetition n is there (pass 1: any value), and
// the values of the fields that do not repeat are copied into each.
int32_t SplitSourceRecord(RecordCursor* cursor) {
  // The whole record is held because every pass goes through its values again, while the source
  // moves on with each read. Example: a plain field holds Ann and a repeating one has values in
  // repetitions 1 and 3. Pass 1 makes a record with Ann and the first value, pass 2 makes none,
  // pass 3 makes one with Ann and the third value; the result is 2.
  std::vector<HeldValue> held = HoldSourceRecord();
  int32_t made = 0;
  for (int32_t pass = 1; pass <= CurrentImport.largestRepetitions; ++pass) {
    bool opens = false;
    for (const HeldValue& h : held)
      if (!h.bytes.empty() && (h.repetition == pass && (pass == 1 || DatabaseSourceRepetitions(h.fieldIndex) > 1)))
        opens = true;
    if (!opens) continue;
    if (NewRecordOrRequest(cursor, false, false) != 0) break;
    ++made;
    for (HeldValue& h : held) {
      const bool repeats = DatabaseSourceRepetitions(h.fieldIndex) > 1;
      if (repeats ? h.repetition != pass : h.repetition != 1) continue;
      FieldValue value;
      InitFieldValue(nullptr, nullptr, 0, &value);
      Handle bytes = nullptr;
      PtrToHand(h.bytes.data(), &bytes, Size(h.bytes.size()));
      value.data = bytes;
      value.length = int32_t(h.bytes.size());
      // The value goes into repetition 1 of the target, whichever repetition it came from.
      WriteValue(cursor, h.fieldIndex, 1, &value);
      DisposeFieldValue(&value);
      DisposeHandle(bytes);
    }
    EndRecordEdit(cursor);
  }
  return made;
}

}  // namespace

void WriteImportValue(RecordCursor* cursor) {
  FieldValue value;
  CurrentValue(&value);
  WriteValue(cursor, CurrentImportRecord.fieldIndex, CurrentImportRecord.repetition, &value);
  DisposeFieldValue(&value);
}

int32_t AddRecords(FileRecord* file) {
  if (!(file->privilegeFlags & kMayCreateRecords)) {
    ShowErrorAlert(kNoPrivilege);
    return 0;
  }
  const bool database = CurrentImport.type == kImportDatabase;
  const bool repeats = database && CurrentImport.largestRepetitions > 1;
  if ((CurrentImport.autoEnter || repeats) && !ImportOptionsDialog(file, repeats)) return 0;
  // Read after the dialog, because OK stores the user's choice in these settings.
  const bool split = repeats && (SettingsOf(file).options & kImportSplitRepetitions);
  // Noted before any record is made: the display step at the end must match the one taken here.
  const bool hadRecords = file->recordCount > 0;
  if (hadRecords) {
    ShowAllRecords(file);
    ShowListedRecords(file, false);
  }
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, nullptr, CurrentImport.newFile ? AllRecordsKey : FoundSetKey, false,
                      &cursor))
    return 0;
  SetCursorFollowUps(cursor, true);
  SetCursorBulkMode(cursor, !FileHasUserStore(file));
  ProgressRecord* progress = nullptr;
  // 0 stands for an unknown count; the progress then counts the records made instead of those
  // remaining.
  const int32_t total = CurrentImport.recordCount > 0 ? CurrentImport.recordCount : 0;
  BeginProgress(&progress, true,
                total > 0 ? kImportRemainingProgress : kImportTotalProgress, 0, total);
  int32_t made = 0;
  while (!CurrentImport.endOfData) {
    if (split) {
      made += SplitSourceRecord(cursor);
      // Splitting can make more records than the source has: with a total of 10 and 12 made, 0 is
      // shown rather than -2.
      if (!ProgressIdle(progress, total > 0 && total > made ? total - made : 0)) break;
      continue;
    }
    if (NewRecordOrRequest(cursor, false, false) != 0) break;
    ++made;
    CurrentImport.written = false;
    // Kept because WriteSourceRecord moves on to the next record. If this is record 4 and the next
    // value belongs to record 7, two empty records are made below, for 5 and 6.
    int32_t record = CurrentImportRecord.recordNumber;
    WriteSourceRecord(cursor);
    EndRecordEdit(cursor);
    // Source records without any value: one empty record each.
    if (!CurrentImport.endOfData)
      for (int32_t n = record + 1; n < CurrentImportRecord.recordNumber; ++n) {
        if (NewRecordOrRequest(cursor, false, true) != 0) break;
        ++made;
      }
    int32_t remaining = total > 0 ? total - made : made;
    if (!ProgressIdle(progress, remaining < 0 ? 0 : remaining)) break;
  }
  EndProgress(&progress);
  SetCursorBulkMode(cursor, false);
  CloseRecordCursor(&cursor);
  if (hadRecords)
    ShowListedRecords(file, true);
  else if (file->recordCursor != nullptr)
    ShowCurrentRecordKeepField(file, GetCursorRecordNumber(file->recordCursor));
  InvalidateRecordView(file, 0, 0);
  return made;
}

int32_t ReplaceRecords(FileRecord* file) {
  if (!(file->privilegeFlags & kMayEditRecords)) {
    ShowErrorAlert(kNoPrivilege);
    return 0;
  }
  if (CurrentImport.autoEnter && !ImportOptionsDialog(file, false)) return 0;
  const bool autoEnter = (SettingsOf(file).options & kImportAutoEnter) != 0;
  CurrentImport.visited = 0;
  CurrentImport.notReplaced = 0;
  ReplaceWalk walk;
  int32_t count = 0;
  const int16_t flags = autoEnter ? 0x09 : 0x19;
  ForEachRecord(file, FoundSetKey, nullptr,
                CurrentImport.recordCount > 0 ? kImportRemainingProgress : kImportTotalProgress,
                flags, ReplaceOne, &walk, &count);
  // These records are part of visited too, so the returned count includes them.
  if (CurrentImport.notReplaced > 0) {
    TitleAndCount(CurrentImport.notReplaced);
    ShowErrorAlert(kRecordsInUse);
  }
  InvalidateRecordView(file, 0, 0);
  // With 10 found records, a source of 7 gives visited 7 and the first alert; a source of 12 gives
  // visited 10 with data left and the second; a source of 10 gives neither.
  if (CurrentImport.visited < file->foundCount) {
    TitleAndCount(CurrentImport.visited);
    ShowErrorAlert(kSourceExhausted);
  } else if (!CurrentImport.endOfData) {
    TitleAndCount(CurrentImport.visited);
    ShowErrorAlert(kSourceLeftOver);
  }
  return CurrentImport.visited;
}

void RunImport(FileRecord* file) {
  CurrentImportRecord.recordNumber = 1;
  CurrentImportRecord.fieldIndex = 0;
  CurrentImportRecord.repetition = 1;
  if (!PrepareImportMapping(file)) {
    ReleaseImportMapping(file);
    return;
  }
  // Set for the first source position before the source starts, which is why the map has to be
  // ready by now.
  CurrentImport.wantValue = !Mapping.entryMap.empty() && Mapping.entryMap[0] != 0;
  StartImportSource(CurrentImport.type);
  // Cleared before the first read, so that an error left from an earlier import is not reported at
  // the end.
  CurrentReader.readError = noErr;
  // The value read ahead, on which both runs rely. With an empty source the data ends here and no
  // record is made or changed.
  if (!ReadImportValue()) CurrentImport.endOfData = true;
  if (CurrentImport.mode == kImportReplaceMode)
    ReplaceRecords(file);
  else
    AddRecords(file);
  // A reader that failed in the middle: the records read so far stay, the error is told.
  if (CurrentReader.readError != noErr) ReportFileError(CurrentReader.readError);
  ReleaseImportMapping(file);
}
