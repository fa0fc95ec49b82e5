// The ways a file reaches OpenDocument: the Open command and dialog, a file chosen or named
// on the command line, and a file named by a stored reference.

#include "cursor_stack.h"
#include "dialogs.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "file_record.h"
#include "file_references.h"
#include "file_type_detection.h"
#include "open_document.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "password_records.h"
#include "pending_services.h"
#include "port_stack.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_system.h"

namespace {
constexpr OSType kDatabaseType = 0x5A544442;  // 'ZTDB'
constexpr int16_t kFileNotFound = -43;
constexpr ErrorNumber kNotFound = 100;
constexpr ErrorNumber kNestedTooDeep = 815;
constexpr ErrorNumber kNotFoundLocated = 814;
constexpr ErrorNumber kCapturedBusy = 803;
constexpr int16_t kLocateDialog = 517;
constexpr uint16_t kOpenDialogOptions = 0x56;
// Equal to kOpenDialogOptions with bit 0x08 added: 0x56 | 0x08 = 0x5E.
constexpr uint16_t kOpenDialogHostsFirst = 0x5E;
constexpr uint16_t kLocateDialogOptions = 0x04;
// The test is "greater than", and the count is raised after it. Counts 0, 1 and 2 pass, so three
// openings can be nested and a fourth is refused.
constexpr int16_t kMaxReferenceNesting = 2;
}  // namespace

Boolean ShiftKeysDown(Boolean both) {
  KeyMap keys;
  GetKeys(keys);
  const uint8_t* k = reinterpret_cast<const uint8_t*>(keys);
  // With both set, the first two bytes of the key map must each be nonzero. Otherwise the second
  // byte alone decides.
  return both ? (k[0] && k[1]) : (k[1] != 0);
}

// Opens a file the user picked and reports the outcome itself, so callers need no alert of their
// own. The answer is nil on failure, with *error saying why.
FileRecord* OpenChosenFile(FileSpec* spec, uint8_t mode, ConstStr255Param password,
                           ErrorNumber* error) {
  FileRecord* file = nullptr;
  Boolean wasOpen = 0;
  *error = OpenDocument(&file, CurrentFile, spec, mode, password, 0, &wasOpen, nullptr);
  if (*error != 0 && *error != kCancelled && !file &&
      (OpenFileOSError == kFileBusyOSError || OpenFileOSError == kFileNotFound)) {
    // The retry overwrites OpenFileOSError. The first cause is kept, so that the alert tells why
    // the chosen file could not be opened, not why the host could not help.
    const int16_t remembered = OpenFileOSError;
    // One retry through a host that has the file open.
    if (LocateFileHost(spec, 0)) {
      *error = OpenDocument(&file, CurrentFile, spec, mode, password, 0, &wasOpen, nullptr);
      if (*error != 0) OpenFileOSError = remembered;
    } else {
      OpenFileOSError = remembered;
    }
  }
  // A nonzero system error means the engine open itself failed, and its mapped number replaces
  // OpenDocument's. When a later step fails, OpenFileOSError is 0 and the step's own error stands,
  // such as 806 for the version. A cancel is kept as it is.
  if (!file && OpenFileOSError != 0 && *error != kCancelled) {
    SetFileErrorParams(OpenFileOSError, spec);
    *error = MapEngineError(OpenFileOSError);
  }
  ShowErrorAlert(*error);
  return file;
}

void OpenCommand(int16_t mode) {
  FileSpec spec{};
  OSType type = 0;
  const uint16_t options = mode == kOpenHostsFirst ? kOpenDialogHostsFirst : kOpenDialogOptions;
  if (!OpenFileDialog(options, &type, &spec) || type != kDatabaseType) return;
  ErrorNumber error = 0;
  OpenChosenFile(&spec, uint8_t(mode), nullptr, &error);
}

void OpenCommandLineDocument(const char* path, Boolean print) {
  FileSpec spec{};
  PathToFileSpec(path, spec);
  const uint8_t mode = print ? kOpenPrint : kOpenNormal;
  const OSType type = DetectFileType(spec);
  // Files of another type go straight to the converter and never reach OpenChosenFile.
  if (type != kDatabaseType) {
    ConvertForeignFile(type, &spec);
    return;
  }
  ErrorNumber error = 0;
  OpenChosenFile(&spec, mode, nullptr, &error);
}

// Resolves a reference in order of cost: files already open, then answers remembered for the
// referring file, then a real open, and last the user, who is asked to locate the file. The result
// may be nil, and alerts have then been shown where the options allow them.
FileRecord* OpenReferencedFile(FileRecord* referring, const FileSpec* reference, uint8_t mode,
                               Boolean* wasOpen, uint16_t options) {
  *wasOpen = 0;
  // 1.
  if (!reference || reference->name[0] == 0) return nullptr;
  // Tested before the search of the open files, so a quiet caller gets nil for kind 4 even if that
  // file is open.
  if ((options & kRefQuiet) && reference->kind == 4) return nullptr;
  // 2.
  if (FileRecord* open = FindOpenFile(*reference, false, false)) {
    *wasOpen = 1;
    if (mode == kOpenNormal) ScriptEngine.activeFile = open;
    return open;
  }
  // 3.
  FileRecord* answer = nullptr;
  // The answer is returned as it stands, nil included. Refusals are remembered further down under
  // the same name with a nil file.
  if (referring && FindLocatedFile(referring, reference->name, &answer)) return answer;
  // 4.
  if (ReferenceOpenNesting > kMaxReferenceNesting) {
    if ((options & kRefGiveUpWhenRefused) && referring)
      RememberLocatedFile(referring, nullptr, reference->name);
    Str255 title;
    GetFileSpecTitle(reference, title);
    ParamText(title, nullptr, nullptr, nullptr);
    ShowErrorAlert(kNestedTooDeep);
    return nullptr;
  }
  // 5.
  PushPort();
  ++ReferenceOpenNesting;
  // OpenDocument may change the spec it is given, while the reference is const and is compared
  // with the final spec below.
  FileSpec spec = *reference;
  Str255 password = {0};
  if (referring) GetFileAccountText(referring, password);
  FileRecord* from = CurrentFile ? CurrentFile : referring;
  FileRecord* file = nullptr;
  Boolean openAlready = 0;
  ErrorNumber error = OpenDocument(&file, from, &spec, mode, password, 0, &openAlready, nullptr);
  if (!(error == kNotFound && (options & kRefQuiet))) {
    SetFileErrorParams(OpenFileOSError, &spec);
    ShowErrorAlert(error);
  }
  // 6.
  const Boolean capturedQuiet = ScriptEngine.running && (error == kNotFound || error == kCapturedBusy);
  if (!file && !(options & kRefQuiet) && error != kCancelled && error != kNotFoundLocated &&
      !capturedQuiet && (options & kRefLocateMissing)) {
    Str255 title;
    GetFileSpecTitle(reference, title);
    // Repeats until a file is open or the user gives up. A located file that cannot be opened
    // gives its alert and then the question again.
    for (;;) {
      ParamText(title, nullptr, nullptr, nullptr);
      PushCursor(kArrowCursor);
      DialogPtr ask = OpenDialog(kLocateDialog, kDialogShowAtOnce);
      // Starts as 1, so if the dialog cannot be made the loop goes on to the file dialog as though
      // the user had agreed.
      int16_t item = 1;
      if (ask) {
        ModalDialog(ask, &item);
        CloseDialog(ask);
      }
      FileSpec located{};
      OSType type = 0;
      const Boolean chosen = item == 1 && OpenFileDialog(kLocateDialogOptions, &type, &located);
      PopCursor();
      if (!chosen) {
        // Records the refusal with a nil file under the reference's name, for the FindLocatedFile
        // lookup above.
        if (referring) RememberLocatedFile(referring, nullptr, reference->name);
        break;
      }
      file = FindOpenFile(located, false, false);
      if (!file) {
        error = OpenDocument(&file, from, &located, mode, password, 0, &openAlready, nullptr);
        if (!file) ShowErrorAlert(error);
      }
      if (file) {
        spec = located;
        break;
      }
    }
    // 7.
    // The reference names the file it was resolved from by its key.
    if (file && referring && !SameFileSpec(spec, *reference) && FileIsLocal(referring) &&
        FileHasUserStore(referring) && !referring->readOnly) {
      UpdateFileReference(referring, spec, reference->referenceKey);
      RememberLocatedFile(referring, file, reference->name);
    }
  }
  // Volatile, so the compiler cannot drop the writes to an array that is not read again.
  volatile uint8_t* wipe = password;
  for (size_t i = 0; i < sizeof password; ++i) wipe[i] = 0;
  // 8.
  if ((mode == kOpenHidden || mode == kOpenHiddenCopy) && referring) ActivateFileMenus(referring);
  --ReferenceOpenNesting;
  PopPort();
  *wasOpen = openAlready;
  return file;
}

void OpenReferencedFile(int16_t mode) {
  Boolean wasOpen = 0;
  OpenReferencedFile(CurrentFile, &ScriptEngine.currentStep.file, uint8_t(mode), &wasOpen,
                     kRefLocateMissing | kRefGiveUpWhenRefused);
}

// A count left above 2 would make OpenReferencedFile refuse, with error 815, each reference that
// is neither open nor remembered.
void ResetReferenceOpenNesting() { ReferenceOpenNesting = 0; }
