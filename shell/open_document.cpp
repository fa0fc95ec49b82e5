// OpenDocument: a database file from its spec to a shown window, every step after the
// engine open undone again when a later one fails.
#include "open_document.h"

#include <cstring>
#include <initializer_list>

#include "app_globals.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "document_showing.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "event_keys.h"
#include "error_alerts.h"
#include "file_record.h"
#include "file_numbers.h"
#include "file_references.h"
#include "file_settings.h"
#include "file_type_detection.h"
#include "guest_definition_copies.h"
#include "host_call.h"
#include "lock_table.h"
#include "old_version_check.h"
#include "open_files.h"
#include "opened_file_state.h"
#include "password_prompt.h"
#include "password_records.h"
#include "pending_services.h"
#include "port_stack.h"
#include "record_layer_services.h"
#include "relationships.h"
#include "script_engine.h"
#include "tb_resources.h"
#include "tb_time.h"
#include "temp_files.h"

int16_t OpenFileOSError = 0;
int16_t ReferenceOpenNesting = 0;
int16_t OpeningDepth = 0;
ErrorNumber (*OpenStepProbe)(int16_t step) = nullptr;

namespace {
constexpr uint8_t kBusyCursor = 4;
constexpr OSType kDatabaseType = 0x5A544442;  // 'ZTDB'
constexpr ErrorNumber kUnsupportedVersion = 806;
constexpr ErrorNumber kOldNamesTooLong = 2001;
constexpr ErrorNumber kDamagedWindowSettings = 2015;
constexpr int16_t kNetworkDriveAction = 3308;
constexpr int16_t kConsistencyCheckDialog = 531;
constexpr int16_t kGuestOpeningDialog = 528;
constexpr int16_t kMultiUserOpeningDialog = 600;
constexpr int16_t kReadOnlyOpeningDialog = 599;
// Ticks are sixtieths of a second, so 180 keeps the message up for at least three seconds.
constexpr uint32_t kOpeningMessageTicks = 180;
constexpr int16_t kVersionList = 18;
constexpr uint32_t kSingleUserBit = 0x1;
constexpr uint16_t kStepPasswordOption = 0x20;
constexpr int kAccountTextLimit = 31;

ErrorNumber Probe(int16_t step) { return OpenStepProbe ? OpenStepProbe(step) : 0; }

// Clears through a volatile pointer, since a plain memset of a buffer about to go out of scope may
// be optimised away.
void WipeText(unsigned char* text, size_t size) {
  volatile unsigned char* p = text;
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// What has been done so far, so that a failure undoes exactly that.
struct OpenProgress {
  FileRecord* file = nullptr;
  Boolean registered = 0;
  // Has meaning only while tempStoreMade is set. The flag, not this number, decides whether
  // UndoOpen closes and deletes the store.
  FileNumber tempStore = kNoFileNumber;
  Boolean tempStoreMade = 0;
  Boolean windowMade = 0;
  LockContext* lockContext = nullptr;
  Boolean fontsLoaded = 0;
  DialogPtr message = nullptr;
  uint32_t messageShownAt = 0;
  Str255 title = {0};
};

// Releases in an order that keeps the file record valid for each call that takes it: scripts and
// relationships first, then fonts, locks, temporary store and window, and the table entry last.
// Each part goes only if its mark in done is set.
void UndoOpen(OpenProgress& done) {
  if (done.message) CloseDialog(done.message);
  done.message = nullptr;
  FileRecord* file = done.file;
  if (file) {
    ScriptForgetFile(file);
    ReleaseFileRelationships(file);
    if (done.fontsLoaded) DisposeFileFontTable(file);
    if (done.lockContext) DisposeLockContext(&LocalLockContexts, done.lockContext);
    file->localLockContext = nullptr;
    if (done.tempStoreMade) {
      DbCloseFile(done.tempStore);
      FreeFileNumber(done.tempStore);
      DeleteWindowTempStore(file, done.title);
    }
    if (done.windowMade) {
      DisposeFileWindow(file);
      file->window = nullptr;
    }
    if (done.registered) UnregisterOpenFile(file, nullptr);
  }
  // Also clears the alert texts, so a caller that wants the file's title in an alert must set
  // ParamText after this call.
  ParamText(nullptr, nullptr, nullptr, nullptr);
  // An emptied record makes a second call release nothing, and lets step 5 use done again for the
  // reopened file.
  done = OpenProgress{};
}

// The record of the version text: under the version key, else the older key.
Boolean ReadVersionText(FileNumber fileNumber, Str255 text) {
  unsigned char key[6];
  MakeSettingsKey(5, key);
  if (DbGet(fileNumber, key, text)) return 1;
  MakeSettingsKey(8, key);
  return DbGet(fileNumber, key, text);
}

// One open of the file into the open-file table; the system's error is kept for the caller.
ErrorNumber OpenFileOnce(FileRecord** file, FileSpec* spec, Boolean* wasOpen) {
  const ErrorNumber error = OpenFileEntry(file, *spec, wasOpen);
  // Read at once, before another engine call can replace the last error.
  OpenFileOSError = error != 0 ? LastEngineError() : 0;
  return error;
}

// The database open, with the one retry through a host that has the file.
ErrorNumber OpenFileByType(FileRecord** file, FileSpec* spec, uint16_t options, Boolean* wasOpen,
                           Boolean* converted) {
  OpenFileOSError = 0;
  // OpenDocument sets kOpenNoConversion for its second open after a conversion, so the type is not
  // examined again.
  if (!(options & kOpenNoConversion)) {
    const OSType type = DetectFileType(*spec);
    if (type != kDatabaseType) {
      *file = ConvertForeignFile(type, spec);
      if (converted) *converted = *file != nullptr;
      // A converter that gives no file counts as a cancel.
      return *file ? 0 : kCancelled;
    }
  }
  ErrorNumber error = OpenFileOnce(file, spec, wasOpen);
  // The retry is for remote specs whose file is busy. For other specs OpenChosenFile has its own
  // retry.
  if (error != 0 && OpenFileOSError == kFileBusyOSError && spec->kind == kRemoteFileSpec &&
      LocateFileHost(spec, 0))
    error = OpenFileOnce(file, spec, wasOpen);
  return error;
}

void BringOpenFileForward(FileRecord* file, uint8_t mode) {
  // Hidden and print opens leave the window order, the current file and the menus as they are.
  if (mode == kOpenNormal || mode == kOpenHostsFirst) {
    BringWindowForward(file);
    ScriptEngine.activeFile = file;
    CurrentFile = file;
    ActivateFileMenus(file);
  }
  // Opening the file again withdraws a close that was waiting for scripts to end, and the pending
  // quit with it.
  if (file->pendingWork & kPendingCloseWhenNoScript) {
    file->pendingWork &= uint16_t(~kPendingCloseWhenNoScript);
    QuitPending = 0;
  }
}

// One try of a password text for the file: the record layer checks it against the file's
// password items (on a file of this machine under the shared lock of the passwords).
Boolean CheckPasswordText(FileRecord* file, ConstStr255Param text, int16_t kind, Boolean interactive) {
  // The text is written into the file's own password record as a length byte and its characters,
  // cut to kMaxPasswordLength. AskAndCheckPassword works on that record, so each try overwrites
  // the text of the one before.
  unsigned char* record = file->currentPassword;
  const int n = text[0] > kMaxPasswordLength ? kMaxPasswordLength : text[0];
  record[kPasswordTextOffset] = uint8_t(n);
  std::memcpy(record + kPasswordTextOffset + 1, text + 1, size_t(n));
  // A print open needs the print privilege, any other the browse privilege. The fifth argument is
  // 0 only for an empty text in an interactive try; an empty text tried silently still passes 1.
  return AskAndCheckPassword(file, record, kind == 2 ? kPrintBit : kBrowseBit, !FileIsGuest(file),
                             n != 0 || !interactive, interactive);
}

// The password step: the account text, then a script step's password, then the file's
// default password. Every text tried lives only here and is wiped once checked.
Boolean OpenWithPassword(FileRecord* file, uint8_t mode, const uint8_t* prefs) {
  const int16_t kind = mode == kOpenPrint ? 2 : 1;
  // The file's password texts are keyed by its creation time stamp.
  uint32_t now = 0;
  GetDateTime(&now);
  FileUsageStats stats;
  ReadFileStatistics(file->mainFile, &stats, now);
  // ResetOpenedFileRecord left this at 0, so it has to be set before the first text is read or
  // checked.
  file->passwordKey = stats.words[kStatsCreationTime];
  Str255 text;
  GetFileAccountText(file, text);
  // The one interactive try. The two below are silent and are skipped if an earlier one was
  // accepted or Shift is held.
  Boolean accepted = CheckPasswordText(file, text, kind, 1);
  const Boolean stepPassword =
      ScriptEngine.running && (ScriptEngine.currentStep.options & kStepPasswordOption);
  if (!accepted && stepPassword && !ShiftKeysDown(0)) {
    CurrentScriptStepPassword(text);
    if (text[0] > kAccountTextLimit) text[0] = kAccountTextLimit;
    accepted = CheckPasswordText(file, text, kind, 0);
  }
  if (!accepted && (DocumentPrefsOptions(prefs) & kPrefsTryDefaultPassword) && !ShiftKeysDown(0)) {
    const uint8_t* stored = prefs + kPrefsDefaultPassword;
    // Cuts a stored length to 31 before the copy: a length byte of 40 copies 31 characters and
    // sets the text's length to 31.
    text[0] = stored[0] > kAccountTextLimit ? kAccountTextLimit : stored[0];
    std::memcpy(text + 1, stored + 1, text[0]);
    accepted = CheckPasswordText(file, text, kind, 0);
  }
  WipeText(text, sizeof text);
  return accepted;
}

int16_t OpeningMessageOf(FileRecord* file, uint8_t mode, Boolean singleUser) {
  // The first match wins: a guest gets the guest message even when the file is also read-only. The
  // answer 0 means no message, and step 13 then opens no dialog.
  if (FileIsGuest(file)) return kGuestOpeningDialog;
  if (!singleUser && NetworkUp && mode != kOpenPrint) return kMultiUserOpeningDialog;
  if (file->readOnly && (file->privilegeFlags & 0x62)) return kReadOnlyOpeningDialog;
  return 0;
}

// A file opened from a host: its main file number is the host's. Until its stores are set
// (step 7) they are all the main file, so they cannot tell it from a local file.
bool OpenedFromHost(const FileRecord* file) {
  const FileNumberEntry* entry = GetFileNumberEntry(file->mainFile);
  return entry != nullptr && entry->Kind == kFileNumberOnHost;
}

void KeepMessageUp(OpenProgress& done) {
  if (!done.message) return;
  // The unsigned difference stays right when the tick counter wraps: shown at 0xFFFFFFF0 and now
  // 0x10 gives 0x20, or 32 ticks.
  while (uint32_t(TickCount() - done.messageShownAt) < kOpeningMessageTicks) {
    YieldToNetwork();
    AnimateCursor();
  }
  CloseDialog(done.message);
  done.message = nullptr;
}
}  // namespace

void ResetOpenedFileRecord(FileRecord* file) {
  // The whole record is saved, zeroed, and the open-file table's members put back. A member that
  // the table sets must be added to this list, or it is lost on each open.
  const FileRecord opened = *file;
  std::memset(file, 0, sizeof *file);
  file->mainFile = opened.mainFile;
  std::memcpy(file->guestSlots, opened.guestSlots, sizeof file->guestSlots);
  file->shared = opened.shared;
  file->spec = opened.spec;
  file->nextOpenFile = opened.nextOpenFile;
  file->locatedFiles = opened.locatedFiles;
  file->openParameters = opened.openParameters;
  // All three stores start as the main file, whether it is local or a host's. Until step 7 sets
  // them, OpenedFromHost has to be asked instead.
  file->settingsStore = file->userStateStore = file->settingsWriteStore = opened.mainFile;
  file->temporaryStore = kNoFileNumber;
  file->fileLockLevel = kFileLockNotHeld;
  // Differs from 0, which is the count of an empty file.
  file->recordCount = -1;
  file->zoom = 100;
}

// Finds the first blank, wants the word before it to end in "Dex", and classes the text by the
// character just before the first dot after the blank. "Dex 3.0" has its blank at 4 and its dot at
// 6, so text[5] is '3' and the class is kVersionThree.
int16_t FileVersionClass(const unsigned char* text) {
  if (!text) return kVersionMissing;
  const int n = text[0];
  int blank = -1;
  for (int i = 1; i <= n; ++i)
    if (text[i] == ' ') {
      blank = i;
      break;
    }
  if (blank < 0) return kVersionNoBlank;
  // A blank before position 4 leaves no room for three letters, and the comparison would start
  // before the text.
  if (blank < 4 || std::memcmp(text + blank - 3, "Dex", 3) != 0) return kVersionOtherWord;
  for (int i = blank + 1; i <= n; ++i)
    if (text[i] == '.') {
      // A dot right after the blank has no digit before it, so "Dex .5" gives 0 here and ends as
      // kVersionOtherWord.
      switch (i > blank + 1 ? text[i - 1] : 0) {
        case '1': return kVersionOne;
        case '2': return kVersionTwo;
        case '3': return kVersionThree;
        default: return kVersionOtherWord;
      }
    }
  return kVersionOtherWord;
}

// Runs numbered steps and notes in done what each one made. A failing step sets error and jumps to
// failed, which undoes that much; exits with nothing to undo jump to finished. result and spec
// must not be nil, while wasOpen, converted, referring and password may be.
ErrorNumber OpenDocument(FileRecord** result, FileRecord* referring, FileSpec* spec, uint8_t mode,
                         ConstStr255Param password, uint16_t options, Boolean* wasOpen,
                         Boolean* converted) {
  // 1.
  PushPort();
  PushCursor(kBusyCursor);
  ++OpeningDepth;
  *result = nullptr;
  Boolean alreadyOpen = 0;
  if (wasOpen) *wasOpen = 0;
  if (converted) *converted = 0;
  // Declared ahead of the first goto, because C++ does not let a jump pass over an initialisation
  // in the same scope. The braces round later steps keep their locals out of the jumps' way for
  // the same reason.
  OpenProgress done;
  FileRecord* file = nullptr;
  uint8_t prefs[kDocumentPrefsBytes] = {};
  ErrorNumber error = 0;
  int16_t versionClass = kVersionMissing;
  Boolean singleUser = 0;
  WindowSettings settings;

  // 2.
  if (spec->kind == kRemoteFileSpec) SetHostOpenPassword(password);  // the host checks it
  error = OpenFileByType(&file, spec, options, &alreadyOpen, converted);
  SetHostOpenPassword(nullptr);  // no copy outlives the open
  // Leaves before ResetOpenedFileRecord, which would wipe the live state of a file that is already
  // in use.
  if (error == 0 && file && alreadyOpen) {
    BringOpenFileForward(file, mode);
    if (wasOpen) *wasOpen = 1;
    *result = file;
    goto finished;
  }
  if (error != 0 || !file) goto finished;
  if (converted && *converted) {
    *result = file;
    goto finished;
  }
  ResetOpenedFileRecord(file);
  done.file = file;
  // From here on a failure must go through failed, or the file would stay in the open-file table.
  done.registered = 1;
  GetFileSpecTitle(spec, done.title);
  if ((error = Probe(2)) != 0) goto failed;

  // 3.
  {
    Str255 version;
    versionClass = FileVersionClass(ReadVersionText(file->mainFile, version) ? version : nullptr);
    // Only these two classes go on. Class Two is converted in step 5 and class Three is opened as
    // it is.
    if (versionClass != kVersionTwo && versionClass != kVersionThree) {
      error = kUnsupportedVersion;
      goto failed;
    }
  }
  if ((error = Probe(3)) != 0) goto failed;
  // 4.
  if (!OpenedFromHost(file) && !VerifyPrivilegeRecords(file->mainFile)) {
    error = kCancelled;  // alert 808 has been shown
    goto failed;
  }
  if ((error = Probe(4)) != 0) goto failed;
  // 5.
  if (versionClass == kVersionTwo) {
    if (OldFieldNamesTooLong(file->mainFile)) {
      // Undone first, as any failure; the alert then names the file.
      Str255 title;
      // UndoOpen empties done and the alert texts, so the title is copied out first and set
      // afterwards.
      std::memcpy(title, done.title, sizeof title);
      UndoOpen(done);
      ParamText(title, nullptr, nullptr, nullptr);
      error = kOldNamesTooLong;
      goto finished;
    }
    FileSpec old = *spec;
    // The file is closed before the conversion works on it, and everything noted in done is
    // released. The steps from the engine open on are then repeated for the converted file.
    UndoOpen(done);
    file = nullptr;
    error = ConversionDialog(&old, versionClass);
    if (error != 0) goto finished;
    *spec = old;
    error = OpenFileByType(&file, spec, options | kOpenNoConversion, &alreadyOpen, nullptr);
    if (error != 0 || !file) goto finished;
    ResetOpenedFileRecord(file);
    done.file = file;
    done.registered = 1;
    // Taken again, since UndoOpen cleared the title and the conversion may have changed the spec.
    GetFileSpecTitle(spec, done.title);
  }
  if ((error = Probe(5)) != 0) goto failed;

  // 6.
  {
    uint8_t unique = 0;
    error = CreateWindowTempStore(file, done.title, &unique, &done.tempStore);
    if (error != 0) goto failed;
    done.tempStoreMade = 1;
  }
  if ((error = Probe(6)) != 0) goto failed;

  // 7.
  if (!CreateFileWindow(file, spec, mode)) {
    // The fallback number keeps error from being 0 when the engine has no error to report.
    error = MapEngineError(LastEngineError() ? LastEngineError() : -108);
    goto failed;
  }
  done.windowMade = 1;
  if (DocumentWindowState* state = WindowStateOf(file)) state->openedBy = mode;
  file->temporaryStore = done.tempStore;
  if (OpenedFromHost(file)) {
    // A guest keeps its settings and user state in its own temporary store and does not write them
    // to the host's file.
    file->settingsStore = file->userStateStore = file->settingsWriteStore = done.tempStore;
  } else {
    const FileNumberEntry* entry = GetFileNumberEntry(file->mainFile);
    file->readOnly = entry && entry->ReadOnly ? 1 : 0;
    file->settingsStore = file->userStateStore = file->mainFile;
    // On a read-only file, settings are still read from the file, but changes go to the temporary
    // store.
    file->settingsWriteStore = file->readOnly ? done.tempStore : file->mainFile;
    done.lockContext = NewLockContext(&LocalLockContexts);
    if (!done.lockContext) {
      error = MapEngineError(-108);
      goto failed;
    }
    InitLockContext(done.lockContext, file, nullptr, file->mainFile);
    file->localLockContext = done.lockContext;
  }
  LoadFileFontTable(file);
  done.fontsLoaded = 1;
  // versionClass is not read again after step 5, so a file that was class Two (3, below
  // kVersionThree's 5) gets its conversion finished here, now that its stores, locks and fonts are
  // ready.
  if (versionClass < kVersionThree && (error = ConvertOldFile(file, spec, versionClass)) != 0)
    goto failed;
  if ((error = Probe(7)) != 0) goto failed;

  // 8.
  if (!ReadWindowSettings(file->settingsStore, &settings)) InitWindowSettings(&settings);
  // As a signed number the options are negative when the top bit is set: 0x80000001 is refused,
  // 0x00000001 is accepted.
  if (int32_t(settings.viewOptions) < 0) {
    error = kDamagedWindowSettings;
    goto failed;
  }
  singleUser = (settings.viewOptions & kSingleUserBit) != 0;
  if ((error = Probe(8)) != 0) goto failed;

  // 9.
  if (FileIsLocal(file)) {
    // A file used by one user, or with the network down, keeps user state in the file itself.
    // Otherwise each user's state goes to that session's temporary store.
    const Boolean userStoreIsMain = singleUser || !NetworkUp;
    file->userStateStore = userStoreIsMain ? file->mainFile : done.tempStore;
    // The question is put only for a visible open made by the user. A running script is not held
    // up by it.
    if (!userStoreIsMain && (mode == kOpenNormal || mode == kOpenHostsFirst) && !ScriptEngine.running &&
        DriveKind(*spec) == 3 && !ConfirmAction(kNetworkDriveAction)) {
      error = kCancelled;
      goto failed;
    }
  }
  if ((error = Probe(9)) != 0) goto failed;

  // 10. A guest's settings store is its window's own; the host keeps the file's count.
  if (FileIsLocal(file) && !FileClosedProperly(file->settingsStore)) {
    DialogPtr check = OpenDialog(kConsistencyCheckDialog, kDialogShowAtOnce);
    const Boolean sound = DbVerify(file->mainFile);
    if (check) CloseDialog(check);
    if (!sound) {
      error = MapEngineError(LastEngineError());
      // A failed check must end with a nonzero error, even if the engine left none.
      if (error == 0) error = MapEngineError(2);
      goto failed;
    }
  }
  if ((error = Probe(10)) != 0) goto failed;

  // 11.
  if (!file->readOnly && FileIsLocal(file)) {
    Str255 current, stored;
    GetIndString(current, kVersionList, 1);
    if (current[0] && (!ReadVersionText(file->mainFile, stored) ||
                       std::memcmp(stored, current, size_t(current[0]) + 1) != 0)) {
      unsigned char key[6];
      MakeSettingsKey(5, key);
      DbPut(file->mainFile, key, current);
    }
  }
  if ((error = Probe(11)) != 0) goto failed;

  // 12.
  ReadDocumentPrefs(file, prefs);
  {
    Str255 account;
    // A nil password becomes an empty account text, and a longer one is cut to 31 characters.
    // OpenWithPassword reads this text back as its first try.
    const int n = password && password[0] > kAccountTextLimit ? kAccountTextLimit : (password ? password[0] : 0);
    account[0] = uint8_t(n);
    if (n) std::memcpy(account + 1, password + 1, size_t(n));
    SetFileAccountText(file, account);
    WipeText(account, sizeof account);
  }
  {
    const Boolean accepted = OpenWithPassword(file, mode, prefs);
    // Done before the answer is examined, so a refused open drops the default password too.
    ForgetPrefsPassword(prefs);
    if (!accepted) {
      error = kCancelled;
      goto failed;
    }
  }
  if ((error = Probe(12)) != 0) goto failed;

  // 13.
  if (int16_t message = OpeningMessageOf(file, mode, singleUser)) {
    // Set before the dialog is opened, because the dialog's text takes the title from here.
    ParamText(done.title, nullptr, nullptr, nullptr);
    done.message = OpenDialog(message, kDialogShowAtOnce);
    done.messageShownAt = TickCount();
  }
  if ((error = Probe(13)) != 0) goto failed;

  // 14.
  {
    KindKey level;
    if (FileIsGuest(file)) {
      // Copies these parts of the host's file into the guest's temporary store, which must be
      // complete before TakeFetchedDefinitions reads it and before the window is built in step 15.
      // A local read-only file needs only kind 2.
      for (uint8_t kind : {uint8_t(2), uint8_t(3), uint8_t(17)}) {
        MakeKindKey(level, kind);
        DbCopySubtree(file->mainFile, done.tempStore, level);
      }
      TakeFetchedDefinitions(done.tempStore);
    } else if (file->readOnly) {
      MakeKindKey(level, 2);
      DbCopySubtree(file->mainFile, done.tempStore, level);
    }
  }
  if ((error = Probe(14)) != 0) goto failed;

  // 15.
  error = CreateDocumentWindow(file, prefs, &settings, mode);
  if (error != 0) goto failed;
  if (mode != kOpenPrint) SetFileSharing(file);
  if ((error = Probe(15)) != 0) goto failed;

  // 16.
  KeepMessageUp(done);
  if (DocumentWindowState* state = WindowStateOf(file))
    if (state->drawingSuspended > 0) --state->drawingSuspended;  // the set-up is done
  ShowOpenedWindow(file, mode);
  // Hidden opens leave the current file alone. A print open makes its file current but does not
  // make it the scripts' active file.
  if (mode == kOpenNormal || mode == kOpenHostsFirst || mode == kOpenPrint) {
    CurrentFile = file;
    if (mode != kOpenPrint) ScriptEngine.activeFile = file;
  }
  if (mode == kOpenPrint) {
    // Printing is not done here. The count and the posted command leave it to the frame, after
    // this open has returned.
    ++PrintOpensPending;
    PostFrameCommand(kPrintCommandId);
  }
  if ((mode == kOpenHidden || mode == kOpenHiddenCopy) && referring) {
    const DocumentWindowState* from = WindowStateOf(referring);
    if (from && (from->viewOptions & 0x2)) SetUseSystemFormats(file, 0, 1);
  }
  if (ScriptEngine.running && mode != kOpenHiddenCopy)
    if (DocumentWindowState* state = WindowStateOf(file)) state->viewOptions &= ~uint32_t(0x2);
  *result = file;
  goto finished;

failed:
  // 18.
  UndoOpen(done);
  *result = nullptr;

finished:
  // Reached by every exit, so the port, the cursor and the depth raised in step 1 are always put
  // back, and that before the opening script runs.
  PopPort();
  PopCursor();
  --OpeningDepth;
  // 17.
  if (*result && error == 0 && !alreadyOpen && !(converted && *converted)) {
    // The script runs only for a file newly opened by this call, and not for print opens or hidden
    // copies. Other files are told of the open in every mode, after the script.
    if (prefs[kPrefsOpenScriptRef] != 0 &&
        (mode == kOpenNormal || mode == kOpenHidden || mode == kOpenHostsFirst))
      ShowErrorAlert(PerformScript(*result, prefs + kPrefsOpenScriptRef, 0, false, true, true));
    TellFilesOfOpenedFile(*result);
  }
  // Waits until here because the script reference is read out of prefs above.
  WipeText(prefs, sizeof prefs);
  // Reached with no file and no error when the engine open reports success but gives no file. The
  // -1 lets callers take 0 as proof that *result is set.
  if (!*result && error == 0) error = -1;
  return error;
}
