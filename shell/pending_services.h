// Routines the start-up, the file tables and the shutdown call whose owners have not
// landed yet, declared under their owners' names and grouped by owner. The program links
// do-nothing stand-ins (pending_stand_ins.cpp) that let start-up go on; native tests
// link recording fakes. Each owner moves its declarations into its own header and
// deletes its stand-ins when it lands.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// --- the record layer (records/) ------------------------------------------------------
// (The engine's start and stop are built: engine_record_layer.h.)
void InitFormatWords();
void LoadSystemFormats();
void OrderTreeInitCursors();
void InitOpenFiles();
void InitRecordCursors();
void InitValueLists();
void DisposeRecordCursors();
// Loads and starts the transport named in the preferences; true when one runs. message
// receives a Str255 to show after the protocol name (may stay empty).
Boolean NetworkStart(Str255 message);
void NetworkStop();
// The routine that unpacks each chunk of records fetched from a host.
typedef void (*HostChunkUnpacker)(const uint8_t* chunk, int32_t length);
void SetHostChunkUnpacker(HostChunkUnpacker unpacker);
void UnpackHostChunk(const uint8_t* chunk, int32_t length);

// --- the calculation engine (calc/) ---------------------------------------------------
void InitFieldDefinitionCache();
void InitCalcTables();

// --- the dialog manager (toolkit/) ----------------------------------------------------
// InitDialogs, TermDialogs and SetModelessStatusWindow are built (dialogs.h).
#include "dialogs.h"
// The modal-window tracking of the dialog manager.
void ClearModalWindowState();
// The modeless dialog the message loop serves; nil when none.
extern void* ModelessDialog;
// Owner-drawn menus and palettes.
void SetUpOwnerDrawnMenus();

// --- browse, preview and printing (browse/) -------------------------------------------
void InitPrintGlobals();
void InitSpelling();
void InitSpellAsYouType();
void InitSharedTextEdit();
void DisposeSharedTextEdit();
void ResetRendererState();
void ResetPreviewState();
void ResetEditSession();
void ClearFormatMenuExtraItem();
void ResetPrintEngine();

// --- layout mode (layout/) ------------------------------------------------------------
void InitLayoutObjectCache();
void DisposeLayoutObjectCache();
void DisposeRulerResources();
void DisposeTSquareBrushes();
void ResetLayoutTools();

// --- scripts (scripts/) ---------------------------------------------------------------
void InitScriptEngine();
void DisposeScriptEngine();
void ResetScriptErrorCapture();

// --- data exchange (exchange/) --------------------------------------------------------
void InitClipboard();
void InitMovies();
void ExitMovies();
void InitPictureFilters();
void InitTranslators();
void InitExport();
Boolean OleStart(void* frame, void* mdiClient);
void OleStop();
Boolean DragInit();
void InitDragSettings();
void ClearDragState();

// --- the toolbox layer (platform/toolbox) ---------------------------------------------
void ML_InitWinScrap(void* frame, void* palette);

// --- the shell's own later pieces (shell/) --------------------------------------------
// Frame window procedure and idle timer.
void ClearPendingChanges();
// Menus.
void InitMenus();
void AdjustMenus(FileRecord* file, int16_t menuId);  // menuId 0: every menu
// Colours and the 3-D control library.
void InitColors(Boolean colorDisplay);
void* ProgramPalette();
void RegisterCtl3d();
void UnregisterCtl3d();
void DisposeScratchRegionAndPalette();
// Scroll values, standard patterns and small window helpers.
void InitStandardPatterns();
void InitBigCtlAtom();
// Status area.
void InitStatusArea();
void DisposeStatusArea();
// Preferences: loaded in stage 0; the preferred network protocol (Str31, may be empty).
void LoadPreferences(int16_t stage);
extern Str31 NetworkProtocol;
// Temporary folder and files.
void SetUpTempFolder();
void DeleteTempFiles();
// Documents: the command-line documents and the nesting of reference openings.
void OpenCommandLineDocuments(Boolean atStartup);
void ResetReferenceOpenNesting();
// Window management: the menu bar's Scripts menu as the default one, and the quit state.
void KeepDefaultScriptsMenu();
void ClearQuitState();
// Binding of the spelling front-end: its own file-type registration, when it has one.
void UpdateDictionaryRegistration();
