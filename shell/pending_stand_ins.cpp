// Do-nothing stand-ins, in the program only, for the routines whose owners have not
// landed: those of pending_services.h, and those the toolkit and the record layer call
// through their owners' headers. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include <windows.h>

#include "app_globals.h"
#include "big_scroll_values.h"
#include "structure_catalog.h"
#include "damaged_file.h"
#include "dialogs.h"
#include "file_commands.h"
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

// --- the record layer (records/) ------------------------------------------------------
void InitFormatWords() {}
void LoadSystemFormats() {}
void OrderTreeInitCursors() {}
void InitOpenFiles() {}
void InitRecordCursors() {}
void InitValueLists() {}
void DisposeRecordCursors() {}
void UpdateFontFile(int16_t) {}
Boolean NetworkStart(Str255 message) {
  message[0] = 0;
  return 0;
}
void NetworkStop() {}
void SetHostChunkUnpacker(HostChunkUnpacker) {}
void UnpackHostChunk(const uint8_t*, int32_t) {}

// --- the host/guest protocol and the open-file table (records/, shell/) --------------
// No guest is ever served: there is nobody to notify, and no open file is found by name.
void NetworkPoll(int16_t) {}
void NotifyOtherUsers(FileNumber, uint8_t, const unsigned char*) {}
FileRecord* FindOpenFileByName(ConstStr255Param) { return nullptr; }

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
void SetUpOwnerDrawnMenus() {}

// --- field options (records/) ----------------------------------------------------------
// No formula texts until the field definition code lands.
Boolean GetFieldFormulaText(FileRecord*, ConstStr255Param, Handle* text) {
  *text = nullptr;
  return 0;
}

// --- 32-bit scroll values (shell/) ---------------------------------------------------
// The control's own 16-bit position stands in for the 32-bit value until they land.
Boolean AttachBigCtl(void*) { return 1; }
void DetachBigCtl(void*) {}
void SetBigCtlValue(void* control, int32_t value) { SetScrollPos(HWND(control), SB_CTL, int(value), TRUE); }
int32_t GetBigCtlValue(void* control) { return GetScrollPos(HWND(control), SB_CTL); }
void SetBigCtlMax(void* control, int32_t maximum) {
  SetScrollRange(HWND(control), SB_CTL, 0, int(maximum > 32767 ? 32767 : maximum), TRUE);
}
int32_t GetBigCtlMax(void* control) {
  int low = 0, high = 0;
  GetScrollRange(HWND(control), SB_CTL, &low, &high);
  return high;
}
void BigCtlValueFromPos(void*, int32_t position, int32_t* value) { *value = position; }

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
void InitLayoutObjectCache() {}
void DisposeLayoutObjectCache() {}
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
void InitStandardPatterns() {}
void InitBigCtlAtom() {}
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
void CloseWindowCommand(FileRecord*) {}
// Until windows close one by one with their own questions, Exit ends the frame.
void CloseAllWindowsAndQuit() { DestroyWindow(static_cast<HWND>(FrameWindow)); }
Boolean SetWindowMode(FileRecord*, uint8_t) { return 1; }
void PreferencesDialog() {}
void ShowStatusAreaCommand(FileRecord*) {}
void PerformFindButton(FileRecord*) {}
void CancelPausedScriptButton(FileRecord*) {}
void UpdateDocumentWindow(FileRecord*) {}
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
int16_t StackSpace() { return 0x7FFF; }
void FlushPendingInvalidRegions() {}
void IdlePass() {}
void StatusAreaKey(FileRecord*, int16_t, uint16_t) {}
void ReloadFileFontTable(FileRecord*) {}
Boolean QuitInProgress() { return 1; }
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
