// Do-nothing stand-ins, in the program only, for the routines whose owners have not
// landed: those of pending_services.h, and those the toolkit and the record layer call
// through their owners' headers. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include <windows.h>

#include "app_globals.h"
#include "structure_catalog.h"
#include "damaged_file.h"
#include "dialogs.h"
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
#include "record_layer_services.h"
#include "script_engine.h"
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

// --- scripts (scripts/) ---------------------------------------------------------------
Boolean ScriptRunning = 0;
Boolean ScriptAllowsUserAbort = 1;
void InitScriptEngine() {}
void DisposeScriptEngine() {}
void ResetScriptErrorCapture() {}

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
void SetUpTempFolder() {}
void DeleteTempFiles() {}
void OpenCommandLineDocuments(Boolean) {}
void ResetReferenceOpenNesting() {}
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
void SaveACopyAs(FileRecord*) {}
void RecoverCommand() {}

// --- browse, preview and printing (browse/) --------------------------------------
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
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

// --- scripts (scripts/) ----------------------------------------------------------
void PauseScript() {}
Boolean ScriptIsPaused() { return 0; }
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
Boolean RunStartupAction(Boolean) { return 0; }
void CreateNewFile() {}
void OpenCommand(int16_t) {}
void OpenReferencedFile(int16_t) {}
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
void IdlePass() {}
void StatusAreaKey(FileRecord*, int16_t, uint16_t) {}
void ReloadFileFontTable(FileRecord*) {}
void OpenDroppedFiles(void*) {}
void AcceptDroppedFiles(void*, Boolean) {}
void ML_StopWinScrap() {}

// --- script state and alert names the record layer reads (scripts/, browse/) ----------
Boolean ScriptIsRunning() { return 0; }
int16_t CurrentScriptStepCode() { return 0; }
uint32_t CurrentScriptStepOptions() { return 0; }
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
void HaltScript() {}
Boolean FileHasCloseScript(FileRecord*) { return 0; }
void PerformCloseScript(FileRecord*) {}
void ScriptForgetFile(FileRecord*) {}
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
void ReleaseFileResources(FileRecord*) {}
void InvalidateStatusArea(FileRecord*) {}
void DrawBottomBar(FileRecord*) {}
void DrawWindowFrameParts(FileRecord*) {}
void LayoutScrollBars(FileRecord*, Boolean) {}
void UpdateScrollRanges(FileRecord*) {}
void ResetScrollPositions(FileRecord*) {}
void CreateWindowScrollBars(FileRecord*) {}
void UpdateUsageStatsOnClose(FileRecord*) {}
void StoreClosingWindowState(FileRecord*) {}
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
