// Routines the start-up, the file tables and the shutdown call whose owners have not
// landed yet, declared under their owners' names and grouped by owner. The program links
// do-nothing stand-ins (pending_stand_ins.cpp) that let start-up go on; native tests
// link recording fakes. Each owner moves its declarations into its own header and
// deletes its stand-ins when it lands.
#pragma once

#include <cstdint>

#include "file_font_table.h"
#include "frame_work.h"
#include "big_ctl.h"
#include "document_windows.h"
#include "menu_setup.h"
#include "standard_patterns.h"
#include "stack_space.h"
#include "error_numbers.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct FileSpec;

// --- the record layer (records/) ------------------------------------------------------
// (The engine's start and stop are built: engine_record_layer.h.)
void InitValueLists();
// Rewrites the font-menu cache file from the installed fonts (mode 0).
void UpdateFontFile(int16_t mode);
// NetworkStart and NetworkStop are built (host_guest_protocol.h).
#include "host_guest_protocol.h"
// The routine that unpacks each chunk of records fetched from a host.
typedef void (*HostChunkUnpacker)(const uint8_t* chunk, int32_t length);
void SetHostChunkUnpacker(HostChunkUnpacker unpacker);
void UnpackHostChunk(const uint8_t* chunk, int32_t length);

// --- the calculation engine (calc/) ---------------------------------------------------
void InitCalcTables();

// --- the dialog manager (toolkit/) ----------------------------------------------------
// InitDialogs, TermDialogs and SetModelessStatusWindow are built (dialogs.h).
#include "dialogs.h"
// The modal-window tracking of the dialog manager.
void ClearModalWindowState();
// The modeless dialog the message loop serves; nil when none.
extern void* ModelessDialog;

// --- browse, preview and printing (browse/) -------------------------------------------
void InitPrintGlobals();
void InitSpelling();
void InitSpellAsYouType();  // built: spelling_typing.h
void InitSharedTextEdit();
void DisposeSharedTextEdit();
void ResetRendererState();
void ResetPreviewState();
void ResetEditSession();
void ClearFormatMenuExtraItem();
void ResetPrintEngine();

// --- layout mode (layout/) ------------------------------------------------------------
void DisposeRulerResources();
void DisposeTSquareBrushes();
// The object formats the format dialogs edit: pattern 1 is no pattern (transparent);
// a line width is 0 none, -1 a hairline, else points; colours are COLORREFs.
struct ObjectFillFormat {
  uint8_t pattern;
  uint32_t color;
};
struct ObjectLineFormat {
  uint8_t pattern;
  int8_t width;
  uint32_t color;
};

// --- scripts (scripting/) -------------------------------------------------------------
// (The engine's start and end are built: script_engine.h.)
void ResetScriptErrorCapture();

// --- data exchange (exchange/) --------------------------------------------------------
void InitClipboard();
// Undo's text record and first slot (undo.h).
void InitUndo();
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
// The clipboard's requests to its owner: one format (a Windows clipboard format) or all of
// them rendered now; the notices that it was emptied, drawn or its viewer chain changed.
void ML_RenderMsg(uint32_t format);
void ML_RenderAllMsg();
intptr_t ML_ScrapNotice(uint32_t message, uintptr_t wParam, intptr_t lParam);

// --- the shell's own later pieces (shell/) --------------------------------------------
// Frame window procedure and idle timer (built: frame_work.h).
// Menus (built: menu_setup.h).
// Colours, the 3-D control library and pop-up menus (built: colors.h, ctl3d_binding.h,
// popup_menus.h).
#include "colors.h"
#include "ctl3d_binding.h"
#include "popup_menus.h"
// Scroll values, standard patterns and small window helpers.
// The status area, the scroll bars and the grow box (built: status_area.h,
// window_scroll_bars.h).
#include "status_area.h"
#include "window_scroll_bars.h"
#include "book_control.h"
// Help contexts and help ids (built: help_ids.h).
#include "help.h"
#include "help_ids.h"
// Preferences (built: preferences.h).
#include "preferences.h"
// Temporary folder and files (built: temp_files.h).
#include "temp_files.h"
// Documents: the command-line documents and the nesting of reference openings (built:
// open_document.h, templates.h, idle_pass.h).
#include "idle_pass.h"
#include "open_document.h"
#include "templates.h"
// Window management: the quit state.
void ClearQuitState();

// ======================================================================================
// Handlers of menu commands, by owner: the command dispatcher (command_dispatch.cpp)
// calls them.
// ======================================================================================

// --- the record layer's file commands (records/) ---------------------------------
void DefineFields(FileRecord* file);
// Sharing a file and the wait for its guests (built: file_sharing.h).
#include "file_sharing.h"
// The per-user state (found set, sort order) from one store into another.
void MoveUserState(FileRecord* file, FileNumber from, FileNumber to);

// --- browse, preview and printing (browse/) --------------------------------------
// The Replace command, its dialog and its options block (built: replace_options.h).
#include "../browse/replace_options.h"
// The field editor's end of any edit (built: field_editing.h).
Boolean DeactivateFieldEditor(FileRecord* file, Boolean commit);
// Goes to a record or request by number, entering the same field again when one of the
// window's fields is being edited; errors are shown; true on success.
Boolean ShowCurrentRecordKeepField(FileRecord* file, int32_t recordNumber);
// The find of the window's requests (the Find button).
void PerformFind(FileRecord* file);
// The Omit box of the current find request: set, cleared or toggled.
void SetRequestOmit(FileRecord* file, Boolean toggle, Boolean omit);
// Scrolls the active edit into view (all of it with whole; built: edit_scrolling.h).
void ScrollActiveEditIntoView(Boolean whole);
Boolean ValueListPopupOpen();
void EndValueListPopup();
Boolean PageSetupDialog(FileRecord* file);
Boolean PrintDialog(FileRecord* file, int16_t kind);
void DisposePrintJobRecord();
void ResetPreviewPages(FileRecord* file);
// The Sort command (built: record_commands.h).
void SortCommand(FileRecord* file);
void EnterFindField(FileRecord* file);
void TypeEscapeIntoText(FileRecord* file);
void PasteSpecialCommand(FileRecord* file, int16_t item);
// The Spelling menu (built: spelling_check.h).
void SpellingMenuCommand(FileRecord* file, int16_t item);

// --- layout mode (layout/) -------------------------------------------------------
void LeaveLayout(FileRecord* file);
Boolean CanModifyLayout(FileRecord* file);
void ApplyFormatCommand(FileRecord* file, int16_t code, uint32_t value);
uint16_t DefaultFormatStyle(FileRecord* file);
void SetDefaultFormatStyle(FileRecord* file, uint16_t style);
Boolean FormatTargetSelected(FileRecord* file);
void FormatMenuCommand(FileRecord* file, int16_t menuId, int16_t item);
// Layout mode's dialog not built yet: Set Tab Order (the Layout-mode Mode menu's item 14).
void SetTabOrderCommand(FileRecord* file);

// --- scripts (scripting/) --------------------------------------------------------
// (Pausing is built: script_engine.h; Define Scripts: define_scripts_dialog.h.)

// --- data exchange (exchange/) ---------------------------------------------------
void PerformUndo(FileRecord* file);
void PasteSpecialDialog(FileRecord* file);
void ImportExportCommand(FileRecord* file, int16_t item);
void ObjectsMenuCommand(FileRecord* file, int16_t item);
// The movie file chooser of Import Movie: 0 with chosen set, 1 when cancelled, else the
// error to show.
ErrorNumber ChooseMovieFile(FileSpec* chosen);
// The Import Picture dialog: 0 with chosen set and *storeReference the "store only a
// reference" choice, 1 when cancelled, else the error to show.
ErrorNumber ImportPictureDialog(Boolean* storeReference, FileSpec* chosen);

// --- the shell's own later pieces (shell/) ---------------------------------------
void PreferencesDialog();
void HalvardAboutBox();

// What the menus' rules read of owners not built yet (the edit session, the file's view
// and count members, privileges, the clipboard's kinds, spelling, Layout mode, objects):
// fills those members of the snapshot, leaving the ones already read.
struct MenuRuleState;
void ReadPendingMenuState(FileRecord* file, MenuRuleState* state);

// --- the frame's other partners (shell/, records/) ------------------------------------
void FlushPendingInvalidRegions();
void OpenDroppedFiles(void* drop);
void AcceptDroppedFiles(void* frame, Boolean accept);
void ML_StopWinScrap();

// ======================================================================================
// What opening database files into windows calls of other owners.
// ======================================================================================

// --- the record layer: hosts, privileges, conversions (records/) ---------------------
// (The open-file table, file specs and references are built: open_files.h, file_paths.h,
// file_references.h.)
// Asks the network for a host that has the file open; true (spec rewritten) when one does.
Boolean LocateFileHost(FileSpec* spec, int16_t option);
// A previous-version file whose definition names cannot be converted (missing, or longer
// than 60 characters).
ErrorNumber ConversionDialog(FileSpec* spec, int16_t versionClass);
ErrorNumber ConvertOldFile(FileRecord* file, const FileSpec* spec, int16_t versionClass);
// Every open file is told that this one is open now (for their located-file lists).
// What a new window loads of its file, and a new file made and registered (built:
// window_loading.h).
#include "window_loading.h"


// --- data exchange (exchange/) -----------------------------------------------------
FileRecord* ConvertForeignFile(OSType type, FileSpec* spec);

// --- scripts (scripts/) ------------------------------------------------------------
// The password parameter of the running step (at most 31 characters); empty when none.
void CurrentScriptStepPassword(Str255 text);

// --- the shell's window management (shell/) ------------------------------------------
// The content rectangle from the port, the status area and the scroll bars; the content
// view's copy of the current layout's list flag and part sizes.
void ComputeContentRect(FileRecord* file);
// Start-up: the content rectangles and extents of Browse and Find, and of Layout mode, and
// the file commands that look layouts up.
void InstallContentAreaRoutines();
// Browse: the window's record state; spelling and page setup of the file.
void ResetWindowRecordState(FileRecord* file);
void LoadFileSpellingSettings(FileRecord* file);
void LoadDocumentPageSetup(FileRecord* file);
// Data exchange: import and export settings, the window's OLE document and drop target.
void ReadImportExportSettings(FileRecord* file);
void ZtOleNewDoc(FileRecord* file);
void InstallWindowDropTarget(FileRecord* file);
// Scripts: the index of the file's scripts, rebuilt when needed (script_index.h).
#include "script_index.h"

// ======================================================================================
// What the idle pass calls of other owners.
// ======================================================================================
// Records (records/): the record-change queue and the maintenance pass.
void ProcessRecordChangeQueue(FileRecord* file);
void RecordMaintenancePass(FileRecord* file);
// Scripts (scripts/): the file's scripts or its Scripts menu want bringing up to date
// (pending bits 0x0008 and 0x0010; script_index.h).
// Browse (browse/): the field editor's idle work.
void FieldIdle();
// The current layout switched to again by name, with the content, its rectangle, the
// scroll ranges and the status area brought up to date (the shell); Layout mode's text
// ruler; the Set Tab Order dialog's idle work.
void ReloadCurrentLayout(FileRecord* file);
Boolean TextRulerApplies(FileRecord* file);
void UpdateTextRuler(FileRecord* file, Boolean applies);
Boolean TabOrderDialogOpen();
void TabOrderIdle(FileRecord* file);
// Set by each idle pass; read by the summaries and the content view.
extern Boolean IdleSeen;

// ======================================================================================
// What the document windows' keys, modes, painting and closing call of other owners.
// ======================================================================================
struct EventRecord;
struct FileSpec;

// --- browse, preview and printing (browse/) --------------------------------------
// The edit session: what is edited (0 none, 1 text, 2 container object, 3 value-list
// buttons, 5 a layout's object), who owns it (0 none, 1 Browse or Find content, 2 Layout
// mode, 3 a tab-order number, 4 a Size palette value) and the text record in use.
extern uint8_t EditActivity;
extern uint8_t EditKind;
extern void* ActiveTextEdit;
// Browse and Find: in Find the requests are counted again and the list-top cursor closed.
// The current cursor becomes the record cursor (Browse) or the request cursor (Find).
// Draws the file's current record in the content.
void DrawRecordInView(FileRecord* file, int16_t part, int16_t how);
void ScrollToCurrentRecord(FileRecord* file);
void ReleaseWindowRecordState(FileRecord* file);

// --- layout mode (layout/) -------------------------------------------------------
void TabOrderKeyDown(const EventRecord* event, FileRecord* file);
void LeaveLayoutMode(FileRecord* file);
// The insertion point goes back to a third of the view; a marked layout is loaded again.
void EnterLayoutMode(FileRecord* file);
// The insertion point (layout units) a zoom change keeps in the middle; false when none.
Boolean LayoutInsertionPoint(FileRecord* file, Point* point);
void MarkRulersDirty(FileRecord* file);
// Presses and the pointer in a Layout-mode window's records area, and in the ruler bands of
// any window; AdjustRulerCursor is true (the pointer set) when the point is on a ruler.
void LayoutMouseDown(FileRecord* file, const EventRecord* event);
void RulerMouseDown(FileRecord* file, const EventRecord* event);
Boolean AdjustRulerCursor(FileRecord* file, Point point);
// Tab-order mode of the Set Tab Order dialog (on while the dialog edits the tab order).
Boolean TabOrderModeOn();
// The status area's draggable tools: a new field object dragged from "Field" (point in
// global coordinates), a new part from "Part" (offset: from the tool's top to the point);
// the part labels between horizontal and vertical (the bottom bar's switch).
void PlaceNewFieldObject(Point global);
void PlaceNewPart(FileRecord* file, Point point, int16_t offset);
void TogglePartLabelOrientation(FileRecord* file);

// --- scripts (scripting/) --------------------------------------------------------
// (Halting and forgetting a closed file are built: script_engine.h.)
// The close script named in the file's document preferences; false when there is none.
Boolean FileHasCloseScript(FileRecord* file);
void PerformCloseScript(FileRecord* file);

// --- the toolkit's window queries (toolkit/) -------------------------------------
// (Postponed updates are built: pending_updates.h.)
Boolean WindowHasVisibleArea(WindowRecord* window);

// --- the toolkit's menu item state (toolkit/) ------------------------------------
// Adjusts the menu and answers whether the item is enabled for the file.

// --- the toolbox layer (platform/toolbox) ----------------------------------------
void BeginUpdate(WindowRecord* window);
void EndUpdate(WindowRecord* window);
// Erases the region Windows is about to have painted to the window's background.
void EraseWindowUpdate(WindowRecord* window);

// --- the shell's own later pieces (shell/) ---------------------------------------
// Window settings, statistics and the temporary store, at closing: the statistics of
// every file, the settings and record count of a local file one may write (built:
// usage_stats.cpp, window_settings.cpp).
void UpdateUsageStatsOnClose(FileRecord* file);
void StoreClosingWindowState(FileRecord* file);

// --- what the document window procedure calls (scripts/, shell/, toolbox) ---------
// The toolbox layer's update region of a window is moved into its port.
void ML_MoveUpdateRgn(WindowRecord* window);
void ML_FixCursor();

// --- what the palette and pop-up list procedures call (browse/, layout/) ----------
// The owner of the edit session; nil when nothing is edited.
extern FileRecord* EditOwner;
// Ends the value-list pop-up with the key or choice event; dismiss: without a choice.
void EndValueListPopup(const EventRecord* event, Boolean dismiss);
// The Size palette's drawing, clicks and keys.
void DrawSizePalette();
void SizePaletteMouseDown(const EventRecord* event);
void SizePaletteKey(int16_t key, uint16_t modifiers);
