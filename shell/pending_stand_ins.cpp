// Do-nothing stand-ins, in the program only, for the routines whose owners have not
// landed: those of pending_services.h, and those the toolkit and the record layer call
// through their owners' headers. Each answers what lets start-up go on. The owner
// deletes its block here when its real routines arrive.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "access_privileges.h"
#include "app_globals.h"
#include "structure_catalog.h"
#include "damaged_file.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine_record_layer.h"
#include "file_paths.h"
#include "field_values.h"
#include "copy_target.h"
#include "file_settings.h"
#include "file_type_detection.h"
#include "translator_host.h"
#include "hosts_dialog.h"
#include "tb_text.h"
#include "file_commands.h"
#include "frame_queries.h"
#include "content_drawing.h"
#include "exchange_drawing.h"
#include "container_drawing_services.h"
#include "intl_formats.h"
#include "layout_click_partners.h"
#include "layout_clicks.h"
#include "layout_mode_passes.h"
#include "layout_ole.h"
#include "layout_mode_services.h"
#include "print_dialog_services.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "text_object_edit.h"
#include "part_view.h"
#include "preview_pages.h"
#include "preview_state.h"
#include "content_areas.h"
#include "record_view_services.h"
#include "tb_fixed.h"
#include "tb_fonts.h"
#include "tb_numbers.h"
#include "host_guest_protocol.h"
#include "menu_rules.h"
#include "module_binding.h"
#include "network_binding.h"
#include "open_files.h"
#include "pending_services.h"
#include "ole_frame_services.h"
#include "container_services.h"
#include "ole_link_services.h"
#include "insert_object_services.h"
#include "value_lists.h"
#include "preferences.h"
#include "record_cursors.h"
#include "content_view.h"
#include "error_alerts.h"
#include "undo.h"
#include "ole_clipboard.h"
#include "field_input.h"
#include "layout_mode_services.h"
#include "zoom.h"
#include "content_clicks.h"
#include "port_stack.h"
#include "tb_events.h"
#include "exchange_drawing.h"
#include "field_values.h"
#include "intl_formats.h"
#include "layout_mode_passes.h"
#include "layout_services.h"
#include "access_privileges.h"
#include "related_lists.h"
#include "record_storage.h"
#include "record_view_services.h"
#include "relationships.h"
#include "record_layer_services.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "script_engine.h"
#include "script_paths.h"
#include "field_option_dialogs.h"
#include "dde_conversation.h"
#include "status_line.h"
#include "tb_window_record.h"

// --- the record layer (records/) ------------------------------------------------------
void UpdateFontFile(int16_t) {}
void SetHostChunkUnpacker(HostChunkUnpacker) {}
void UnpackHostChunk(const uint8_t*, int32_t) {}

// --- the calculation engine (calc/) ---------------------------------------------------
void InitCalcTables() {}

// --- the dialog manager's neighbours in the shell ------------------------------------
void ClearModalWindowState() {}
void* ModelessDialog = nullptr;

// --- browse, preview and printing (browse/) -------------------------------------------
// What the Print dialog and the print job ask of the linked objects
// (print_dialog_services.h): no links to update, none updated.
Boolean CanUpdateOleLinks(FileRecord*, Boolean) { return 0; }
void ClearUpdatedLinks() {}
void RefreshAfterLinkUpdates() {}
void ResetRendererState() {}
void ResetEditSession() {}
void ClearFormatMenuExtraItem() {}

// --- layout mode (layout/) ------------------------------------------------------------
void DisposeTSquareBrushes() {}

// --- scripts (scripting/) -------------------------------------------------------------
void ResetScriptErrorCapture() {}

// --- the edit session and the record view (browse/) ---------------------------------------
// No text is being edited and no window shows records until they land.
Boolean TextEditActive() { return 0; }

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
// No drag manager yet, so no drag handlers: only the thresholds Layout mode's clicks use.
void InitDragSettings() {
  DragMinDist = int16_t(std::max(1, int(GetProfileIntA("windows", "DragMinDist", 2))));
  DragDelay = uint32_t(GetProfileIntA("windows", "DragDelay", 200)) * 60 / 1000;
}
void ClearDragState() {}

// --- the toolbox layer (platform/toolbox) ---------------------------------------------
void ML_InitWinScrap(void*, void*) {}
// The scrap puts its data on the clipboard at once and is no clipboard viewer: nothing is
// ever left to render and no notice of the chain arrives.
void ML_RenderMsg(uint32_t) {}
void ML_RenderAllMsg() {}
intptr_t ML_ScrapNotice(uint32_t, uintptr_t, intptr_t) { return 0; }

// --- the shell's own later pieces (shell/) --------------------------------------------
void ClearQuitState() {}

// ======================================================================================
// Menu command handlers and enabling rules of owners not built yet.
// ======================================================================================

// --- the record layer's file commands (records/) ---------------------------------
void MoveUserState(FileRecord*, FileNumber, FileNumber) {}

// --- browse, preview and printing (browse/) --------------------------------------
void TypeEscapeIntoText(FileRecord*) {}
void PasteSpecialCommand(FileRecord*, int16_t) {}

// --- layout mode (layout/) -------------------------------------------------------
void LeaveLayout(FileRecord*) {}
// The text ruler comes with Layout mode's text formatting; until then no band is drawn.
void DrawTextRulerBand(FileRecord*) {}
void ApplyFormatCommand(FileRecord*, int16_t, uint32_t) {}
uint16_t DefaultFormatStyle(FileRecord*) { return 0; }
void SetDefaultFormatStyle(FileRecord*, uint16_t) {}
Boolean FormatTargetSelected(FileRecord*) { return 0; }
void FormatMenuCommand(FileRecord*, int16_t, int16_t) {}

// --- data exchange (exchange/) ---------------------------------------------------
// No OLE layer: a layout picture holds no OLE object, and its verbs do nothing.
Boolean PictureHoldsOleObject(FileRecord*, const LayoutObject*) { return 0; }
void PerformLayoutOleVerb(FileRecord*, int16_t) {}
void OpenLayoutOleObject(FileRecord*) {}
void DeactivateLayoutOle(Boolean) {}
// No movie or picture can be chosen yet.
ErrorNumber ChooseMovieFile(FileSpec*) { return kCancelled; }
ErrorNumber ImportPictureDialog(Boolean* storeReference, FileSpec*) {
  *storeReference = 0;
  return kCancelled;
}
// No OLE: the insert-object dialog finds no object types, so nothing is chosen.
void* OleDocumentOfWindow(WindowRecord*) { return nullptr; }
Boolean ZtOleInsertObjectDlg(void*, InsertObjectDialogBlock*) { return 0; }
void ZtOleInsertObjectDlgFree(InsertObjectDialogBlock*) {}
void ZtOleGetUserType(const uint8_t*, char* name, int32_t room) {
  if (room > 0) name[0] = 0;
}
// No OLE objects: Update Link finds none to update.
Boolean OleObjectRefCon(void*, Handle* record) { *record = nullptr; return 0; }
Boolean UpdateOleLink(void*) { return 0; }
void PasteSpecialDialog(FileRecord*) {}
// OLE objects and picture files are not put on or taken from the clipboard yet.
int16_t CopyOleObjectToClipboard(Handle, void*, Handle, Handle, FileRecord*) { return -108; }
int16_t ContainerFromClipboardOle(Boolean, Handle, ContainerValue*, OSType, FileRecord*) {
  return -102;
}
int16_t PutReferencedPictureOnScrap(const unsigned char*, int16_t, FileRecord*) { return 100; }
void ImportExportCommand(FileRecord*, int16_t) {}
void ObjectsMenuCommand(FileRecord*, int16_t) {}

// --- the shell's own later pieces (shell/) ---------------------------------------
void HalvardAboutBox() {}

// Until its owners land, a file is opened with full access and fields, nothing is
// edited and the clipboard offers nothing.
void ReadPendingMenuState(FileRecord* file, MenuRuleState* state) {
  state->privileges = 0x07FF;
  state->hasFields = file != nullptr;
  state->layoutCount = 1;
  state->format.fontAvailable = 1;
  if (file != nullptr) ReadUndoMenuState(file, &state->undoKind, &state->undoIsRedo);
}

// --- the frame's other partners (shell/, records/) ------------------------------------
void ML_StopWinScrap() {}

// --- alert names the record layer reads (browse/) ----------------------------------
void GetCurrentFileTitle(unsigned char* title) { title[0] = 0; }

// --- what the document windows call of other owners -------------------------------------
void MarkRulersDirty(FileRecord*) {}
// What Layout mode's clicks hand on to passes not built yet: none takes the click.
Boolean EndOleInPlaceOnClick(FileRecord*) { return 0; }
void DoubleClickPictureObject(FileRecord*, int16_t) {}
Boolean FileHasCloseScript(FileRecord*) { return 0; }
void PerformCloseScript(FileRecord*) {}
Boolean WindowHasVisibleArea(WindowRecord* window) {
  return window && window->window && IsWindowVisible(static_cast<HWND>(window->window)) &&
         !IsIconic(static_cast<HWND>(window->window));
}
// Until the toolbox layer paints windows, an update validates what Windows asks for.
void BeginUpdate(WindowRecord* window) {
  if (window && window->window) ValidateRect(static_cast<HWND>(window->window), nullptr);
}
void EndUpdate(WindowRecord*) {}
void ML_MoveUpdateRgn(WindowRecord*) {}
void ML_FixCursor() {}


// ======================================================================================
// What opening database files calls of owners not built yet.
// ======================================================================================

// --- hosts, privileges and conversions (records/) --------------------------------------
ErrorNumber ConversionDialog(FileSpec*, int16_t) { return kCancelled; }
ErrorNumber ConvertOldFile(FileRecord*, const FileSpec*, int16_t) { return 0; }
// Remote administration of the record layer: no host is administered yet.
void AddFieldToLayouts(FileRecord*, ConstStr255Param, int16_t, ConstStr255Param, ConstStr255Param) {}

// --- data exchange (exchange/) ---------------------------------------------------------
// No translator is installed until the translator host lands.
int16_t TranslatorCount(void) { return 0; }
OSType TranslatorType(int16_t) { return 0; }
const uint8_t* TranslatorExtensions(int16_t, int32_t* size) {
  *size = 0;
  return nullptr;
}
void ReadImportExportSettings(FileRecord*) {}
void ZtOleNewDoc(FileRecord*) {}
// No OLE layer: no object is ever active in place for the frame to hand messages to.
void ZtOleDocContextSensitiveHelp(FileRecord*, Boolean) {}
void ZtOleFrameSetF1HelpState(uint8_t) {}
void ZtOleFrameWindowActivate(Boolean) {}
void ZtOleFrameWindowResized(int16_t, int16_t) {}
void ZtOleSetIPFocus() {}
void InstallWindowDropTarget(FileRecord*) {}

// --- scripts (scripts/) ----------------------------------------------------------------
void CurrentScriptStepPassword(Str255 text) { text[0] = 0; }

// --- the shell's window management, browse and layout (shell/, browse/, layout/) --------
void RecordMaintenancePass(FileRecord*) {}
Boolean TextRulerApplies(FileRecord*) { return 0; }
void UpdateTextRuler(FileRecord*, Boolean) {}

// ======================================================================================
// What the layout renderer, the content view and Layout mode's content drawing call of
// owners not built yet.
// ======================================================================================

// --- the document windows (shell/) ----------------------------------------------------
// The file's current record, drawn through the content view.
void DrawRecordInView(FileRecord* file, int16_t overlayKind, int16_t recordKind) {
  if (file != nullptr) DrawRecordInView(file->shownCursor, overlayKind, recordKind);
}
void GetFrameScreenRect(Rect* rect) {
  RECT r = {0, 0, 0, 0};
  if (FrameWindow) GetWindowRect(static_cast<HWND>(FrameWindow), &r);
  *rect = Rect{int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}
int16_t CaptionHeight() { return int16_t(GetSystemMetrics(SM_CYCAPTION)); }
// Until the font defaults are read: Helvetica (the toolbox maps it) at 12, the small
// interface font MS Sans Serif at 8.
const InterfaceFonts* GetInterfaceFonts() {
  static InterfaceFonts fonts = {9, 12, 1, 8};
  return &fonts;
}

// --- the toolbox layer (platform/toolbox) ---------------------------------------------
// Lengths in inches and centimetres as pixels, by the toolbox's own arithmetic.
Fixed ConvertToPixels(Fixed value, int16_t unitCode, Fixed resolution) {
  switch (unitCode) {
    case 2:
      return FixMul(value, resolution);
    case 3:
      return FixMul(value, FixDiv(resolution, 166461));  // resolution / 2.54
    default:
      return value;
  }
}

// --- the record layer (records/) ------------------------------------------------------
Boolean FindSortOrderField(FileRecord*, ConstStr255Param) { return 0; }
void UpdateRelatedWindows(FileRecord*) {}
// Until the privileges are read, every user may design layouts.
Boolean LayoutDesignAllowed(const FileRecord*) { return 1; }

// --- data exchange (exchange/) --------------------------------------------------------
// The standard patterns in their colour.
void GetPatternByIndex(int16_t index, ColorRef colour, Pattern pattern) {
  SetDrawingColor(colour, 0);
  ML_GetIndexedPattern(index, pattern);
}
// No OLE layer: no link is brought up to date; no picture import host: a referenced picture
// file cannot be read (its placeholder shows).
void UpdateLinkBeforePrinting(WindowRecord*, const ContainerDrawing*, const unsigned char*) {}
Boolean ImportPictureFile(const FileSpec&, Handle* picture, MetafilePicture* metafile, Handle* eps) {
  *picture = nullptr;
  *eps = nullptr;
  *metafile = MetafilePicture{};
  return 0;
}
// No font files: a font an EPS text asks for is left to the printer's own.
void DownloadFont(ConstStr255Param) {}

// --- browse, preview and printing (browse/) -------------------------------------------

// --- layout mode (layout/) ------------------------------------------------------------
// The text ruler's controls: not made yet.
void InitRulers() {}

// ======================================================================================
// What an active container field and a value list call of owners not built yet.
// ======================================================================================

// --- data exchange (exchange/): no movie layer, no OLE objects, no drags; nothing is
// opened, asked or run, so a file reference or a packaged object never starts anything.
Boolean MoviesAvailable() { return 0; }
Boolean OpenContainerMovie(const ContainerValue*, const char*) { return 0; }
void CloseContainerMovie() {}
void StartContainerMovie() {}
void ShowContainerMovieController(Boolean) {}
Boolean IdleActiveMovie() { return 1; }
Boolean MovieControllerEvent(const EventRecord*) { return 0; }
void PauseContainerMovie() {}
void PlaceContainerMovie(const Rect*) {}
void ZtOleUpdateIPObjectRects(FileRecord*) {}
int16_t ReadEmbeddedObjectIndex(RecordCursor*, EmbeddedObjectEntry*, int16_t) { return 0; }
Boolean LoadFieldOleObject() { return 0; }
void DisposeFieldOleObject() {}
Boolean FieldOleObjectIsPackage() { return 1; }
void OpenContainerOleForEditing(FileRecord*, void*) {}
void RunContainerPrimaryVerb(FileRecord*, int16_t, int16_t, Boolean, int16_t, int16_t) {}
Boolean DeactivateFieldOleUI(Boolean) { return 0; }
Boolean OpenContainerFile(FileRecord*, const unsigned char*) { return 0; }
void KeepContainerForUndo(FileRecord*) {}
Boolean DragOutOfFieldAllowed() { return 0; }
int16_t DragThresholdDistance() { return 4; }
int16_t DragThresholdDelay() { return 15; }
void StartFieldDrag(RgnHandle, RgnHandle, const EventRecord*) {}
Boolean AskOpenNetworkFile(const char*) { return 0; }
Boolean AskRunPackagedObject() { return 0; }

// --- the toolbox layer: no sound recording -----------------------------------------------
Boolean SoundRecordingAvailable() { return 0; }
Boolean ML_RecordSound(Point, uint32_t, Handle* sound) {
  *sound = nullptr;
  return 0;
}

// --- browse (browse/) ------------------------------------------------------------------------
Boolean ObjectUsableInView(FileRecord*, const LayoutObject*) { return 1; }
