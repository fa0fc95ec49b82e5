// What opening documents into windows calls of owners not built yet (and the session
// resets of the file tables), recorded in fakes::Log(). The open-file table, file specs and
// references are the record layer's own.
#include <cstring>
#include <map>
#include <string>

#include "default_format.h"
#include "document_open_fakes.h"
#include "document_showing.h"
#include "document_tables.h"
#include "engine_record_layer.h"
#include "error_numbers.h"
#include "fakes.h"
#include "file_paths.h"
#include "file_record.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "pending_services.h"
#include "pending_updates.h"
#include "preview_mode.h"
#include "script_engine.h"
#include "temp_files.h"
#include "program_halt.h"
#include "dialogs.h"
#include "tb_types.h"
#include "tb_window_record.h"
#include "layout_commands.h"
#include "layout_switching.h"
#include "new_layout_objects.h"
#include "window_content.h"

namespace {
// The order of the entries is the order of the calls, so a test can check the sequence as well as
// the names.
void Record(const std::string& line) { fakes::Log().push_back(line); }
std::map<std::string, bool> gAnswers;
int16_t gFailAt = 0;
std::string gConverted;

// Byte 0 holds the length and the text starts at byte 1, so the bytes 2, 'a', 'b' give "ab" and no
// terminator is needed.
std::string Name(ConstStr255Param name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
}  // namespace

namespace openfakes {
// Emptying the map brings back the defaults, since Answer makes each entry anew when it is next
// asked for. References got from Answer before this call dangle afterwards. The log is not cleared
// here.
void Reset() {
  gAnswers.clear();
  gFailAt = 0;
  gConverted.clear();
}
// Hands out the stored answer itself, so a test sets it by assignment: after Answer("NewLayout") =
// false, NewLayout returns 0 until the answer is changed or Reset runs. Adding other names does
// not move an entry, because std::map keeps its references valid on insertion.
bool& Answer(const std::string& name) {
  auto it = gAnswers.find(name);
  if (it == gAnswers.end()) {
    // A name not asked for before starts as true, so the fakes that consult an answer succeed
    // unless told otherwise; LocateFileHost alone starts as false.
    const bool offByDefault = name == "LocateFileHost";
    it = gAnswers.emplace(name, !offByDefault).first;
  }
  return it->second;
}
int16_t& FailAt() { return gFailAt; }
// A reference again, so a test assigns the path here before the code under test reaches
// ConversionDialog.
std::string& ConvertedSpecPath() { return gConverted; }
}  // namespace openfakes

// --- hosts, privileges and conversions (the open-file table itself is the real one) ------
Boolean LocateFileHost(FileSpec*, int16_t) {
  Record("LocateFileHost");
  return openfakes::Answer("LocateFileHost");
}
// Stands for the user's choice in the dialog. With no path set it returns 1 and leaves the spec
// alone; with one set it overwrites the caller's spec with that path and returns 0, so the caller
// goes on with a different file from the one it passed in.
ErrorNumber ConversionDialog(FileSpec* spec, int16_t versionClass) {
  Record("ConversionDialog " + std::to_string(versionClass));
  if (gConverted.empty()) return 1;
  PathToFileSpec(gConverted.c_str(), *spec);
  return 0;
}
// Reports success without touching either file, so a test sees only that a conversion was asked
// for and for which version class.
ErrorNumber ConvertOldFile(FileRecord*, const FileSpec*, int16_t versionClass) {
  Record("ConvertOldFile " + std::to_string(versionClass));
  return 0;
}
void LoadFileFontTable(FileRecord*) { Record("LoadFileFontTable"); }
void DisposeFileFontTable(FileRecord*) { Record("DisposeFileFontTable"); }
// A new store at the given spec (no dialog), opened into a free slot of the open-file table.
Boolean CreateAndRegisterFile(FileRecord** file, FileSpec* spec) {
  Record("CreateAndRegisterFile " + Name(spec->name));
  *file = nullptr;
  // Slots count from 1 and 0 means that none is free, hence the slot - 1 when the table is indexed
  // below.
  const int16_t slot = FindFreeFileSlot();
  // These refusals come before a file number is taken, so there is nothing to give back. An empty
  // name or a file that is already open is refused too, and the caller's pointer stays null.
  if (slot == 0 || spec->name[0] == 0 || FindOpenFile(*spec, false, false)) return 0;
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  // The store is made under its number, so the number has to be taken first and must be freed if
  // the store can't be made; otherwise each failure would use one up.
  if (!CreateStoreSkeleton(number, spec, 0, nullptr)) {
    FreeFileNumber(number);
    return 0;
  }
  FileRecord* record = &FileTable[slot - 1];
  // The spec goes in before the record is linked, so that LinkOpenFile gets a record that already
  // names its file.
  record->spec = *spec;
  LinkOpenFile(number, record);
  *file = record;
  return 1;
}

// --- what the window's making loads --------------------------------------------------------
Boolean EnsureUserStoreRoot(FileRecord*) { return 1; }
// Lets each file through, so no test using this fake can reach the path for a failed check.
Boolean DefinitionsPassCheck(FileRecord*) { return 1; }
void StoreOpeningDate(FileRecord*) {}
// A new file's first layout: the call and its arguments are recorded, and the layout is
// made unless the test asks it to fail.
Boolean NewLayout(FileRecord*, Boolean quiet, unsigned char* key, uint8_t* kind) {
  Record(std::string("NewLayout ") + (quiet ? "quiet" : "dialog"));
  *kind = 2;
  // The key is a counted string of one byte: length 1, then the value 1. Kind and key are filled
  // in even when the answer is a failure, so a caller must go by the return value.
  key[0] = 1;
  key[1] = 1;
  return openfakes::Answer("NewLayout");
}
void BuildNewLayoutObjects(FileRecord*, uint8_t kind, ConstStr255Param fieldKey) {
  std::string key;
  // The loop takes in the length byte as well, with dots between the numbers: the key NewLayout
  // gives is logged as "1.1", and a key of length 2 holding 1 and 5 as "2.1.5".
  for (int i = 0; i <= fieldKey[0]; ++i) key += std::to_string(fieldKey[i]) + (i < fieldKey[0] ? "." : "");
  Record("BuildNewLayoutObjects " + std::to_string(kind) + " " + key);
}
void UpdateStatusArea(FileRecord*) {}
// Null tells the caller that no file came out of the conversion, so opening a foreign file ends
// without a record here.
FileRecord* ConvertForeignFile(OSType, FileSpec*) {
  Record("ConvertForeignFile");
  return nullptr;
}
ErrorNumber PerformScript(FileRecord*, const unsigned char*, uint32_t, Boolean, Boolean, Boolean) {
  Record("PerformScript");
  return 0;
}
// Writes the length byte only, which makes an empty counted string.
void CurrentScriptStepPassword(Str255 text) { text[0] = 0; }
void ActivateFileMenus(FileRecord*) { Record("ActivateFileMenus"); }
void InstallScriptMenu(FileRecord*) {}
void ComputeContentRect(FileRecord*) {}
void SetUpStatusArea(FileRecord*) {}
void LoadDefaultFormat(FileRecord*) {}
Boolean OpenFileLayouts(const unsigned char*, FileRecord*) { return 1; }
void ResetWindowRecordState(FileRecord*) {}
void LoadFileSpellingSettings(FileRecord*) {}
void LoadDocumentPageSetup(FileRecord*) {}
void ReadImportExportSettings(FileRecord*) {}
void ZtOleNewDoc(FileRecord*) {}
void InstallWindowDropTarget(FileRecord*) {}
Boolean RebuildScriptIndex(Boolean, Boolean, FileNumber) { return 1; }
// Every open of OpenDocument asks for the type first: the log counts the opens.
OSType DetectFileType(const FileSpec&) {
  Record("DetectFileType");
  // The same type for whatever spec is given, so the contents of a file can't steer the opening in
  // these tests.
  return 0x5A544442;
}
// Answers as if the user cancelled: the type and the spec are left as the caller had them.
Boolean OpenFileDialog(uint16_t options, OSType*, FileSpec*) {
  Record("OpenFileDialog " + std::to_string(options));
  return 0;
}
// The flag is optional, so it is written only if the caller passed a pointer. The rest goes
// through the shorter form, which keeps the log to one line of the same text for both.
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec, Boolean* isNew) {
  if (isNew) *isNew = 0;
  return OpenFileDialog(options, type, spec);
}

// --- the windows on screen ----------------------------------------------------------------
void ShowOpenedWindow(FileRecord*, uint8_t mode) { Record("ShowOpenedWindow " + std::to_string(mode)); }
void BringWindowForward(FileRecord*) { Record("BringWindowForward"); }
// The command is only logged, never carried out, so a test that needs its effect must call the
// handler itself.
void PostFrameCommand(uint16_t id) { Record("PostFrameCommand " + std::to_string(id)); }
void PostFrameClose() { Record("PostFrameClose"); }
Boolean FrameIsIconic() { return 0; }
void MaximizeDocumentWindow(FileRecord*) { Record("MaximizeDocumentWindow"); }
// The edges are logged as left, top, right, bottom: a left of 10, top of 20, right of 310 and
// bottom of 220 give "MoveDocumentWindow 10 20 310 220".
void MoveDocumentWindow(FileRecord*, const Rect& r) {
  Record("MoveDocumentWindow " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom));
}
Boolean KeyEventWaiting() { return 0; }

// No preference is on until a test sets its bits.
uint16_t PreferenceFlags = 0;

// The session resets InitDocumentTables runs.
void SetHostChunkUnpacker(HostChunkUnpacker) { Record("SetHostChunkUnpacker"); }
// Does nothing and leaves no log entry; only the registering of an unpacker is recorded, by
// SetHostChunkUnpacker.
void UnpackHostChunk(const uint8_t*, int32_t) {}
// From here to ClearFormatMenuExtraItem each reset logs its bare name, so leaving one out or
// changing their order shows up in the log.
void ResetScriptErrorCapture() { Record("ResetScriptErrorCapture"); }
void ResetRendererState() { Record("ResetRendererState"); }
void ResetPrintEngine() { Record("ResetPrintEngine"); }
void ResetPreviewState() { Record("ResetPreviewState"); }
void InitLayoutModeState() { Record("InitLayoutModeState"); }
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
  // The lambdas capture nothing and reach the log through Log(), so they still work once procs has
  // gone out of scope.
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
void EraseWindowUpdate(WindowRecord*) {}
void CreateWindowScrollBars(FileRecord*) {}
// Always agrees to let go of the field, so a refusal that would stop a mode change or a close
// can't be tested with this fake.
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
// Null means that no document window is open, so a walk over the children ends at once.
WindowRecord* FirstDocumentChild() { return nullptr; }
void FlushPendingUpdate(WindowRecord*) { Record("FlushPendingUpdate"); }
void FocusFileWindow(FileRecord*, uint8_t) {}
void HaltScript() {}
void InvalidateStatusArea(FileRecord*) {}
void InvalidateWindowContent(FileRecord*) {}
Boolean IsCommandEnabled(FileRecord*, int16_t, int16_t) { return 1; }
void LayoutScrollBars(FileRecord*, Boolean) {}
void LeaveLayoutMode(FileRecord*) {}
void LeavePreview(FileRecord*) {}
void EnterPreview(FileRecord*) {}
Boolean ListViewShown(FileRecord*) { return 0; }
void MarkRulersDirty(FileRecord*) {}
void NewRecordCommand(FileRecord*, Boolean, Boolean) { Record("NewRecordCommand"); }
void PerformCloseScript(FileRecord*) {}
void PushPort() {}
void PopPort() {}
void ReleaseLayoutEditing(FileRecord*) {}
void ReleaseWindowRecordState(FileRecord*) {}
void ReloadRequestsInFind(FileRecord*) {}
void ResetPreviewPages(FileRecord*) {}
void ResetScrollPositions(FileRecord*) {}
void ScriptForgetFile(FileRecord*) { Record("ScriptForgetFile"); }
void ScrollToCurrentRecord(FileRecord*) {}
void SelectCursorForMode(FileRecord*) {}
void SetFileSharing(FileRecord*) { Record("SetFileSharing"); }
void UpdateScrollRanges(FileRecord*, const int16_t*, const int32_t*) {}
// Answers that the guests have closed, so that a close is never held up here.
Boolean WaitForGuestsToClose(FileRecord*) { return 1; }
Boolean WindowHasVisibleArea(WindowRecord*) { return 1; }
// Fixed values that don't follow MoveDocumentWindow: a move is logged but does not change what is
// reported here.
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
void FieldIdle() { Record("FieldIdle"); }
void ReloadCurrentLayout(FileRecord*) { Record("ReloadCurrentLayout"); }
// Since this always says yes, a caller that passes the answer on to UpdateTextRuler leaves
// "UpdateTextRuler 1" in the log.
Boolean TextRulerApplies(FileRecord*) { return 1; }
void UpdateTextRuler(FileRecord*, Boolean applies) {
  Record("UpdateTextRuler " + std::to_string(int(applies)));
}
// With the dialog reported closed, a TabOrderIdle entry in the log means that the caller did not
// ask here first or ignored the answer.
Boolean TabOrderDialogOpen() { return 0; }
void TabOrderIdle(FileRecord*) { Record("TabOrderIdle"); }
uint8_t EditActivity = 0;

// --- what a window's making finishes of the file's structure (recorded) ---------------------
void RecoverStructureChange(FileRecord*) { Record("RecoverStructureChange"); }
