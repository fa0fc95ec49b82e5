// Recording fakes of the services the shell start-up and shutdown call, the engine's
// start and stop and the toolkit's routines among them (these tests link neither).
#include <string>

#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "layout_object_cache.h"
#include "menu_setup.h"
#include "module_binding.h"
#include "pending_services.h"
#include "window_content.h"
#include "profile_seed.h"
#include "shell_fakes.h"
#include "startup.h"
#include "toolkit_init.h"

namespace shellfakes {
// A static inside the function is built on first use, so a call recorded while another file's
// globals are being set up still finds a live list.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// Forgets the recorded calls only; ModelessDialog and NetworkProtocol keep what was put in them.
void Reset() { Calls().clear(); }
}  // namespace shellfakes

namespace {
// Appends in the order of the calls, which lets a test check the whole sequence of start-up or
// shutdown and not just which services were reached.
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
}  // namespace

void DbStartEngine() { Record("DbStartEngine"); }
void DbStopEngine() { Record("DbStopEngine"); }
void InitLocaleStrings() { Record("InitLocaleStrings"); }
void LoadSystemFormats() { Record("LoadSystemFormats"); }
void ReloadSystemFormats() { Record("ReloadSystemFormats"); }
void OrderTreeInitCursors() { Record("OrderTreeInitCursors"); }
void InitOpenFiles() { Record("InitOpenFiles"); }
void InitRecordCursors() { Record("InitRecordCursors"); }
void InitValueLists() { Record("InitValueLists"); }
void DisposeRecordCursors() { Record("DisposeRecordCursors"); }
// Reports success with an empty message: in a length-prefixed string a zero first byte is enough,
// and the rest of the buffer is left as it was.
Boolean NetworkStart(Str255 message) {
  Record("NetworkStart");
  message[0] = 0;
  return 1;
}
void NetworkStop() { Record("NetworkStop"); }
// The unpacker is not kept, so the UnpackHostChunk below does not pass its chunk on to it.
void SetHostChunkUnpacker(HostChunkUnpacker unpacker) { Record("SetHostChunkUnpacker"); }
void UnpackHostChunk(const uint8_t* chunk, int32_t length) { Record("UnpackHostChunk"); }
void InitEngineContexts() { Record("InitEngineContexts"); }
void InitCalcTables() { Record("InitCalcTables"); }
void InitToolkitUtilities() { Record("InitToolkitUtilities"); }
void CloseToolkitUtilities() { Record("CloseToolkitUtilities"); }
void InitDialogs() { Record("InitDialogs"); }
void TermDialogs() { Record("TermDialogs"); }
// The number goes into the line, as in "SetCursorKind 4". std::to_string widens the uint8_t to an
// int, so it prints digits and not a character. fake_script_neighbours.cpp defines this function
// too, so a test program can link only one of the two files.
void SetCursorKind(uint8_t kind) { Record("SetCursorKind " + std::to_string(kind)); }
void ClearModalWindowState() { Record("ClearModalWindowState"); }
void SetModelessStatusWindow(void* window) { Record("SetModelessStatusWindow"); }
void SetUpOwnerDrawnMenus() { Record("SetUpOwnerDrawnMenus"); }
// Answers true without writing to the second argument, so a caller that reads the buffer
// afterwards finds its own contents there.
bool SeedProfileSection(const char*, char*) {
  Record("SeedProfileSection");
  return true;
}
void InitPrintGlobals() { Record("InitPrintGlobals"); }
void InitSpelling() { Record("InitSpelling"); }
void InitSpellAsYouType() { Record("InitSpellAsYouType"); }
void InitSharedTextEdit() { Record("InitSharedTextEdit"); }
void DisposeSharedTextEdit() { Record("DisposeSharedTextEdit"); }
void ResetRendererState() { Record("ResetRendererState"); }
void ResetPreviewState() { Record("ResetPreviewState"); }
void ResetEditSession() { Record("ResetEditSession"); }
void ClearFormatMenuExtraItem() { Record("ClearFormatMenuExtraItem"); }
void ResetPrintEngine() { Record("ResetPrintEngine"); }
void InitLayoutObjectCache() { Record("InitLayoutObjectCache"); }
void DisposeLayoutObjectCache() { Record("DisposeLayoutObjectCache"); }
void DisposeRulerResources() { Record("DisposeRulerResources"); }
void DisposeTSquareBrushes() { Record("DisposeTSquareBrushes"); }
void InitLayoutModeState() { Record("InitLayoutModeState"); }
void InitScriptEngine() { Record("InitScriptEngine"); }
void DisposeScriptEngine() { Record("DisposeScriptEngine"); }
void ResetScriptErrorCapture() { Record("ResetScriptErrorCapture"); }
void InitClipboard() { Record("InitClipboard"); }
void InitUndo() { Record("InitUndo"); }
void InitMovies() { Record("InitMovies"); }
void ExitMovies() { Record("ExitMovies"); }
void InitPictureFilters() { Record("InitPictureFilters"); }
void InitTranslators() { Record("InitTranslators"); }
void InitExport() { Record("InitExport"); }
// Succeeds whatever it is given. Neither window is logged, so a test sees that the call came and
// when, but not what was passed.
Boolean OleStart(void* frame, void* mdiClient) {
  Record("OleStart");
  return 1;
}
void OleStop() { Record("OleStop"); }
// The answer 1 is fixed, so the caller's path for a failed start is not reached through this fake.
Boolean DragInit() {
  Record("DragInit");
  return 1;
}
void InitDragSettings() { Record("InitDragSettings"); }
void ClearDragState() { Record("ClearDragState"); }
void InitStandardPatterns() { Record("InitStandardPatterns"); }
void ML_InitWinScrap(void* frame, void* palette) { Record("ML_InitWinScrap"); }
void InitColors(Boolean colorDisplay) { Record("InitColors"); }
// A plain query, but logged like the rest, so each request for the palette takes a place in the
// expected sequence. The palette it returns is null.
void* ProgramPalette() {
  Record("ProgramPalette");
  return nullptr;
}
// The argument is left out of the line, here and in UnbindCtl3d, so a pair of calls can be checked
// for order but not for having used the same module.
void BindCtl3d(void*) { Record("BindCtl3d"); }
void UnbindCtl3d(void*) { Record("UnbindCtl3d"); }
void DisposeScratchRegionAndPalette() { Record("DisposeScratchRegionAndPalette"); }
void InitBigCtlAtom() { Record("InitBigCtlAtom"); }
void InitStatusArea() { Record("InitStatusArea"); }
void DisposeStatusArea() { Record("DisposeStatusArea"); }
// The stage is part of the line, so loads at different stages can be told apart and placed among
// the other calls.
void LoadPreferences(int16_t stage) { Record("LoadPreferences " + std::to_string(stage)); }
void SetUpTempFolder() { Record("SetUpTempFolder"); }
void DeleteTempFiles() { Record("DeleteTempFiles"); }
// Opens nothing and does not log atStartup, so the line is the same for both values.
void OpenCommandLineDocuments(Boolean atStartup) { Record("OpenCommandLineDocuments"); }
void ResetReferenceOpenNesting() { Record("ResetReferenceOpenNesting"); }
void KeepDefaultScriptsMenu() { Record("KeepDefaultScriptsMenu"); }
void ClearQuitState() { Record("ClearQuitState"); }
void UpdateDictionaryRegistration() { Record("UpdateDictionaryRegistration"); }
// The definition of a variable the program shares. It stays null unless a test or the code under
// test sets it.
void* ModelessDialog = nullptr;
Str31 NetworkProtocol = {0};
void LoadUserName() { Record("LoadUserName"); }
void RegisterFileTypes() { Record("RegisterFileTypes"); }
void OpenTemporaryFramePort() { Record("OpenTemporaryFramePort"); }
void CloseTemporaryFramePort() { Record("CloseTemporaryFramePort"); }
// Recorded in Calls() here, whereas fake_shell.cpp records the same two releases in fakes::Log().
// Both files define them, so a test links one or the other.
void FreeResourceLibrary() { Record("FreeResourceLibrary"); }
void UnbindSpellingLibrary() { Record("UnbindSpellingLibrary"); }
// The id is logged in decimal, so a resource known by a hexadecimal number has to be converted in
// the expected line.
void SeedProfileSectionById(uint16_t id) { Record("SeedProfileSectionById " + std::to_string(id)); }
// Takes the length from the first byte: 2, 'H', 'i' logs "ShowSplashMessage Hi". An empty message
// still leaves the space after the name.
void ShowSplashMessage(ConstStr255Param text) {
  Record("ShowSplashMessage " + std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}
// Reports the library as bound without loading one.
Boolean BindSpellingLibrary() {
  Record("BindSpellingLibrary");
  return 1;
}
