// What opening documents into windows calls of owners not built yet (and the session
// resets of the file tables), recorded in fakes::Log().
#include <cstring>
#include <map>
#include <string>

#include "document_open_fakes.h"
#include "document_showing.h"
#include "document_tables.h"
#include "engine_record_layer.h"
#include "error_numbers.h"
#include "fakes.h"
#include "file_paths.h"
#include "file_record.h"
#include "pending_services.h"
#include "script_engine.h"
#include "temp_files.h"
#include "program_halt.h"
#include "dialogs.h"
#include "tb_types.h"
#include "tb_window_record.h"

namespace {
void Record(const std::string& line) { fakes::Log().push_back(line); }
std::map<std::string, bool> gAnswers;
int16_t gFailAt = 0;
std::string gConverted;
// The open files' specs, by slot, and the names given up or located per session.
FileSpec gSpecs[kDocumentSlots];
std::map<std::string, FileRecord*> gLocated;

std::string Name(ConstStr255Param name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
bool Same(const FileSpec& a, const FileSpec& b) {
  return a.name[0] == b.name[0] && std::memcmp(a.name, b.name, a.name[0] + 1u) == 0 &&
         std::strcmp(a.location, b.location) == 0;
}
}  // namespace

namespace openfakes {
void Reset() {
  gAnswers.clear();
  gFailAt = 0;
  gConverted.clear();
  gLocated.clear();
  for (FileSpec& spec : gSpecs) spec = FileSpec{};
}
bool& Answer(const std::string& name) {
  auto it = gAnswers.find(name);
  if (it == gAnswers.end()) {
    const bool offByDefault = name == "FileDriveKind3" || name == "FileBusy" || name == "LocateFileHost";
    it = gAnswers.emplace(name, !offByDefault).first;
  }
  return it->second;
}
int16_t& FailAt() { return gFailAt; }
std::string& ConvertedSpecPath() { return gConverted; }
}  // namespace openfakes

// --- the open-file table, over real stores ------------------------------------------------
int16_t OpenFileOSError = 0;

ErrorNumber OpenAndRegisterFile(FileRecord** file, FileSpec* spec, Boolean* wasOpen,
                                FileRecord*) {
  Record("OpenAndRegisterFile " + Name(spec->name));
  *file = nullptr;
  *wasOpen = 0;
  if (openfakes::Answer("FileBusy")) {
    OpenFileOSError = -54;
    return MapEngineError(OpenFileOSError);
  }
  if (FileRecord* open = FindOpenFile(spec)) {
    *file = open;
    *wasOpen = 1;
    return 0;
  }
  const int16_t slot = FindFreeFileSlot();
  if (slot == 0) return 2;
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  char path[300] = {};
  FileSpecToPath(*spec, path);
  Str255 name;
  name[0] = uint8_t(std::strlen(path));
  std::memcpy(name + 1, path, name[0]);
  if (!DbOpenFile(number, name, 0, 0, 0)) {
    OpenFileOSError = LastEngineError();
    FreeFileNumber(number);
    return MapEngineError(OpenFileOSError);
  }
  FileRecord* record = &FileTable[slot - 1];
  std::memset(record, 0, sizeof *record);
  record->mainFile = number;
  record->settingsStore = record->userStateStore = record->settingsWriteStore = number;
  record->temporaryStore = kNoFileNumber;
  record->fileLockLevel = kFileLockNotHeld;
  record->recordCount = -1;
  record->zoom = 100;
  gSpecs[slot - 1] = *spec;
  *file = record;
  return 0;
}

void UnregisterOpenFile(FileRecord* file, int16_t) {
  Record("UnregisterOpenFile");
  DbCloseFile(file->mainFile);
  FreeFileNumber(file->mainFile);
  file->mainFile = kFreeFileSlot;
  gSpecs[file - FileTable] = FileSpec{};
}

FileRecord* FindOpenFile(const FileSpec* spec) {
  for (int i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile != kFreeFileSlot && Same(gSpecs[i], *spec)) return &FileTable[i];
  return nullptr;
}

Boolean LocateFileHost(FileSpec*, int16_t) {
  Record("LocateFileHost");
  return openfakes::Answer("LocateFileHost");
}
Boolean CheckPrivilegeStructure(FileNumber) { return openfakes::Answer("CheckPrivilegeStructure"); }
Boolean OldFieldNamesTooLong(FileNumber) { return !openfakes::Answer("OldFieldNamesFit"); }
ErrorNumber ConversionDialog(FileSpec* spec, int16_t versionClass) {
  Record("ConversionDialog " + std::to_string(versionClass));
  if (gConverted.empty()) return 1;
  PathToFileSpec(gConverted.c_str(), *spec);
  return 0;
}
ErrorNumber ConvertOldFile(FileRecord*, const FileSpec*, int16_t versionClass) {
  Record("ConvertOldFile " + std::to_string(versionClass));
  return 0;
}
void LoadFileFontTable(FileRecord*) { Record("LoadFileFontTable"); }
void DisposeFileFontTable(FileRecord*) { Record("DisposeFileFontTable"); }
int16_t FileDriveKind(const FileSpec*) { return openfakes::Answer("FileDriveKind3") ? 3 : 2; }
Boolean FileClosedProperly(FileNumber) { return openfakes::Answer("FileClosedProperly"); }
Boolean CheckOpenPassword(FileRecord*, ConstStr255Param, int16_t kind, Boolean interactive) {
  Record("CheckOpenPassword " + std::to_string(kind) + " " + std::to_string(int(interactive)));
  return openfakes::Answer("CheckOpenPassword");
}
void TellFilesOfOpenedFile(FileRecord*) { Record("TellFilesOfOpenedFile"); }
Boolean LookUpLocatedFile(FileRecord*, ConstStr255Param name, FileRecord** answer) {
  auto it = gLocated.find(Name(name));
  if (it == gLocated.end()) return 0;
  *answer = it->second;
  return 1;
}
void RememberLocatedFile(FileRecord*, FileRecord* answer, ConstStr255Param name) {
  std::string shown = Name(name);
  const size_t cut = shown.find_last_of("/\\");
  Record(std::string("RememberLocatedFile ") + (answer ? "file " : "none ") + shown);
  gLocated[shown] = answer;
}
void UpdateFileReference(FileRecord*, const FileSpec*, const unsigned char*) {
  Record("UpdateFileReference");
}
void GetFileAccountText(FileRecord*, Str255 text) { text[0] = 0; }
void SetFileAccountText(FileRecord*, ConstStr255Param) {}
// A new store at the given spec (no dialog), registered in a free slot.
Boolean CreateAndRegisterFile(FileRecord** file, FileSpec* spec) {
  Record("CreateAndRegisterFile " + Name(spec->name));
  *file = nullptr;
  const int16_t slot = FindFreeFileSlot();
  if (slot == 0 || spec->name[0] == 0) return 0;
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  if (!CreateStoreSkeleton(number, spec, 0, nullptr)) {
    FreeFileNumber(number);
    return 0;
  }
  FileRecord* record = &FileTable[slot - 1];
  std::memset(record, 0, sizeof *record);
  record->mainFile = number;
  record->temporaryStore = kNoFileNumber;
  record->fileLockLevel = kFileLockNotHeld;
  record->zoom = 100;
  gSpecs[slot - 1] = *spec;
  *file = record;
  return 1;
}

// --- what the window's making loads --------------------------------------------------------
void FindFileLanguage(FileRecord*) {}
Boolean LoadPasswordPrivileges(FileRecord*) { return openfakes::Answer("LoadPasswordPrivileges"); }
void CountRecordsAndLayouts(FileRecord*, Boolean, int32_t* records, int16_t* layouts) {
  *records = 0;
  *layouts = 1;
}
Boolean EnsureUserStoreRoot(FileRecord*) { return 1; }
Boolean DefinitionsPassCheck(FileRecord*) { return 1; }
void StoreOpeningDate(FileRecord*) {}
void StorePrivilegeRecordsCheckValue(FileRecord*) {}
Boolean SetUpNewFilePassword(FileRecord*) { return 1; }
void WriteCreationDate(FileRecord*) {}
Boolean NewLayout(FileRecord*) { return 1; }
void BuildNewLayoutObjects(FileRecord*) {}
void UpdateStatusArea(FileRecord*) {}
FileRecord* ConvertForeignFile(OSType, FileSpec*) {
  Record("ConvertForeignFile");
  return nullptr;
}
ErrorNumber PerformScript(FileRecord*, const unsigned char*, uint32_t, Boolean, Boolean, Boolean) {
  Record("PerformScript");
  return 0;
}
void CurrentScriptStepPassword(Str255 text) { text[0] = 0; }
void ActivateFileMenus(FileRecord*) { Record("ActivateFileMenus"); }
void SetUseSystemFormats(FileRecord*, Boolean) {}
void InstallScriptMenu(FileRecord*) {}
void ComputeContentRect(FileRecord*) {}
void SetUpStatusArea(FileRecord*) {}
void LoadDefaultFormatOf(FileRecord*) {}
void EnterFirstLayout(FileRecord*) {}
void ResetWindowRecordState(FileRecord*) {}
void LoadFileSpellingSettings(FileRecord*) {}
void LoadDocumentPageSetup(FileRecord*) {}
void ReadImportExportSettings(FileRecord*) {}
void ZtOleNewDoc(FileRecord*) {}
void InstallWindowDropTarget(FileRecord*) {}
void RebuildScriptIndex(FileRecord*) {}
OSType DetectFileType(const FileSpec&) { return 0x5A544442; }
Boolean OpenFileDialog(uint16_t options, OSType*, FileSpec*) {
  Record("OpenFileDialog " + std::to_string(options));
  return 0;
}

// --- the windows on screen ----------------------------------------------------------------
void ShowOpenedWindow(FileRecord*, uint8_t mode) { Record("ShowOpenedWindow " + std::to_string(mode)); }
void BringWindowForward(FileRecord*) { Record("BringWindowForward"); }
void PostFrameCommand(uint16_t id) { Record("PostFrameCommand " + std::to_string(id)); }
void PostFrameClose() { Record("PostFrameClose"); }
Boolean FrameIsIconic() { return 0; }
void MaximizeDocumentWindow(FileRecord*) { Record("MaximizeDocumentWindow"); }
void MoveDocumentWindow(FileRecord*, const Rect& r) {
  Record("MoveDocumentWindow " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom));
}
Boolean KeyEventWaiting() { return 0; }

uint16_t PreferenceFlags = 0;

// The session resets InitDocumentTables runs.
void SetHostChunkUnpacker(HostChunkUnpacker) { Record("SetHostChunkUnpacker"); }
void UnpackHostChunk(const uint8_t*, int32_t) {}
void ResetScriptErrorCapture() { Record("ResetScriptErrorCapture"); }
void ResetRendererState() { Record("ResetRendererState"); }
void ResetPrintEngine() { Record("ResetPrintEngine"); }
void ResetPreviewState() { Record("ResetPreviewState"); }
void ResetLayoutTools() { Record("ResetLayoutTools"); }
void ResetEditSession() { Record("ResetEditSession"); }
void KeepDefaultScriptsMenu() { Record("KeepDefaultScriptsMenu"); }
void InitDragSettings() { Record("InitDragSettings"); }
void ClearQuitState() { Record("ClearQuitState"); }
void ClearFormatMenuExtraItem() { Record("ClearFormatMenuExtraItem"); }
void AdjustMenus(FileRecord*, int16_t menuId) { Record("AdjustMenus " + std::to_string(menuId)); }
void SetCursorKind(uint8_t kind) { Record("SetCursorKind " + std::to_string(kind)); }
void GetMdiClientRect(Rect* rect) { *rect = Rect{0, 0, 640, 400}; }

namespace fakes {
// The shell itself is linked here: its fatal stop is recorded the same way as the shell's
// fake records it.
void RegisterShellFatalExit() {
  FatalExitProcs procs;
  procs.destroyFrame = [] { Log().push_back("DestroyFrameWindow"); };
  procs.releaseModules = [] { Log().push_back("ReleaseModules"); };
  SetFatalExitProcs(procs);
}
}  // namespace fakes

// --- what the windows' making, modes and closing call (recorded, nothing done) -------------
DialogPtr CurrentDialog = nullptr;
int16_t AlertDepth = 0;
void BeginUpdate(WindowRecord*) {}
void EndUpdate(WindowRecord*) {}
void CreateWindowScrollBars(FileRecord*) {}
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
void DeferWindowUpdate(WindowRecord*) {}
void DefineFields(FileRecord*) { Record("DefineFields"); }
void DestroyDocumentWindow(WindowRecord*) {}
void DestroyFrameWindow() { Record("DestroyFrameWindow"); }
void DisposeFileMenus(FileRecord*) {}
void DrawBottomBar(FileRecord*) {}
void DrawRecordInView(FileRecord*, int16_t part, int16_t how) {
  Record("DrawRecordInView " + std::to_string(part) + " " + std::to_string(how));
}
void DrawWindowContent(FileRecord*) {}
void DrawWindowFrameParts(FileRecord*) {}
void EnterLayoutMode(FileRecord*) {}
Boolean FileHasCloseScript(FileRecord*) { return 0; }
WindowRecord* FirstDocumentChild() { return nullptr; }
void FlushPendingUpdate(WindowRecord*) { Record("FlushPendingUpdate"); }
void FocusFileWindow(FileRecord*, uint8_t) {}
void HaltScript() {}
void InvalidateStatusArea(FileRecord*) {}
void InvalidateWindowContent(FileRecord*) {}
Boolean IsCommandEnabled(FileRecord*, int16_t, int16_t) { return 1; }
void LayoutScrollBars(FileRecord*, Boolean) {}
void LeaveLayoutMode(FileRecord*) {}
void LeavePreviewMode(FileRecord*) {}
Boolean ListViewShown(FileRecord*) { return 0; }
void MarkRulersDirty(FileRecord*) {}
void NewRecordCommand(FileRecord*, Boolean, Boolean) { Record("NewRecordCommand"); }
void PerformCloseScript(FileRecord*) {}
void PushPort() {}
void PopPort() {}
void ReleaseFileResources(FileRecord*) {}
void ReleaseLayoutEditing(FileRecord*) {}
void ReleaseWindowRecordState(FileRecord*) {}
void ReloadRequestsInFind(FileRecord*) {}
void ResetPreviewPages(FileRecord*) {}
void ResetScrollPositions(FileRecord*) {}
void ScriptForgetFile(FileRecord*) { Record("ScriptForgetFile"); }
void ScrollToCurrentRecord(FileRecord*) {}
void SelectCursorForMode(FileRecord*) {}
void SetFileSharing(FileRecord*) { Record("SetFileSharing"); }
void UpdateScrollRanges(FileRecord*) {}
Boolean WaitForGuestsToClose(FileRecord*) { return 1; }
Boolean WindowHasVisibleArea(WindowRecord*) { return 1; }
void GetDocumentWindowPlacement(FileRecord*, Rect* bounds, Boolean* minimised, Boolean* maximised) {
  *bounds = Rect{10, 20, 310, 220};
  *minimised = 0;
  *maximised = 0;
}

// --- what the idle pass calls ---------------------------------------------------------------
void ProcessRecordChangeQueue(FileRecord*) { Record("ProcessRecordChangeQueue"); }
void RecordMaintenancePass(FileRecord*) { Record("RecordMaintenancePass"); }
void RefreshFileScripts(FileRecord*) { Record("RefreshFileScripts"); }
void ScriptIdlePass() { Record("ScriptIdlePass"); }
void FieldEditorIdle() { Record("FieldEditorIdle"); }
void ReloadCurrentLayout(FileRecord*) { Record("ReloadCurrentLayout"); }
Boolean TextRulerApplies(FileRecord*) { return 1; }
void UpdateTextRuler(FileRecord*, Boolean applies) {
  Record("UpdateTextRuler " + std::to_string(int(applies)));
}
Boolean TabOrderDialogOpen() { return 0; }
void TabOrderIdle(FileRecord*) { Record("TabOrderIdle"); }
uint8_t EditActivity = 0;
