// The Open File dialog: a file of the program, a new name, a file of a host or a foreign file
// converted into a new database file.
#include "open_file_dialog.h"

#include <cstring>

#include "app_globals.h"
#include "dialogs.h"
#include "engine.h"
#include "error_alerts.h"
#include "file_type_detection.h"
#include "help_ids.h"
#include "host_guest_protocol.h"
#include "hosts_dialog.h"
#include "import_types.h"
#include "open_files.h"
#include "pending_services.h"
#include "preferences.h"
#include "remote_administration.h"
#include "script_engine.h"
#include "tb_file_dialog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_winui.h"

OpenFileDialogState OpenFileDialogNow{0, 2, {}, kOpenChoseNothing};

namespace {

constexpr OSType kDatabaseType = MakeResType('Z', 'T', 'D', 'B');
constexpr int16_t kOpenFileTemplate = 4000;
// The templates' titles (the system would put its own in their place).
constexpr uint8_t kOpenFileTitle[] = "\x09Open File";
// The first byte is the Pascal length: 0x19 is 25, the number of characters in the text. Changing
// the wording means changing this byte as well.
constexpr uint8_t kOpenNewOrExistingTitle[] = "\x19Open New or Existing File";
constexpr int16_t kOpenNewOrExistingTemplate = 4002;
constexpr int16_t kDatabaseFilters = 4;
constexpr int16_t kImportFilters = 31;
constexpr int16_t kHostsButton = 1034;
constexpr int16_t kTypeList = 1136;
constexpr uint8_t kOpenStep = 33;
constexpr ErrorNumber kCannotHost = 4000;
// Where the program's file dialogs go: centred for their 348-pixel width, 82 from the top.
constexpr int16_t kFileDialogWidth = 348;
constexpr int16_t kFileDialogTop = 82;

FileDialogTracker gTracker = nullptr;

}  // namespace

// A FILTER_LIST of the resource library as the common dialog takes it (pairs of
// zero-terminated texts and a final zero), always ending in two zeros; false when the
// resource cannot be had.
bool LoadFilterText(int16_t id, char* text, size_t room) {
  Handle list = ML_GetNamedTypeResource(nullptr, "FILTER_LIST", id);
  // On this exit text is left untouched, so a caller must not pass it on after false.
  if (list == nullptr) return false;
  size_t n = 0;
  if (*list != nullptr) {
    const size_t size = size_t(MemGetHandleSize(list));
    // Two bytes of the room stay reserved for the closing zeros, so a longer list is cut: with the
    // dialog's 2048-byte buffer at most 2046 bytes are copied. An empty resource leaves n at 0,
    // which yields two zeros and false.
    n = size < room - 2 ? size : room - 2;
    std::memcpy(text, *list, n);
  }
  ML_ReleaseResource(list);
  text[n] = 0;
  text[n + 1] = 0;
  return n > 0;
}

void PlaceFileDialog(StdFileOptions* options) {
  int16_t width = 0, height = 0;
  ML_ScreenSize(&width, &height);
  // A screen 1024 pixels wide gives (1024 - 348) / 2 = 338; one no wider than the dialog gives 0
  // instead of a negative position.
  options->left = int16_t(width > kFileDialogWidth ? (width - kFileDialogWidth) / 2 : 0);
  options->top = kFileDialogTop;
}

namespace {

// A spec that yields no path counts as not existing, the same as a path with no file behind it.
bool Exists(const FileSpec& spec) {
  char path[kFileSpecPathRoom];
  return FileSpecToPath(spec, path) > 0 && OSExists(path);
}

// The Hosts button: the network is started when it is not running; the Hosts dialog on the
// dialog's spec, which ends the file dialog when a hosted file was chosen.
void HostsButton(void* dialog) {
  // Starts as an empty Pascal string, so ParamText gets a valid text even if the failed start
  // wrote no message.
  Str255 message = {0};
  if (!NetworkUp) NetworkUp = NetworkStart(message);
  if (!NetworkUp) {
    ParamText(message, NetworkProtocol, nullptr, nullptr);
    ShowErrorAlert(kCannotHost);
    return;
  }
  // The choice travels through the shared hostSpec, not through the file dialog's reply;
  // OpenFileDialog picks it up there in its step 9.
  if (HostsDialog(&OpenFileDialogNow.hostSpec)) ML_StdFileEnd(dialog);
}

}  // namespace

void SetFileDialogTracker(FileDialogTracker tracker) { gTracker = tracker; }

void TrackFileDialogMessage(uint32_t message, uintptr_t flag, void* dialog) {
  if (gTracker != nullptr) gTracker(message, flag, dialog);
}

uintptr_t OpenFileHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  TrackFileDialogMessage(message, wParam, dialog);
  if (message != kStdFileCommandMessage) return 0;
  // A command message packs two values in wParam: the control's number in the low 16 bits and the
  // notification code in the high 16.
  const uintptr_t item = wParam & 0xFFFF, notice = (wParam >> 16) & 0xFFFF;
  if (item == uintptr_t(kHostsButton)) {
    HostsButton(dialog);
  } else if (item == uintptr_t(kTypeList) && notice == kStdFileChoiceChanged) {
    const int16_t choice = ML_StdFileGetChoice(dialog, kTypeList);
    // A negative answer means no entry is selected; the last valid index is then kept.
    if (choice >= 0) OpenFileDialogNow.typeIndex = choice;
  }
  return 0;
}

// The choice is built up in work and reaches *spec only in step 11, so a cancelled dialog leaves
// the caller's spec as it was. *type has no such protection: it may already have been set to the
// database type when false comes back.
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec, Boolean* isNew) {
  // 1.
  if (isNew) *isNew = false;
  OpenFileDialogState& now = OpenFileDialogNow;
  now.result = kOpenChoseNothing;
  now.options = options;
  const bool importTypes = options & kOpenFileImportTypes;
  if (importTypes)
    now.typeIndex = IndexForFileType(*type);
  else
    *type = kDatabaseType;
  Boolean chosen = false;
  FileSpec work = *spec;
  // While the network is down this option has no effect: the ordinary file dialog runs, and its
  // Hosts button can start the network.
  if ((options & kOpenFileHostsAtOnce) && NetworkUp) {
    // 2.
    chosen = HostsDialog(&work);
    *type = kDatabaseType;
  } else {
    // 3.
    work.kind = kNoFileSpec;
    work.remote.zone[0] = 0;
    work.remote.hostAddress[1] = 0;
    work.remote.hostName[0] = 0;
    // Handing over the emptied spec makes the kind test in step 9 reliable: hostSpec is remote
    // there only if the Hosts dialog filled it during this run, not from an earlier call.
    now.hostSpec = work;
    // 4.
    const int16_t templateId = (options & kOpenFileNewNames) ? kOpenNewOrExistingTemplate : kOpenFileTemplate;
    char filters[2048];
    const bool haveList =
        LoadFilterText(importTypes ? kImportFilters : kDatabaseFilters, filters, sizeof filters);
    // The dialog counts filters from 1 and typeIndex from 0, hence the + 1: index 2 preselects the
    // third filter. Without the importable types the first filter is always preselected.
    StdFileOptions dialogOptions{OpenFileHook, templateId,
                                 int16_t(importTypes ? now.typeIndex + 1 : 1), nullptr};
    if (options & kOpenFileNewNames) dialogOptions.flags = kStdFileNewNames;
    PlaceFileDialog(&dialogOptions);
    StdFileReply reply{};
    PushHelpContext(uint16_t(templateId));
    const uint8_t* title = (options & kOpenFileNewNames) ? kOpenNewOrExistingTitle : kOpenFileTitle;
    ML_StdFileCustom(kStdFileOpen, title, nullptr, haveList ? filters : nullptr, nullptr,
                     &dialogOptions, &reply);
    PopHelpContext();
    // 5.
    if (reply.good) {
      FileSpec picked{};
      PathToFileSpec(reply.path, picked);
      // A path that does not turn into a local spec counts as no choice, which lets step 9 look at
      // hostSpec instead.
      chosen = picked.kind == kLocalFileSpec;
      if (chosen) {
        work = picked;
        // The two host results were set by the Hosts dialog while the file dialog ran and must not
        // be overwritten by the new-file result.
        if ((options & kOpenFileNewNames) && now.result != kOpenChoseHostedFile &&
            now.result != kOpenChoseHostToAdminister && !Exists(work))
          now.result = kOpenChoseNewFile;
      }
    }
    if (chosen) {
      // 6.
      bool convert = false;
      *type = kDatabaseType;
      // Without a loaded list the user had no types to pick from, so the index is not consulted.
      // Index 1, the program's own files, needs no conversion; a higher index is the user's word
      // for the type and is taken without looking into the file; only index 0 calls for detection,
      // and a new name has no content to detect.
      if (haveList && importTypes && now.typeIndex != 1) {
        if (now.typeIndex > 1) {
          convert = true;
        } else if (now.result != kOpenChoseNewFile) {
          const OSType detected = DetectFileType(work);
          convert = detected != kDatabaseType;
          if (convert) *type = detected;
        }
      }
      // 7.
      if (convert) {
        // Index 0 keeps the type detected in step 6; a higher index, such as 5, gets its type from
        // the table.
        if (now.typeIndex > 0) *type = FileTypeForIndex(now.typeIndex);
        if (!(options & kOpenFileKeepForeign)) {
          // A failed conversion turns the whole call into no choice. After a successful one the
          // caller sees a plain database file, with work passed by address so that it can name the
          // new file.
          chosen = ConvertForeignFile(*type, &work) != nullptr;
          if (chosen) *type = kDatabaseType;
        }
      }
      // 8.
      if (isNew) *isNew = now.result == kOpenChoseNewFile;
    } else if (now.hostSpec.kind == kRemoteFileSpec) {
      // 9.
      chosen = true;
      work = now.hostSpec;
      *type = kDatabaseType;
    }
  }
  // 10.
  if (!chosen && ScriptEngine.running && ScriptEngine.currentStep.code == kOpenStep)
    ScriptLastError = kCancelled;
  // 11.
  if (chosen) {
    *spec = work;
    // The user has just picked this name afresh, so what open files remember about where it was
    // located is dropped.
    ForgetLocatedFileEverywhere(spec->name);
  }
  // 12.
  if (now.result == kOpenChoseHostToAdminister) {
    // Administration is completed here, and false goes back so that the caller does not try to
    // open the host as a file.
    RemoteAdministration(work.remote.hostAddress, work.remote.hostName);
    chosen = false;
  }
  // 13.
  now.options = 0;
  return chosen;
}

Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec) {
  return OpenFileDialog(options, type, spec, nullptr);
}
