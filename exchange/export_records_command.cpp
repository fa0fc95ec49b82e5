// Export Records: choosing the file, making the output, the run.
#include "export_records_command.h"

#include <cstring>
#include <string>

#include "database_writer.h"
#include "engine.h"
#include "error_alerts.h"
#include "exchange_separators.h"
#include "export_buffer.h"
#include "export_run.h"
#include "export_settings.h"
#include "file_errors.h"
#include "file_record.h"
#include "help_ids.h"
#include "open_file_dialog.h"
#include "password_records.h"
#include "script_engine.h"
#include "script_setups.h"
#include "script_step.h"
#include "tb_file_dialog.h"
#include "tb_identity.h"
#include "tb_memory.h"

namespace {

// Takes an export from the privilege check to the closed output. ExportRecords resets
// CurrentExportRun, gets the type and file from ChooseExportFile, makes the output, asks for the
// field order, runs the export and closes the output. The steps pass type, settings and the new
// database through CurrentExportRun, so its type must be set before OpenExportOutput. For formats
// other than a database, Output remembers the path and whether the file is open, and
// CloseExportOutput relies on both.
constexpr ErrorNumber kNotPermitted = 200;
constexpr ErrorNumber kNoTranslator = 711;
constexpr int16_t kExportFilters = 33;
constexpr int16_t kExportFileTemplate = 3998;
constexpr uintptr_t kTypeCombo = 1136;
constexpr OSErr kFileNotFound = -43;
constexpr int16_t kWritePermission = 2;
constexpr unsigned char kExportPrompt[] = "\x16" "Export Records to File";

// The types in the order of the dialog's type list.
constexpr OSType kExportTypes[] = {kExportTabs, kExportCommas, kExportSylk, kExportDbf,
                                   kExportDif,  kExportWks,    kExportBasic, kExportMerge,
                                   kExportDatabase, kExportEdition};
constexpr int kExportTypeCount = int(sizeof kExportTypes / sizeof kExportTypes[0]);

// The hook has no parameter for the caller's variable, so ChooseExportFile sets this before the
// dialog and reads it back afterwards.
OSType ChosenType = kExportTabs;  // the type list's choice while the dialog is up

// The path is filled before the file exists; open turns true only once CreateOutput has succeeded.
struct ExportOutput {
  bool open = false;
  char path[kFileSpecPathRoom] = {};
};
ExportOutput Output;

ExportOrderWindowProc OrderWindow = nullptr;

// Step options count only while a script runs, so an export from the menu sees each option as off.
bool StepOption(uint32_t bit) {
  return ScriptEngine.running && (ScriptEngine.currentStep.options & bit) != 0;
}

// Entries count from 1: kExportSylk at index 2 gives 3. A type that is not in the list selects
// entry 1, tabs.
int16_t TypeListEntry(OSType type) {
  for (int i = 0; i < kExportTypeCount; ++i)
    if (kExportTypes[i] == type) return int16_t(i + 1);
  return 1;
}

uintptr_t ExportFileHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  TrackFileDialogMessage(message, wParam, dialog);
  if (message != kStdFileCommandMessage) return 0;
  // The low 16 bits of wParam name the control and the next 16 the event. The choice indexes the
  // table from 0, unlike TypeListEntry: choice 3 is kExportDbf, whose entry is 4.
  if ((wParam & 0xFFFF) == kTypeCombo && ((wParam >> 16) & 0xFFFF) == kStdFileChoiceChanged) {
    const int16_t choice = ML_StdFileGetChoice(dialog, int16_t(kTypeCombo));
    if (choice >= 0 && choice < kExportTypeCount) ChosenType = kExportTypes[choice];
  }
  return 0;
}

// The output's name in another folder: the database file's, or the program's for a file on
// a host.
bool MoveToFallbackFolder(FileSpec* spec, FileRecord* file) {
  if (file->spec.kind != kRemoteFileSpec) {
    CopyFileSpecLocation(file->spec, *spec);
    return true;
  }
  char folder[kFileSpecPathRoom];
  if (GetProgramFolder(folder, sizeof folder) <= 0) return false;
  const std::string f = folder;
  const char separator = f.find('\\') != std::string::npos ? '\\' : '/';
  FileSpec program{};
  // The name "x" only completes a file path; the location alone is copied, so the output keeps its
  // own name.
  PathToFileSpec((f + separator + "x").c_str(), program);
  CopyFileSpecLocation(program, *spec);
  return true;
}

// On success CurrentExport.fileRef is open for writing on a new file at Output.path.
OSErr CreateOutput(FileSpec* spec, FileRecord* file) {
  if (FileSpecToPath(*spec, Output.path) <= 0) return kFileNotFound;
  if (OSExists(Output.path)) {
    // A probe for write access that leaves the file as it is; the dialog has asked
    // whether to replace it.
    int16_t probe = 0;
    OSErr error = OSOpen(Output.path, kWritePermission, &probe);
    if (error == noErr) OSClose(probe);
    // Any other error leaves the existing file undeleted. A file that has vanished since the test
    // needs no delete, so creation goes ahead.
    if (error != noErr && error != kFileNotFound) return error;
    if (error == noErr && (error = OSDelete(Output.path)) != noErr) return error;
  }
  OSErr error = OSCreate(Output.path);
  // The second folder is tried once. Output.path is rebuilt from the moved spec, because the open
  // below and the later delete go by that path.
  if (error != noErr && MoveToFallbackFolder(spec, file) && FileSpecToPath(*spec, Output.path) > 0)
    error = OSCreate(Output.path);
  if (error != noErr) return error;
  error = OSOpen(Output.path, kWritePermission, &CurrentExport.fileRef);
  if (error != noErr) OSDelete(Output.path);
  return error;
}

}  // namespace

Boolean ChooseExportFile(OSType* type, FileSpec* spec) {
  // A file stored in the step bypasses the dialog, even when the step is not set to run without
  // dialogs.
  if (ScriptEngine.running && (ScriptEngine.currentStep.options & kStepStoredFile)) {
    std::memcpy(spec, &ScriptEngine.currentStep.file, sizeof *spec);
    *type = CurrentScriptStepFileType();
    return true;
  }
  ChosenType = *type;
  char filters[2048];
  const bool haveList = LoadFilterText(kExportFilters, filters, sizeof filters);
  StdFileOptions options{ExportFileHook, kExportFileTemplate, TypeListEntry(*type), nullptr};
  PlaceFileDialog(&options);
  StdFileReply reply{};
  const unsigned char noName[1] = {0};
  PushHelpContext(uint16_t(kExportFileTemplate));
  ML_StdFileCustom(kStdFileSave, kExportPrompt, noName, haveList ? filters : nullptr, nullptr,
                   &options, &reply);
  PopHelpContext();
  *type = ChosenType;
  FileSpec chosen{};
  if (reply.good) PathToFileSpec(reply.path, chosen);
  // A choice that is not a local file ends like a cancel, and the caller's spec stays unchanged.
  if (!reply.good || chosen.kind != kLocalFileSpec) {
    ShowErrorAlert(kCancelled);
    return false;
  }
  *spec = chosen;
  return true;
}

Boolean OpenExportOutput(FileSpec* spec, FileRecord* file) {
  const OSType type = CurrentExportRun.type;
  if (type == kExportDatabase) {
    // A database export uses neither the export buffer nor Output; its state is newFile and this
    // spec, which CloseExportOutput hands back to the database writer.
    ExchangeFileSpec = *spec;
    CurrentExportRun.newFile = CreateExportDatabase(spec);
    return CurrentExportRun.newFile != nullptr;
  }
  if (!IsExportFileFormat(type) || !HasExportWriter(type)) {
    // No translator is installed, and no writer of the format's own either.
    ShowErrorAlert(kNoTranslator);
    return false;
  }
  if (!OpenExportBuffer()) return false;
  const OSErr error = CreateOutput(spec, file);
  // Copied after CreateOutput, which may have moved the spec to the fallback folder.
  ExchangeFileSpec = *spec;
  if (error != noErr) {
    // ExportRecords does not call CloseExportOutput after a false answer, so the buffer's block
    // has to be released here.
    DisposeHandle(CurrentExport.block);
    CurrentExport.block = nullptr;
    ReportFileError(error);
    return false;
  }
  Output.open = true;
  return true;
}

void CloseExportOutput(Boolean success) {
  if (CurrentExportRun.type == kExportDatabase) {
    CloseExportDatabase(CurrentExportRun.newFile, ExchangeFileSpec, success);
    CurrentExportRun.newFile = nullptr;
    return;
  }
  if (!Output.open) {
    DisposeHandle(CurrentExport.block);
    CurrentExport.block = nullptr;
    return;
  }
  // The buffer is closed while its file is still open, and ExchangeDiskFull is tested after that,
  // so the state after the last write decides whether the file stays.
  CloseExportBuffer();
  OSClose(CurrentExport.fileRef);
  if (ExchangeDiskFull || !success) OSDelete(Output.path);
  Output = ExportOutput{};
}

void SetExportOrderWindow(ExportOrderWindowProc proc) { OrderWindow = proc; }

Boolean ExportFieldOrderDialog(FileRecord* file) {
  // Without a window the answer is kNoWindow, which goes on like kExport: the settings are stored
  // and the export runs.
  const ExportOrderAnswer answer = OrderWindow ? OrderWindow(file) : ExportOrderAnswer::kNoWindow;
  if (answer == ExportOrderAnswer::kCancelled) {
    ShowErrorAlert(kCancelled);
    return false;
  }
  // The choices of this export are the file's next defaults.
  SetExportSettingsType(&CurrentExportRun.settings, CurrentExportRun.type);
  StoreExportSettings(CurrentExportRun.settings, file->userStateStore);
  return true;
}

Boolean ExportRecords(FileRecord* file) {
  if (file == nullptr) return false;
  if (!(CurrentPrivilegeWord(file) & kPrivilegeExport)) {
    ShowErrorAlert(kNotPermitted);
    return false;
  }
  // 1.
  ExportRun& run = CurrentExportRun;
  // A fresh run drops the columns, counters and newFile of the previous export.
  run = ExportRun{};
  run.file = file;
  run.quiet = StepOption(kStepNoDialog);
  ReadExportSettings(&run.settings, file->userStateStore);
  // 2, 3.
  OSType type = ExportSettingsType(run.settings);
  FileSpec spec{};
  if (!ChooseExportFile(&type, &spec)) return false;
  // An edition is written as tab-separated text, and tabs is also the type stored as the next
  // default.
  if (type == kExportEdition) type = kExportTabs;
  run.type = type;
  // 4.
  ClearFileErrorReports();
  if (StepOption(kStepRestoreSetup)) {
    RestoreScriptExportOrder(file);
    // Restoring the step's setup may change the stored settings, so they are read again. The type
    // stays the one ChooseExportFile gave.
    ReadExportSettings(&run.settings, file->userStateStore);
  }
  run.value = NewHandle(kExportValueLimit);
  if (run.value == nullptr) return false;
  // Has to follow the second read of the settings, which would otherwise bring the stored flag
  // back.
  if (type == kExportSylk || type == kExportDbf || type == kExportDif) run.settings.formatOutput = 0;
  ExportCharacterSet = run.settings.characterSet;
  ResetSeparators();
  ExchangeFileSpec = spec;
  // 5, 6, 7.
  if (OpenExportOutput(&spec, file)) {
    Boolean success = false;
    if (run.quiet || ExportFieldOrderDialog(file)) {
      // Set again because the order dialog may have changed the settings since the first
      // assignment.
      ExportCharacterSet = run.settings.characterSet;
      success = RunExport(file);
    }
    // Reached after a cancelled order dialog too; success is then false and the output just made
    // is removed.
    CloseExportOutput(success);
  }
  // 8.
  DisposeHandle(run.value);
  run.value = nullptr;
  return false;
}
