// Do-nothing stand-ins, in the program only, for the routines of pending_services.h
// whose owners have not landed. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include "module_binding.h"
#include "pending_services.h"
#include "status_line.h"

// --- the record layer (records/) ------------------------------------------------------
Boolean DbStartEngine() { return 1; }
void DbStopEngine() {}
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

// --- the calculation engine (calc/) ---------------------------------------------------
void InitFieldDefinitionCache() {}
void InitCalcTables() {}

// --- the dialog and control toolkit (toolkit/) ----------------------------------------
void InitToolkitUtilities() {}
void DisposeToolkitUtilities() {}
void InitDialogs() {}
void TermDialogs() {}
void SetCursorKind(int16_t) {}
void ClearModalWindowState() {}
void SetModelessStatusWindow(void*) {}
void* ModelessDialog = nullptr;
void SetUpOwnerDrawnMenus() {}
void SeedProfileSection(const char*, Ptr) {}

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
// Until the preferences are read, their defaults: the status line is shown.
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
