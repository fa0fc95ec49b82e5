/*
 * Warns the user about a file that cannot be used properly and lets him continue or leave the
 * program. AlertIfFileDamaged turns a failed result into a call of DamagedFileAlert, which names
 * the file, runs the dialog and calls QuitAfterFatalError when the user picks the exit item.
 */
#include "damaged_file.h"

#include "dialogs.h"
#include "engine_record_layer.h"
#include "frame_close.h"
#include "module_binding.h"
#include "program_halt.h"
#include "pstring.h"
#include "tb_text.h"

namespace {

constexpr int16_t kContinueItem = 1;
constexpr int16_t kExitItem = 2;
constexpr int16_t kMessageItem = 3;
constexpr int16_t kUnknownNameList = 13;
constexpr int16_t kUnknownNameItem = 46;
constexpr int16_t kDiskMessageList = 49;

// Engine codes whose message replaces the dialog's own "damaged" text.
struct DiskMessage {
  int32_t code;
  int16_t item;
};
constexpr DiskMessage kDiskMessages[] = {
    {10198, 20},  // cannot read the disk
    {10199, 19},  // cannot update the disk
    {10200, 18},  // disk or file full
};

}  // namespace

// Returns true to go on. A null fileName shows a stock name from the string list.
Boolean DamagedFileAlert(int32_t code, const char* fileName) {
  Str255 name;
  if (fileName != nullptr) {
    CStrToPStrMax(fileName, 255, name);
    MapText(name + 1, name[0], kMapWindowsToMac);
  } else {
    GetStrListItem(name, kUnknownNameList, kUnknownNameItem);
  }
  static const unsigned char kEmpty[1] = {0};
  ParamText(name, kEmpty, kEmpty, kEmpty);

  DialogPtr dialog = GetNewDialog(kDamagedFileDialog, kDialogIsAlert);
  if (dialog != nullptr) {  // item calls act on the current dialog: only on ours
    SetAlertIconItem(0, kCautionAlert);
    // Only the listed codes change the message: 10200 puts in string 18, while code 0 keeps the
    // dialog's own text.
    for (const DiskMessage& message : kDiskMessages) {
      if (message.code != code) continue;
      Str255 text;
      GetStrListItem(text, kDiskMessageList, message.item);
      SetIText(kMessageItem, text);
    }
    ShowDialog(dialog);
  }
  AlertBeep(kCautionAlert);
  int16_t item = 0;
  // Other items keep the loop running. A dialog that could not be loaded therefore counts as
  // Continue.
  do {
    ModalDialog(dialog, &item);  // a missing dialog answers item 1
  } while (item != kContinueItem && item != kExitItem);
  DisposeDialog(&dialog);

  if (item == kExitItem) {
    QuitAfterFatalError();
    return false;
  }
  return true;
}

void AlertIfFileDamaged(Boolean succeeded, FileNumber fileNumber) {
  if (succeeded) return;
  const char* name = fileNumber == kNoFileNumber ? nullptr : DbFileName(fileNumber);
  DamagedFileAlert(0, name);
}

// The order matters: the frame goes first, then the engine and the libraries, and the halt comes
// last because the cleanup must run before it.
void QuitAfterFatalError() {
  DestroyFrameForFatalExit();
  DbStopEngine();
  UnbindSpellingLibrary();
  FreeResourceLibrary();
  HaltProgram(kFatalExitCode);
}
