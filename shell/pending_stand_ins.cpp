// Do-nothing stand-ins, in the program only, for the routines whose owners have not
// landed: those of pending_services.h, and those the toolkit and the record layer call
// through their owners' headers. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include "damaged_file.h"
#include "dialogs.h"
#include "file_commands.h"
#include "host_guest_protocol.h"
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
void ClearPendingChanges() {}
void InitMenus() {}
void AdjustMenus(FileRecord*, int16_t) {}
void InitColors(Boolean) {}
void* ProgramPalette() { return nullptr; }
void RegisterCtl3d() {}
void UnregisterCtl3d() {}
void DisposeScratchRegionAndPalette() {}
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
