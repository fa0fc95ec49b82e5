// CreateNewFile: a new, empty database file and its window.
#include <cstring>

#include "document_showing.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_dates.h"
#include "file_record.h"
#include "file_settings.h"
#include "layout_commands.h"
#include "layout_storage.h"
#include "lock_table.h"
#include "menu_setup.h"
#include "new_layout_objects.h"
#include "open_files.h"
#include "open_document.h"
#include "password_prompt.h"
#include "password_records.h"
#include "pending_services.h"
#include "record_commands.h"
#include "relationships.h"
#include "preferences.h"
#include "tb_resources.h"
#include "temp_files.h"
#include "script_engine.h"

namespace {
constexpr int16_t kVersionList = 18;
constexpr uint16_t kDefiningFieldsBit = 0x04;
constexpr int16_t kMadeForExchange = 2;
}  // namespace

// Builds the file in stages. Each failure exit undoes the stages before it, shows one alert and
// returns nothing to the caller, who sees a failure only by CurrentFile being unchanged.
void CreateNewFile(FileSpec* given, Boolean show, int16_t option) {
  // 1.
  FileSpec spec{};
  // A working copy, so whatever the creation fills in stays out of the caller's spec. The title
  // and the path used further down are taken from this copy.
  if (given) spec = *given;
  FileRecord* file = nullptr;
  if (!CreateAndRegisterFile(&file, &spec) || !file) return;
  // Must come before any member is set here, since it zeroes all but the open-file table's
  // members.
  ResetOpenedFileRecord(file);
  Str255 title;
  GetFileSpecTitle(&spec, title);
  // 2.
  uint8_t unique = 0;
  FileNumber temp = kNoFileNumber;
  ErrorNumber error = CreateWindowTempStore(file, title, &unique, &temp);
  if (error != 0) {
    UnregisterOpenFile(file, nullptr);
    char path[kFileSpecPathRoom] = {};
    if (FileSpecToPath(spec, path)) OSDelete(path);
    ShowErrorAlert(error);
    return;
  }
  // 3.
  if (!CreateFileWindow(file, &spec, 0)) {
    DbCloseFile(temp);
    FreeFileNumber(temp);
    DeleteWindowTempStore(file, title);
    UnregisterOpenFile(file, nullptr);
    ShowErrorAlert(MapEngineError(-108));
    return;
  }
  if (DocumentWindowState* state = WindowStateOf(file)) state->openedBy = kOpenNormal;
  file->temporaryStore = temp;
  // A new file is local and writable, so settings and user state are read from and written to the
  // file itself. OpenDocument instead points some of these at the temporary store for read-only,
  // shared or host files.
  file->settingsStore = file->userStateStore = file->settingsWriteStore = file->mainFile;
  file->readOnly = 0;
  file->localLockContext = NewLockContext(&LocalLockContexts);
  if (file->localLockContext)
    InitLockContext(file->localLockContext, file, nullptr, file->mainFile);
  LoadFileFontTable(file);
  WindowSettings settings;
  InitWindowSettings(&settings);
  StoreWindowSettings(file->mainFile, &settings);
  uint8_t prefs[kDocumentPrefsBytes] = {};
  ReadDocumentPrefs(file, prefs);
  // 4.
  Str255 version;
  GetIndString(version, kVersionList, 1);
  // The first byte is the text's length. With an empty list string no version record is written,
  // and FileVersionClass would then answer kVersionMissing, which OpenDocument refuses with 806.
  if (version[0]) {
    unsigned char key[6];
    MakeSettingsKey(5, key);
    DbPut(file->mainFile, key, version);
  }
  // No passwords yet: the empty password level is sealed, and the user has the entire file.
  StorePrivilegeRecordsCheckValue(file->mainFile);
  std::memset(file->currentPassword, 0, sizeof file->currentPassword);
  AskAndCheckPassword(file, file->currentPassword, kEntireFileBit, 0, 0, 0);
  WriteCreationDate(file->mainFile);
  StoreRecordCount(file->mainFile, 0);
  // The first layout is made quietly; the window's opening makes it current, and it then
  // receives the parts and objects of a standard layout (every field the file already has).
  unsigned char layoutKey[kLayoutKeyMax + 1] = {0};
  uint8_t layoutKind = 0;
  if (!NewLayout(file, true, layoutKey, &layoutKind)) {
    // A refusal the engine gave no number for still undoes the file.
    error = MapEngineError(LastEngineError());
    if (error == 0) error = MapEngineError(-108);
  }
  // 5.
  if (error == 0) error = CreateDocumentWindow(file, prefs, &settings, kOpenNormal);
  // The window has taken what it needs from prefs by now, so the password is dropped on the
  // success and the failure path alike.
  ForgetPrefsPassword(prefs);
  if (error != 0) {
    // 7.
    ScriptForgetFile(file);
    ReleaseFileRelationships(file);
    DisposeFileFontTable(file);
    if (file->localLockContext) DisposeLockContext(&LocalLockContexts, file->localLockContext);
    file->localLockContext = nullptr;
    DbCloseFile(temp);
    FreeFileNumber(temp);
    DeleteWindowTempStore(file, title);
    DisposeFileWindow(file);
    UnregisterOpenFile(file, nullptr);
    ShowErrorAlert(error);
    return;
  }
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kStandardForm, kindZero);
  DbFlushBuffers();
  // Takes off one level of the suspension, so the window can draw once it is shown. The test keeps
  // the count from going below 0.
  if (DocumentWindowState* state = WindowStateOf(file))
    if (state->drawingSuspended > 0) --state->drawingSuspended;
  if (show) ShowOpenedWindow(file, kOpenNormal);
  CurrentFile = file;
  UpdateStatusArea(file);
  AdjustMenus(file, 0);
  // 6. A file made for an export or a conversion gets its fields from its maker.
  if (option != kMadeForExchange) {
    // The bit is set just while DefineFields runs. Restoring the saved word, rather than clearing
    // the bit, leaves the bit set if it was set before.
    const uint16_t before = PreferenceFlags;
    PreferenceFlags |= kDefiningFieldsBit;
    DefineFields(file);
    PreferenceFlags = before;
  }
  NewRecordCommand(file, 0, 0);
}

void CreateNewFile() { CreateNewFile(nullptr, 1, 0); }
