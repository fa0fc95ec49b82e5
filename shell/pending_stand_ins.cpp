// Do-nothing stand-ins, in the program only, for the routines whose owners have not
// landed: those of pending_services.h, and those the toolkit and the record layer call
// through their owners' headers. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include <windows.h>

#include <cstring>

#include "app_globals.h"
#include "structure_catalog.h"
#include "damaged_file.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine_record_layer.h"
#include "file_paths.h"
#include "copy_target.h"
#include "file_settings.h"
#include "file_type_detection.h"
#include "open_file_dialog.h"
#include "tb_text.h"
#include "file_commands.h"
#include "frame_queries.h"
#include "layout_switching.h"
#include "host_guest_protocol.h"
#include "menu_rules.h"
#include "module_binding.h"
#include "network_binding.h"
#include "open_files.h"
#include "pending_services.h"
#include "preferences.h"
#include "record_cursors.h"
#include "relationships.h"
#include "record_layer_services.h"
#include "key_paths.h"
#include "script_engine.h"
#include "script_paths.h"
#include "dde_conversation.h"
#include "status_line.h"
#include "tb_window_record.h"

// --- the record layer (records/) ------------------------------------------------------
void InitFormatWords() {}
void UpdateFontFile(int16_t) {}
Boolean NetworkStart(Str255 message) {
  message[0] = 0;
  return 0;
}
void NetworkStop() {}
void SetHostChunkUnpacker(HostChunkUnpacker) {}
void UnpackHostChunk(const uint8_t*, int32_t) {}

// --- the host/guest protocol and the open-file table (records/, shell/) --------------
// No guest is ever served: there is nobody to notify.
void NetworkPoll(int16_t) {}
void NotifyOtherUsers(FileNumber, uint8_t, const unsigned char*) {}

// --- the network transport (shell/) ---------------------------------------------------
Boolean NetworkRunning = false;
void UnloadNetworkModule() {}
int32_t NS_NetworkMsg(uint32_t, uint32_t, int32_t) { return 0; }

// --- the calculation engine (calc/) ---------------------------------------------------
void InitFieldDefinitionCache() {}
void InitCalcTables() {}

// --- the dialog manager's neighbours in the shell ------------------------------------
void ClearModalWindowState() {}
void* ModelessDialog = nullptr;

// --- field options (records/) ----------------------------------------------------------
// No formula texts until the field definition code lands.
Boolean GetFieldFormulaText(FileRecord*, ConstStr255Param, Handle* text) {
  *text = nullptr;
  return 0;
}

// --- browse, preview and printing (browse/) -------------------------------------------
void InitPrintGlobals() {}
void InitSpelling() {}
void InitSpellAsYouType() {}
void InitSharedTextEdit() {}
void DisposeSharedTextEdit() {}
void ResetRendererState() {}
void ResetPreviewState() {}
void ResetEditSession() {}
void ClearFormatMenuExtraItem() {}
void ResetPrintEngine() {}

// --- layout mode (layout/) ------------------------------------------------------------
void DisposeRulerResources() {}
void DisposeTSquareBrushes() {}
void ResetLayoutTools() {}

// --- scripts (scripting/) -------------------------------------------------------------
void ResetScriptErrorCapture() {}
// Nothing keeps a DDE conversation yet.
void ResetDdeState() {}
void EndDdeConversation() {}

// --- related cursors (records/) ---------------------------------------------------------
// No related record is ever there until related cursors land.
int16_t OpenRelatedCursor(RecordCursor*, const unsigned char*, int32_t, RecordCursor** cursor) {
  *cursor = nullptr;
  return 101;
}

// --- relationships and the edit session (records/, browse/) ------------------------------
// No relationship reaches another file, and no text is being edited, until they land.
Boolean GetRelatedFile(FileRecord*, ConstStr255Param, Boolean, FileRecord** related) {
  *related = nullptr;
  return 0;
}
Boolean TextEditActive() { return 0; }
namespace {
void RelationshipMissing(StringPtr text) {
  static const char kMissing[] = "<Relationship Missing>";
  text[0] = uint8_t(sizeof kMissing - 1);
  std::memcpy(text + 1, kMissing, sizeof kMissing - 1);
}
}  // namespace
Boolean GetRelationshipName(FileRecord*, ConstStr255Param, StringPtr name) {
  RelationshipMissing(name);
  return 0;
}
Boolean FindRelationshipIdByName(FileNumber, ConstStr255Param, StringPtr id) {
  RelationshipMissing(id);
  return 0;
}
Boolean GetRelationshipMatchFields(FileRecord*, ConstStr255Param, StringPtr, StringPtr) { return 0; }
int16_t ResolveRelationship(FileRecord* file, ConstStr255Param relationshipId, FileRecord** related,
                            StringPtr matchHere, StringPtr matchThere, int16_t*, int16_t) {
  const Boolean self = relationshipId == nullptr || relationshipId[0] == 0;
  if (related != nullptr) *related = self ? file : nullptr;
  if (matchHere != nullptr) matchHere[0] = 0;
  if (matchThere != nullptr) matchThere[0] = 0;
  return self ? 0 : 103;
}
Boolean NextRelationship(FileRecord*, int16_t*, FileRecord**, StringPtr) { return 0; }

// --- data exchange (exchange/) --------------------------------------------------------
void InitClipboard() {}
void InitMovies() {}
void ExitMovies() {}
void InitPictureFilters() {}
void InitTranslators() {}
void InitExport() {}
Boolean OleStart(void*, void*) { return 0; }
void OleStop() {}
Boolean DragInit() { return 0; }
void InitDragSettings() {}
void ClearDragState() {}

// --- the toolbox layer (platform/toolbox) ---------------------------------------------
void ML_InitWinScrap(void*, void*) {}

// --- the shell's own later pieces (shell/) --------------------------------------------
void InitStatusArea() {}
void DisposeStatusArea() {}
// Until the preferences are read, their defaults: the status line is shown, content is
// not scaled and the engine flushes at idle time.
uint16_t PreferenceFlags = 0;
int32_t FlushIntervalTicks = 0;
void LoadPreferences(int16_t) { ShowStatusLine(1); }
Str31 NetworkProtocol = {0};
void DeleteTempFiles() {}
void KeepDefaultScriptsMenu() {}
void ClearQuitState() {}
void UpdateDictionaryRegistration() {}
Boolean BindSpellingLibrary() { return 1; }
void UnbindSpellingLibrary() {}

// ======================================================================================
// Menu command handlers and enabling rules of owners not built yet.
// ======================================================================================

// --- the record layer's file commands (records/) ---------------------------------
void AskAndCheckPassword(FileRecord*) {}
void DefineRelationships(FileRecord*) {}
void DefineFields(FileRecord*) {}
void SetFileSharing(FileRecord*) {}
void SetFileSharing(Boolean, FileRecord*) {}

// --- browse, preview and printing (browse/) --------------------------------------
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
void ScrollActiveEditIntoView(Boolean) {}
Boolean ValueListPopupOpen() { return 0; }
void EndValueListPopup() {}
Boolean PageSetupDialog(FileRecord*) { return 0; }
Boolean PrintDialog(FileRecord*, int16_t) { return 0; }
void PrintJob(FileRecord*, int16_t) {}
void DisposePrintJobRecord() {}
void ResetPreviewPages(FileRecord*) {}
void NewRecordCommand(FileRecord*, Boolean, Boolean) {}
void DeleteRecordCommand(FileRecord*, Boolean, Boolean) {}
void DeleteFoundRecordsCommand(FileRecord*, Boolean) {}
void SortCommand(FileRecord*) {}
void RelookupCommand(FileRecord*, Boolean) {}
void RevertRecordCommand(FileRecord*, Boolean) {}
void ReplaceCommand(FileRecord*) {}
void ClearFindRequests(FileRecord*) {}
void EnterFindField(FileRecord*) {}
void FindAllCommand(FileRecord*) {}
void FindOmittedCommand(FileRecord*) {}
void OmitCommand(FileRecord*, Boolean) {}
void SetRequestOmit(FileRecord*, Boolean, Boolean) {}
void StepBook(FileRecord*, Boolean) {}
void GoToNextField(FileRecord*, Boolean, Boolean) {}
void TypeEscapeIntoText(FileRecord*) {}
void PasteSpecialCommand(FileRecord*, int16_t) {}
void SpellingMenuCommand(FileRecord*, int16_t) {}

// --- layout mode (layout/) -------------------------------------------------------
void LeaveLayout(FileRecord*) {}
Boolean CanModifyLayout(FileRecord*) { return 1; }
void ApplyToSelection(FileRecord*, int16_t) {}
void ApplyFormatCommand(FileRecord*, int16_t, uint32_t) {}
uint16_t DefaultFormatStyle(FileRecord*) { return 0; }
void SetDefaultFormatStyle(FileRecord*, uint16_t) {}
Boolean FormatTargetSelected(FileRecord*) { return 0; }
void FormatMenuCommand(FileRecord*, int16_t, int16_t) {}
void LayoutMenuCommand(FileRecord*, int16_t, int16_t) {}
void SetLayoutViewOption(FileRecord*, int16_t, Boolean) {}

// --- scripts (scripting/) --------------------------------------------------------
void RestoreScriptPageSetup(FileRecord*) {}
void RestoreScriptFindRequests(FileRecord*) {}
void OpenScriptLoom(FileRecord*) {}
void PerformScriptOfMenuItem(FileRecord*, int16_t) {}
void RebuildScriptsMenu(FileRecord*) {}

// --- data exchange (exchange/) ---------------------------------------------------
void PerformUndo(FileRecord*) {}
void CutCommand(FileRecord*, Boolean) {}
void CopyCommand(FileRecord*, Boolean) {}
void PasteCommand(FileRecord*, Boolean) {}
void PasteSpecialDialog(FileRecord*) {}
void ClearCommand(FileRecord*) {}
void SelectAllContents(FileRecord*, Boolean) {}
void ImportExportCommand(FileRecord*, int16_t) {}
void ObjectsMenuCommand(FileRecord*, int16_t) {}

// --- the shell's own later pieces (shell/) ---------------------------------------
void PreferencesDialog() {}
void ShowStatusAreaCommand(FileRecord*) {}
void PerformFindButton(FileRecord*) {}
void CancelPausedScriptButton(FileRecord*) {}
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}
void ShowHelpTopic(int16_t) {}
void HalvardAboutBox() {}

// Until its owners land, a file is opened with full access and fields, nothing is
// edited and the clipboard offers nothing.
void ReadPendingMenuState(FileRecord* file, MenuRuleState* state) {
  state->privileges = 0x07FF;
  state->hasFields = file != nullptr;
  state->layoutCount = 1;
  state->format.fontAvailable = 1;
}

// --- the frame's other partners (shell/, records/) ------------------------------------
void FlushPendingInvalidRegions() {}
void StatusAreaKey(FileRecord*, int16_t, uint16_t) {}
void ReloadFileFontTable(FileRecord*) {}
void OpenDroppedFiles(void*) {}
void AcceptDroppedFiles(void*, Boolean) {}
void ML_StopWinScrap() {}

// --- alert names the record layer reads (browse/) ----------------------------------
void GetFailingFieldName(unsigned char* name) { name[0] = 0; }
void GetFailingRelationshipName(unsigned char* name) { name[0] = 0; }
void GetCurrentFileTitle(unsigned char* title) { title[0] = 0; }

// --- what the document windows call of other owners -------------------------------------
uint8_t EditActivity = 0;
uint8_t EditKind = 0;
void* ActiveTextEdit = nullptr;
void BrowseKeyDown(FileRecord*, const EventRecord*) {}
void ReloadRequestsInFind(FileRecord*) {}
void SelectCursorForMode(FileRecord*) {}
void DrawRecordInView(FileRecord*, int16_t, int16_t) {}
void ScrollToCurrentRecord(FileRecord*) {}
Boolean ListViewShown(FileRecord*) { return 0; }
void LeavePreviewMode(FileRecord*) {}
void ReleaseWindowRecordState(FileRecord*) {}
void LayoutKeyDown(FileRecord*, int32_t, uint16_t) {}
void TabOrderKeyDown(const EventRecord*, FileRecord*) {}
void LeaveLayoutMode(FileRecord*) {}
void EnterLayoutMode(FileRecord*) {}
void MarkRulersDirty(FileRecord*) {}
void InvalidateWindowContent(FileRecord* file) { InvalidateWholeWindow(file); }
void DrawWindowContent(FileRecord*) {}
void ReleaseLayoutEditing(FileRecord*) {}
Boolean FileHasCloseScript(FileRecord*) { return 0; }
void PerformCloseScript(FileRecord*) {}
// Until updates are deferred, a postponed update is simply dropped.
void DeferWindowUpdate(WindowRecord* window) {
  if (window && window->window) ValidateRect(static_cast<HWND>(window->window), nullptr);
}
void FlushPendingUpdate(WindowRecord*) {}
Boolean WindowHasVisibleArea(WindowRecord* window) {
  return window && window->window && IsWindowVisible(static_cast<HWND>(window->window)) &&
         !IsIconic(static_cast<HWND>(window->window));
}
// Until the toolbox layer paints windows, an update validates what Windows asks for.
void BeginUpdate(WindowRecord* window) {
  if (window && window->window) ValidateRect(static_cast<HWND>(window->window), nullptr);
}
void EndUpdate(WindowRecord*) {}
Boolean WaitForGuestsToClose(FileRecord*) { return 1; }
void InvalidateStatusArea(FileRecord*) {}
void InvalidateStatusButtons(FileRecord*) {}
void DrawBottomBar(FileRecord*) {}
void DrawWindowFrameParts(FileRecord*) {}
void LayoutScrollBars(FileRecord*, Boolean) {}
void UpdateScrollRanges(FileRecord*) {}
void ResetScrollPositions(FileRecord*) {}
void CreateWindowScrollBars(FileRecord*) {}
void DisposeFileMenus(FileRecord*) {}
void ScrollBarAction(FileRecord*, Boolean, int16_t) {}
void HandleScrollMessage(FileRecord*, Boolean, uintptr_t, intptr_t) {}
void AdjustMinTrackSize(void*, Boolean) {}
void InvalidateResizedEdges(FileRecord*) {}
void ActivateDocumentWindow(WindowRecord*, Boolean) {}
void DocumentMouseDown(WindowRecord*, const EventRecord*) {}
void AdjustDocumentCursor(WindowRecord*) {}
void ML_MoveUpdateRgn(WindowRecord*) {}
void ML_FixCursor() {}
FileRecord* EditOwner = nullptr;
void EndValueListPopup(const EventRecord*, Boolean) {}
void DrawSizePalette() {}
void SizePaletteMouseDown(const EventRecord*) {}
void SizePaletteKey(int16_t, uint16_t) {}

// --- layout storage (layout/) ---------------------------------------------------------
// The real switch needs the Layout-mode passes, which are not built: until then a window
// keeps no current layout.
void SwitchToLayout(FileRecord*, ConstStr255Param) {}

// ======================================================================================
// What opening database files calls of owners not built yet.
// ======================================================================================

// --- hosts, privileges and conversions (records/) --------------------------------------
Boolean LocateFileHost(FileSpec*, int16_t) { return 0; }
Boolean CheckPrivilegeStructure(FileNumber) { return 1; }
Boolean OldFieldNamesTooLong(FileNumber) { return 0; }
ErrorNumber ConversionDialog(FileSpec*, int16_t) { return kCancelled; }
ErrorNumber ConvertOldFile(FileRecord*, const FileSpec*, int16_t) { return 0; }
void LoadFileFontTable(FileRecord*) {}
void DisposeFileFontTable(FileRecord*) {}
Boolean FileClosedProperly(FileNumber) { return 1; }
Boolean CheckOpenPassword(FileRecord*, ConstStr255Param, int16_t, Boolean) { return 1; }
void TellFilesOfOpenedFile(FileRecord*) {}
void GetFileAccountText(FileRecord*, Str255 text) { text[0] = 0; }
void SetFileAccountText(FileRecord*, ConstStr255Param) {}
Boolean CreateAndRegisterFile(FileRecord**, FileSpec*) { return 0; }
// The Open dialog of the record layer: none yet, so nothing is chosen.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return 0; }
void FindFileLanguage(FileRecord*) {}
// Until the password's privileges are read, every file may be edited in full.
Boolean LoadPasswordPrivileges(FileRecord* file) {
  file->privilegeFlags = kMayEditRecords | kMayCreateRecords | kMayDeleteRecords;
  return 1;
}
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

// --- data exchange (exchange/) ---------------------------------------------------------
OSType DetectFileType(const FileSpec&) { return 0x5A544442; }  // 'ZTDB'
FileRecord* ConvertForeignFile(OSType, FileSpec*) { return nullptr; }
void ReadImportExportSettings(FileRecord*) {}
void ZtOleNewDoc(FileRecord*) {}
void InstallWindowDropTarget(FileRecord*) {}

// --- scripts (scripts/) ----------------------------------------------------------------
void CurrentScriptStepPassword(Str255 text) { text[0] = 0; }
void RebuildScriptIndex(FileRecord*) {}
void RefreshFileScripts(FileRecord*) {}

// --- the shell's window management, browse and layout (shell/, browse/, layout/) --------
void ActivateFileMenus(FileRecord*) {}
void SetUseSystemFormats(FileRecord*, Boolean) {}
void InstallScriptMenu(FileRecord*) {}
void ComputeContentRect(FileRecord*) {}
void SetUpStatusArea(FileRecord*) {}
void LoadDefaultFormatOf(FileRecord*) {}
void EnterFirstLayout(FileRecord*) {}
void ResetWindowRecordState(FileRecord*) {}
void LoadFileSpellingSettings(FileRecord*) {}
void LoadDocumentPageSetup(FileRecord*) {}
void ProcessRecordChangeQueue(FileRecord*) {}
void RecordMaintenancePass(FileRecord*) {}
void FieldEditorIdle() {}
void ReloadCurrentLayout(FileRecord*) {}
Boolean TextRulerApplies(FileRecord*) { return 0; }
void UpdateTextRuler(FileRecord*, Boolean) {}
Boolean TabOrderDialogOpen() { return 0; }
void TabOrderIdle(FileRecord*) {}

// --- the shell's new-file work (shell/) ------------------------------------------
// Until it lands, a database store starts as an empty engine store.
Boolean CreateDatabaseStore(FileNumber fileNumber, const FileSpec* spec, int32_t parameters,
                            Boolean) {
  char path[kFileSpecPathRoom];
  Str255 name;
  return spec && FileSpecToPath(*spec, path) != 0 && PathToStoreName(path, name) &&
         DbCreateFile(fileNumber, name, parameters);
}
