// Import Records: the file, its source, the mapping and the run.
#include "import_records_command.h"

#include <cstring>

#include "database_source.h"
#include "delimited_text.h"
#include "dialogs.h"
#include "dif_reader.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "file_errors.h"
#include "file_record.h"
#include "file_type_detection.h"
#include "import_file_choice.h"
#include "import_mapping_dialog.h"
#include "import_order.h"
#include "import_run.h"
#include "import_scan.h"
#include "import_settings.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "script_engine.h"
#include "sylk_reader.h"
#include "tb_memory.h"

namespace {

// Carries an import from the choice of a file through opening, scanning, naming and mapping to the
// run. The steps share CurrentImport, CurrentImportRecord and ImportCharacterSet, which
// ImportRecordsCommand fills before it opens the source. The source must be open and described
// before its names are listed, and the names are stored before the mapping is shown. Once the
// source is open, the later outcomes all pass through the same cleanup, so a cancelled mapping
// also closes it.
constexpr ErrorNumber kNoCreatePrivilege = 205;
constexpr ErrorNumber kNothingSelected = 409;
constexpr ErrorNumber kNoTranslator = 711;
constexpr uint8_t kImportScratchKind = 252;
constexpr uint8_t kDosCharacterSet = 1, kLicsCharacterSet = 3;

// The types read through the exchange reader. Opening and closing both ask this function, so a
// type added here is opened and closed by the same reader.
bool IsFileFormat(OSType type) {
  return type == kImportTabs || type == kImportCommas || type == kImportBasic ||
         type == kImportMerge || type == kImportSylk || type == kImportDif || type == kImportWks;
}

// With no script running the current step is not consulted, and each option reads as off.
bool StepOption(uint32_t bit) {
  return ScriptEngine.running && (ScriptEngine.currentStep.options & bit) != 0;
}

}  // namespace

void DeleteImportScratchLevel(FileRecord* file) {
  unsigned char key[4];
  MakeKindKey(key, kImportScratchKind);
  DbDelete(file->temporaryStore, key);
}

Boolean CanImportInto(FileRecord* file) {
  // The edit privilege alone is enough only when the file has records that could be changed; an
  // empty file needs the privilege to create them.
  return (file->privilegeFlags & kMayCreateRecords) ||
         ((file->privilegeFlags & kMayEditRecords) && file->recordCount > 0);
}

void ShowImportResult(int32_t count, int16_t code) {
  Str255 title, number;
  GetFileSpecTitle(&ExchangeFileSpec, title);
  ErrorNumberText(count, number);
  ParamText(title, number, nullptr, nullptr);
  ShowErrorAlert(code);
}

Boolean OpenImportSource() {
  const OSType type = CurrentImport.type;
  if (IsFileFormat(type)) {
    OSErr error = OpenExchangeReader(ExchangeFileSpec);
    if (error != noErr) {
      ReportFileError(error);
      return false;
    }
    // The tables are loaded only once the reader is open, so a failed open leaves nothing to
    // release; CloseImportSource releases them before it closes the reader.
    if (type == kImportSylk) LoadSylkTables();
    return true;
  }
  if (type == kImportDatabase) return OpenDatabaseFileSource(CurrentImport.target, ExchangeFileSpec);
  // Translators are not installed: none can be loaded.
  ShowErrorAlert(kNoTranslator);
  return false;
}

void CloseImportSource() {
  // What gets closed is decided by CurrentImport.type alone, so the type must stay the same from
  // OpenImportSource to here.
  if (CurrentImport.type == kImportDatabase) CloseDatabaseSource();
  if (!IsFileFormat(CurrentImport.type)) return;
  if (CurrentImport.type == kImportSylk) ReleaseSylkTables();
  CloseExchangeReader();
}

namespace {

Boolean ReadSourceNames(std::vector<std::string>* names) {
  names->clear();
  if (CurrentImport.type == kImportDif) {
    RewindImportSource(kImportDif);
    return ReadDifLabels(names);
  }
  if (CurrentImport.type != kImportMerge) return false;
  RewindImportSource(kImportMerge);
  StartImportSource(kImportTabs);  // the name line read as one record of values
  ImportRecord& v = CurrentImportRecord;
  // The read comes before the record test, so the loop ends on a value that is already past the
  // first record; that value is not kept as a name. Names are cut to 255 bytes, the most a Str255
  // holds.
  while (ReadDelimitedValue(kImportMerge) && v.recordNumber <= 1)
    names->push_back(std::string(*v.value, size_t(v.valueSize)).substr(0, 255));
  return !names->empty();
}

}  // namespace

Boolean ListSourceFieldNames(std::vector<std::string>* names) {
  if (CurrentImport.type == kImportDatabase) {
    const std::vector<SourceFieldName> listed = DatabaseSourceFieldNames();
    names->clear();
    for (const SourceFieldName& n : listed) names->push_back(n.name);
    if (CurrentImport.target != nullptr) StoreSourceFieldNames(CurrentImport.target, listed);
    return !names->empty();
  }
  // The list is cleared first, so a format without names stores an empty list rather than leaving
  // the names of an earlier call in the vector.
  Boolean any = ReadSourceNames(names);
  // Kept in the import's scratch level for the mapping: texts of kind 1.
  if (CurrentImport.target != nullptr) {
    std::vector<SourceFieldName> kept;
    for (const std::string& n : *names) kept.push_back(SourceFieldName{1, 1, n});
    StoreSourceFieldNames(CurrentImport.target, kept);
  }
  return any;
}

Boolean ImportMappingDialog(FileRecord* file) {
  std::vector<ImportOrderEntry> order = ReadImportOrder(file);
  const int32_t fields = int32_t(ReadTargetFields(file).size());
  if (ImportOrderNeedsRebuild(int32_t(order.size()), fields, CurrentImport.fieldsPerRecord,
                              StepOption(kStepRestoreSetup))) {
    BuildImportFieldOrder(file);
    order = ReadImportOrder(file);
  }
  bool any = false;
  for (size_t i = 0; i < order.size(); ++i) {
    // Rows past the source's last value lose their arrow, as nothing could fill them: with 3
    // values per record, rows 0 to 2 keep theirs and row 3 on are turned off. A count below 0
    // means not known, and no arrow is touched.
    if (CurrentImport.fieldsPerRecord >= 0 && int32_t(i) >= CurrentImport.fieldsPerRecord)
      order[i].import = false;
    any = any || order[i].import;
  }
  // A dBASE file is read as DOS text; a worksheet as LICS, unless the step restores its
  // stored settings.
  if (CurrentImport.type == kImportDbf)
    ImportCharacterSet = kDosCharacterSet;
  else if (CurrentImport.type == kImportWks && !StepOption(kStepRestoreSetup))
    ImportCharacterSet = kLicsCharacterSet;
  // The user pairs values and fields in the dialog; without a window system the stored
  // order is taken as it stands.
  switch (ShowImportMappingWindow(file, &order)) {
    case MappingAnswer::kCancelled:
      ShowErrorAlert(kCancelled);
      return false;
    case MappingAnswer::kImport:
      // The flag was worked out before the user could change the rows, so it no longer describes
      // them; the answer Import is taken as a selection in its own right.
      any = true;
      break;
    case MappingAnswer::kNoWindow:
      break;
  }
  if (!any) {
    ShowErrorAlert(kNothingSelected);
    return false;
  }
  // The settings are read afresh so that the parts not set here, such as the option bits, are
  // written back as stored.
  ImportSettings settings;
  ReadImportSettings(file->userStateStore, &settings);
  settings.mode = CurrentImport.mode;
  settings.characterSet = ImportCharacterSet;
  StoreImportSettings(settings, file->userStateStore);
  return StoreImportOrder(file, order);
}

Boolean ImportRecordsCommand(FileRecord* file) {
  // 1, 2.
  ImportSettings settings;
  ReadImportSettings(file->userStateStore, &settings);
  if (!CanImportInto(file)) return false;
  // 3, 4.
  OSType type = 0;
  FileSpec spec{};
  if (!ChooseImportFile(kImportOpenOptions, &type, &spec)) return false;
  if (type == kImportAll) type = DetectFileType(spec);
  ExchangeFileSpec = spec;
  ClearFileErrorReports();
  // 5.
  CurrentImport = ImportState{};
  CurrentImport.type = type;
  CurrentImport.target = file;
  CurrentImportRecord = ImportRecord{};
  CurrentImportRecord.value = NewHandle(kImportValueLimit);
  if (CurrentImportRecord.value == nullptr) {
    ShowErrorAlert(kOutOfMemory);
    return false;
  }
  // 6.
  CurrentImport.quiet = StepOption(kStepNoDialog);
  CurrentImport.mode = settings.mode;
  // The alert does not end the command, because the mapping dialog can still choose another mode.
  if (CurrentImport.mode == kImportAddMode && !(file->privilegeFlags & kMayCreateRecords) &&
      !CurrentImport.quiet)
    ShowErrorAlert(kNoCreatePrivilege);
  // Without records there is nothing to update, so the stored mode gives way to adding.
  // CanImportInto has already made sure that a file with no records may have them created.
  if (file->recordCount <= 0) CurrentImport.mode = kImportAddMode;
  ImportCharacterSet = settings.characterSet;
  ResetSeparators();
  Boolean imported = false;
  // 7, 8.
  if (OpenImportSource()) {
    ImportRunning = true;
    RewindImportSource(type);
    if (DescribeImportSource(CurrentImport, type) && !CurrentImport.preScanCancelled) {
      // 9, 10. Auto-enter and lookup tables of the file decide on the options dialog.
      if (file->hasCreationDependencies || file->hasModificationDependencies)
        CurrentImport.autoEnter = true;
      std::vector<std::string> names;
      ListSourceFieldNames(&names);
      // A quiet import skips the mapping, so here the stored order and settings are neither
      // checked nor rewritten.
      if (CurrentImport.quiet || ImportMappingDialog(file)) {
        RunImport(file);
        // True says that the run was started and came back; it tells nothing about how many
        // records were imported.
        imported = true;
      }
    }
    // 11.
    DeleteImportScratchLevel(file);
    CloseImportSource();
  }
  // 12.
  ImportRunning = false;
  // Reached whether or not the source opened, since the handle was allocated before that. The
  // global is then set to null so that it does not keep a disposed handle.
  DisposeHandle(CurrentImportRecord.value);
  CurrentImportRecord.value = nullptr;
  return imported;
}
