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
#include "tb_file_dialog.h"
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

constexpr int16_t kSaveCopyTemplate = 5037;
constexpr int16_t kKindChoiceItem = 1138;
constexpr int16_t kFirstKindText = 2021;  // then 2022 and 2023, in SaveCopyKind order
constexpr int16_t kKindTextRoom = 41;
constexpr int16_t kCopyTypesEntry = 1;

// The save dialog's state while it runs: the file its names are made from, the name it
// suggests now, and the kind chosen before the last change, plus one.
struct CopyDialogState {
  FileSpec source;
  Str255 suggested;
  int16_t previousPlusOne;
};
CopyDialogState gCopyDialog{};

// The suggested name for a kind: " Clone" after the name for a clone, " Copy" otherwise.
void SuggestNameForKind(const FileSpec& target, uint8_t kind, Str255 name) {
  SuggestTargetName(target, kPromptList, kind == kCloneCopy ? kCloneSuffix : kCopySuffix, name);
}

// The save dialog: true with *target set to the chosen file.
bool AskCopyTarget(FileSpec* target) {
  Str255 prompt;
  GetIndString(prompt, kPromptList, kCreateCopyPrompt);
  gCopyDialog.source = *target;
  SuggestNameForKind(*target, CopyKindChoice, gCopyDialog.suggested);
  gCopyDialog.previousPlusOne = int16_t(CopyKindChoice + 1);
  PushHelpContext(kSaveCopyHelp);
  StdFileReply reply{};
  StdFileOptions options{SaveCopyHook, kSaveCopyTemplate, kCopyTypesEntry, nullptr};
  // An open file chosen here is refused afterwards (800), the file itself included.
  ML_StdFileCustom(kStdFileSave, prompt, gCopyDialog.suggested, kCopyFileTypes, nullptr,
                   &options, &reply);
  PopHelpContext();
  if (!reply.good) return false;
  FileSpec chosen{};
  PathToFileSpec(reply.path, chosen);
  if (chosen.kind != kLocalFileSpec) return false;
  *target = chosen;
  return true;
}

// The name the dialog suggests follows the kind, unless the user typed another.
void FollowKindWithName(void* dialog, uint8_t kind) {
  Str255 typed;
  ML_StdFileGetName(dialog, typed);
  if (!EqualString(typed, gCopyDialog.suggested, false, true)) return;
  SuggestNameForKind(gCopyDialog.source, kind, gCopyDialog.suggested);
  ML_StdFileSetName(dialog, gCopyDialog.suggested);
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

SystemDialogTracker gTracker = nullptr;

}  // namespace

void SetSystemDialogTracker(SystemDialogTracker tracker) { gTracker = tracker; }

uintptr_t SaveCopyHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  if (gTracker != nullptr) gTracker(message, wParam, dialog);
  if (message == kStdFileInitMessage) {
    for (int16_t kind = 0; kind <= kCloneCopy; ++kind) {
      Str255 text;
      if (!ML_GetTableString(GetZTToolsResourceInstance(), uint16_t(kFirstKindText + kind), text))
        text[0] = 0;
      if (text[0] >= kKindTextRoom) text[0] = kKindTextRoom - 1;  // a 41-byte buffer
      ML_StdFileAddChoice(dialog, kKindChoiceItem, text);
    }
    ML_StdFileSetChoice(dialog, kKindChoiceItem, CopyKindChoice);
    gCopyDialog.previousPlusOne = int16_t(CopyKindChoice + 1);
  } else if (message == kStdFileCommandMessage && (wParam & 0xFFFF) == uintptr_t(kKindChoiceItem) &&
             ((wParam >> 16) & 0xFFFF) == kStdFileChoiceChanged) {
    const int16_t choice = ML_StdFileGetChoice(dialog, kKindChoiceItem);
    if (choice >= 0 && choice <= kCloneCopy) {
      const int16_t before = gCopyDialog.previousPlusOne;
      CopyKindChoice = uint8_t(choice);
      gCopyDialog.previousPlusOne = int16_t(choice + 1);
      const bool wasClone = before == kCloneCopy + 1;
      if (wasClone && choice != kCloneCopy) FollowKindWithName(dialog, CopyKindChoice);
      if (!wasClone && choice == kCloneCopy) FollowKindWithName(dialog, CopyKindChoice);
    }
  }
  return 0;
}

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

Boolean SaveACopyAs(FileRecord* file, FileSpec* target, int16_t* kind, Boolean copyNow,
                    Boolean ask) {
  Boolean result = false;
  CopyKindChoice = uint8_t(*kind & 0xFF);
  bool chosen = !ask || AskCopyTarget(target);
  if (!chosen) {
    ShowErrorAlert(kCancelled);
  } else {
    result = true;
    *kind = CopyKindChoice;
    FileRecord* open = nullptr;
    if (!copyNow) {
    } else if (FindOpenFileForSpec(*target, &open)) {
      // Never over an open file, the source itself included.
      SetFileErrorParams(kCancelled, target);
      ShowErrorAlert(kTargetIsOpen);
    } else if (!FileIsLocal(file)) {
      ShowErrorAlert(kOpenedFromHost);
    } else {
      DbFlushBuffers();
      const Boolean singleUser = IsSingleUserFile(file);
      if (WaitForGuestsToClose(file)) {
        switch (CopyKindChoice) {
          case kPlainCopy: PlainCopy(file, target, singleUser); break;
          case kCompressedCopy: CompressedCopy(file, target, singleUser); break;
          case kCloneCopy: CloneFile(file, target); break;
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
