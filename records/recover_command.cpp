// The Recover command: the damaged file, the new file's name, the rebuild and its summary.
#include <cstring>

#include "copy_target.h"
#include "dialogs.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "help_ids.h"
#include "key_paths.h"
#include "open_files.h"
#include "record_layer_internal.h"
#include "recover_run.h"
#include "script_engine.h"
#include "tb_file_dialog.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

// Carries the Recover command from the choice of files to the summary alert. RecoverCommand
// collects the two file specs and hands them to RecoverFile, which shows no alerts and reports by
// result code. RecoverFile lets the engine salvage into a work file, opens it, hangs temporary
// work levels in it, runs the repair steps in a fixed order, compresses and closes it, and only
// then commits it as the new file. The steps share one RecoverRun: level numbers, progress, counts
// and the cancelled flag. A cancel or a failure after the salvage abandons the work file.
constexpr int16_t kDamagedFileTemplate = 4003;  // "Open Damaged File", its help context too
constexpr int16_t kNewFileTemplate = 3999;      // "New File", its help context too
constexpr int16_t kPromptList = 17;
constexpr int16_t kRecoveredPrompt = 7;
constexpr int16_t kRecoveredSuffix = 8;
constexpr int16_t kVersionList = 18;
constexpr int16_t kSummaryAlert = 29;
constexpr int16_t kFinishStep = 10;
constexpr ErrorNumber kSameAsDamaged = 4001;
constexpr ErrorNumber kTargetIsOpen = 800;
constexpr ErrorNumber kNotThisVersion = 412;
constexpr int16_t kNotOurVersion = -2;
constexpr int16_t kNewFileDidNotOpen = -43;
constexpr char kDatabaseTypes[] =
    "Tessory Runtime Files (*.KPL;*.ZT)\0*.KPL;*.ZT\0All Files (*.*)\0*.*\0";

// The two one-component work keys and the marker Recover leaves at the root.
const unsigned char kFieldsWorkKey[] = {5, 4, 'F', 'l', 'd', 's'};
// The first byte counts everything after it, the second the bytes of the component: 4, then 3,
// then the letters. A path of two one-byte components, like the one below, therefore starts with
// 4: twice a length byte and a value byte.
const unsigned char kLibraryWorkKey[] = {4, 3, 'L', 'i', 'b'};
const unsigned char kRecoveredMarkerKey[] = {3, 2, 0xFF, 0xFE};
const unsigned char kContainerItemsPath[] = {4, 1, 31, 1, 5};  // (31)(5)

// A script step that names its file, and one that runs without dialogs.
bool ScriptNamesFile() {
  return ScriptEngine.running && (ScriptEngine.currentStep.options & kStepStoredFile) &&
         ScriptEngine.currentStep.file.kind == kLocalFileSpec;
}
bool ScriptWithoutDialogs() {
  return ScriptEngine.running && (ScriptEngine.currentStep.options & kStepNoDialog);
}

bool IsOpen(const FileSpec& spec) { return FindOpenFile(spec, false, false) != nullptr; }

// The open dialog's filter: a file open in the program (or not on a local disk) is not
// taken, and the dialog asks again.
Boolean IsOpenOrNotLocal(const char* path) {
  FileSpec spec{};
  PathToFileSpec(path, spec);
  return spec.kind != kLocalFileSpec || IsOpen(spec);
}

}  // namespace

Boolean ChooseDamagedFile(FileSpec* spec) {
  if (ScriptNamesFile()) {
    *spec = ScriptEngine.currentStep.file;
    return true;
  }
  StdFileReply reply{};
  StdFileOptions options{nullptr, kDamagedFileTemplate, 1, IsOpenOrNotLocal};
  PushHelpContext(kDamagedFileTemplate);
  ML_StdFileCustom(kStdFileOpen, nullptr, nullptr, kDatabaseTypes, nullptr, &options, &reply);
  PopHelpContext();
  FileSpec chosen{};
  if (reply.good) PathToFileSpec(reply.path, chosen);
  // The reply is checked again although the filter has seen the file; a choice that is not local
  // or is open ends like a cancel. The caller's spec is written only on success.
  if (reply.good && chosen.kind == kLocalFileSpec && !IsOpen(chosen)) {
    *spec = chosen;
    return true;
  }
  ShowErrorAlert(kCancelled);
  return false;
}

// Loops until a name is accepted or the user gives up. With dialogs, a refused name shows its
// alert and the dialog returns; a script without dialogs has only the suggested name, so a refusal
// ends the command. newSpec is set only on success.
Boolean NameRecoveredFile(const FileSpec* oldSpec, FileSpec* newSpec) {
  Str255 name;
  SuggestTargetName(*oldSpec, kPromptList, kRecoveredSuffix, name);
  const bool scripted = ScriptWithoutDialogs();
  Str255 prompt;
  GetIndString(prompt, kPromptList, kRecoveredPrompt);
  for (;;) {
    // Starting from the damaged file's spec keeps its folder, so a scripted run replaces just the
    // name. The copy takes name[0] + 1 bytes: the length byte and the text.
    FileSpec chosen = *oldSpec;
    if (scripted) {
      std::memcpy(chosen.name, name, size_t(name[0]) + 1);
    } else {
      StdFileReply reply{};
      StdFileOptions options{nullptr, kNewFileTemplate, 1, nullptr};
      PushHelpContext(kNewFileTemplate);
      ML_StdFileCustom(kStdFileSave, prompt, name, kDatabaseTypes, nullptr, &options, &reply);
      PopHelpContext();
      if (!reply.good) break;
      PathToFileSpec(reply.path, chosen);
      if (chosen.kind != kLocalFileSpec) break;
      // Keeps what the user entered, so that the dialog offers it again after a refusal.
      std::memcpy(name, chosen.name, size_t(chosen.name[0]) + 1);
    }
    if (SameFileSpec(chosen, *oldSpec)) {
      ShowErrorAlert(kSameAsDamaged);
    } else if (FileRecord* open = FindOpenFile(chosen, false, false)) {
      Str255 title;
      GetFileSpecTitle(&open->spec, title);
      ParamText(title, nullptr, nullptr, nullptr);
      ShowErrorAlert(kTargetIsOpen);
    } else {
      *newSpec = chosen;
      return true;
    }
    if (scripted) return false;
  }
  ShowErrorAlert(kCancelled);
  return false;
}

// Clears the counts first and fills them only at the very end, so after any failure the caller
// sees zeros. The damaged file is used only to form the path given to the engine.
int16_t RecoverFile(const FileSpec* damaged, const FileSpec* recovered, RecoverCounts* counts) {
  std::memset(counts, 0, sizeof *counts);
  char damagedPath[kFileSpecPathRoom];
  CopyTarget target;
  if (FileSpecToPath(*damaged, damagedPath) == 0) return kEngNotFound;
  if (!BeginCopyTarget(recovered, &target)) return kEngBadParam;
  RecoverRun run;
  // The engine salvages into the work file and deletes it itself when it fails.
  int16_t result = HBRebuildFile(&run.progress, damagedPath, target.workPath, run.rebuilt);
  if (result != 0) return result;
  DbFlushBuffers();
  // The run receives bare numbers, while these objects own them; they stay in scope until the
  // function returns and so outlast every step.
  TemporaryNumber file, fields, library, containers;
  run.file = file.n;
  run.fields = fields.n;
  run.library = library.n;
  run.containers = containers.n;
  Str255 workName;
  CopyTargetName(&target, workName);
  if (!DbOpenFile(run.file, workName, 0, 0, 0)) {
    EndProgress(&run.progress);
    AbandonCopyTarget(&target);
    return kNewFileDidNotOpen;
  }
  DbPutKey(run.file, kRecoveredMarkerKey);
  DbPutPtr(run.file, kFieldsWorkKey, run.fields);
  DbPutPtr(run.file, kLibraryWorkKey, run.library);
  MakePathLevel(run.file, kContainerItemsPath, run.containers);
  // The order matters. RecoverLibraries deletes containers without a counted use, so the records
  // and layouts steps, which count the uses, must come before it. RecoverFields reads the work
  // level in run.fields and sets anyIndexed ahead of RecoverValueIndexes.
  void (*const steps[])(RecoverRun*) = {RecoverSettings, RecoverRecords, RecoverLayouts,
                                        RecoverFields,   RecoverScripts, RecoverLibraries,
                                        RecoverValueIndexes};
  for (auto step : steps)
    if (!run.cancelled) step(&run);
  int16_t failure = 0;
  if (!run.cancelled) {
    SetRecoverStep(&run, kFinishStep, 3);
    RecoverProgress(&run, 1);
    // Both work levels go before the compression, so the finished file holds neither of them and
    // the room they took can be reclaimed.
    DbDelete(run.file, kFieldsWorkKey);
    DbDelete(run.file, kLibraryWorkKey);
    RecoverProgress(&run, 2);
    DbCompress(run.file);
    // A code other than 0 here keeps the file from being committed below.
    failure = LastEngineError();
    RecoverProgress(&run, 3);
  }
  // The work levels' numbers hold the store open too: it closes with the last of them.
  DbUnbind(run.fields);
  DbUnbind(run.library);
  DbUnbind(run.containers);
  DbCloseFile(run.file);
  EndProgress(&run.progress);
  // The commit comes after the close and only for a complete run. Its own failure lands in the
  // same branch below, which abandons the target; a cancel takes precedence over an error code.
  if (!run.cancelled && failure == 0) failure = CommitCopyTarget(&target);
  if (run.cancelled || failure != 0) {
    AbandonCopyTarget(&target);
    return run.cancelled ? int16_t(kEngCancelled) : failure;
  }
  *counts = run.counts;
  // This figure comes from the engine's salvage and not from the steps, so it is set after
  // run.counts has been copied over the whole struct.
  counts->kilobytesSalvaged = run.rebuilt[0];
  return 0;
}

void RecoverCommand() {
  FileSpec damaged{}, recovered{};
  // The second question is asked only when the first was answered. Both functions have already
  // shown their alert when they return false, so nothing more is shown here.
  if (!ChooseDamagedFile(&damaged) || !NameRecoveredFile(&damaged, &recovered)) return;
  RecoverCounts counts{};
  const int16_t result = RecoverFile(&damaged, &recovered, &counts);
  if (result == 0) {
    Str255 p[4];
    NumToString(counts.kilobytesSalvaged, p[0]);
    NumToString(counts.recordsSkipped, p[1]);
    NumToString(counts.valuesSkipped, p[2]);
    NumToString(counts.definitionsRebuilt, p[3]);
    ParamText(p[0], p[1], p[2], p[3]);
    RunAlertDialog(kSummaryAlert, kNoteAlert);
  } else if (result == kEngCancelled) {
    ShowErrorAlert(kCancelled);
  } else if (result == kNotOurVersion || result == kEngNotOurs) {
    Str255 title, version;
    GetFileSpecTitle(&damaged, title);
    GetIndString(version, kVersionList, 1);
    ParamText(title, version, nullptr, nullptr);
    ShowErrorAlert(kNotThisVersion);
  } else {
    // These codes are blamed on the damaged file and all others on the new one. For example,
    // RecoverFile returns kEngNotFound when the damaged file's spec yields no path, while
    // kNewFileDidNotOpen names the recovered file.
    const bool aboutDamaged = result == kEngNotFound || result == -49 || result == kEngBusy;
    SetFileErrorParams(result, aboutDamaged ? &damaged : &recovered);
    ShowErrorAlert(MapEngineError(result));
  }
}
