// The Save a Copy As command and its disk-space question.
#include "save_copy.h"

#include <cstring>
#include <string>

#include "copy_target.h"
#include "dialogs.h"
#include "disk_space.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "open_files.h"
#include "pending_services.h"
#include "script_engine.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

uint8_t CopyKindChoice = 0;

namespace {

constexpr int16_t kPromptList = 17;
constexpr int16_t kCreateCopyPrompt = 5;
constexpr int16_t kCopySuffix = 6;
constexpr int16_t kCloneSuffix = 4;
constexpr int16_t kSaveCopyHelp = 5037;
constexpr int16_t kDiskSpaceDialog = 6928;
constexpr ErrorNumber kTargetIsOpen = 800;
constexpr ErrorNumber kNoRoomCaptured = 809;
constexpr ErrorNumber kOpenedFromHost = 903;
constexpr char kCopyFileTypes[] =
    "Tessory Runtime Files (*.KPL;*.ZT)\0*.KPL;*.ZT\0All Files (*.*)\0*.*\0";

// The save dialog: true with spec set to the chosen file.
bool AskCopyTarget(FileSpec* spec) {
  Str255 prompt, suggested;
  GetIndString(prompt, kPromptList, kCreateCopyPrompt);
  SuggestTargetName(*spec, kPromptList, CopyKindChoice == kCloneCopy ? kCloneSuffix : kCopySuffix,
                    suggested);
  PushHelpContext(kSaveCopyHelp);
  StdFileReply reply{};
  // An open file chosen here is refused afterwards (800), the file itself included.
  ML_StdFile(kStdFileSave, prompt, suggested, kCopyFileTypes, nullptr, &reply);
  PopHelpContext();
  if (!reply.good) return false;
  FileSpec chosen{};
  PathToFileSpec(reply.path, chosen);
  if (chosen.kind != kLocalFileSpec) return false;
  *spec = chosen;
  return true;
}

// Dialog 6928 with Cancel as its default button: true for OK.
bool AskProceedWithoutRoom() {
  DialogPtr dialog = GetNewDialog(kDiskSpaceDialog, kDialogIsAlert);
  if (dialog != nullptr) {
    SetAlertIconItem(0, kNoteAlert);
    SetDialogDefaultItems(2, 2);
    ShowDialog(dialog);
  }
  AlertBeep(kNoteAlert);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
  } while (item != 1 && item != 2 && dialog != nullptr);
  DisposeDialog(&dialog);
  return item == 1;
}

}  // namespace

Boolean CheckCopyDiskSpace(FileRecord* file, const FileSpec* target) {
  char path[kFileSpecPathRoom];
  int32_t size = 0;
  if (FileSpecToPath(file->spec, path) == 0 || OSGetFileSize(path, &size) != 0) return true;
  Str255 volume;
  uint32_t bytesPerSector = 0, used = 0, freeSectors = 0;
  if (!DiskFreeSpaceOf(target, volume, &bytesPerSector, &used, &freeSectors)) return true;
  if (uint64_t(bytesPerSector) * freeSectors >= uint64_t(uint32_t(size))) return true;
  bool yes = false;
  if (!ErrorCaptureOn) yes = AskProceedWithoutRoom();
  if (!yes && ScriptEngine.running) ScriptLastError = ErrorCaptureOn ? kNoRoomCaptured : kCancelled;
  return yes;
}

Boolean SaveACopyAs(FileRecord* file, FileSpec* spec, int16_t* kind, Boolean copyNow,
                    Boolean ask) {
  Boolean result = false;
  CopyKindChoice = uint8_t(*kind & 0xFF);
  bool chosen = !ask || AskCopyTarget(spec);
  if (!chosen) {
    ShowErrorAlert(kCancelled);
  } else {
    result = true;
    *kind = CopyKindChoice;
    FileRecord* open = nullptr;
    if (!copyNow) {
    } else if (FindOpenFileForSpec(*spec, &open)) {
      // Never over an open file, the source itself included.
      SetFileErrorParams(kCancelled, spec);
      ShowErrorAlert(kTargetIsOpen);
    } else if (!FileIsLocal(file)) {
      ShowErrorAlert(kOpenedFromHost);
    } else {
      DbFlushBuffers();
      const Boolean singleUser = IsSingleUserFile(file);
      if (WaitForGuestsToClose(file)) {
        switch (CopyKindChoice) {
          case kPlainCopy: PlainCopy(file, spec, singleUser); break;
          case kCompressedCopy: CompressedCopy(file, spec, singleUser); break;
          case kCloneCopy: CloneFile(file, spec); break;
          default: break;
        }
      }
      SetFileSharing(singleUser, file);
    }
  }
  // A step that did not carry its own file keeps none from this run.
  if (!(ScriptEngine.currentStep.options & kStepStoredFile)) ScriptEngine.currentStep.file.name[0] = 0;
  return result;
}
