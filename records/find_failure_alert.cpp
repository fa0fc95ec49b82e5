// The alert after a find that found nothing: modify the request, cancel, or continue a
// script.
#include "dialogs.h"
#include "error_alerts.h"
#include "record_layer_services.h"
#include "script_engine.h"

namespace {

constexpr int16_t kFindFailureDialog = 1585;
constexpr int16_t kModifyFindItem = 1;
constexpr int16_t kCancelItem = 2;
constexpr int16_t kContinueItem = 3;
constexpr int16_t kFindMessageList = 49;
constexpr int16_t kNoRecordsMatch = 3;
constexpr int16_t kNoValidCriteria = 4;
constexpr int16_t kViewMenu = 3;
constexpr int16_t kFindModeItem = 5;
constexpr int16_t kScriptPausedForFind = 3001;

int16_t RunFindFailureDialog(int16_t messageIndex) {
  SetAlertTextFromList(kFindMessageList, messageIndex);
  DialogPtr dialog = GetNewDialog(kFindFailureDialog, kDialogIsAlert);
  if (dialog != nullptr) {  // item calls act on the current dialog: only on ours
    SetAlertIconItem(0, kCautionAlert);
    // Continue is offered only while a script is running, and Cancel is taken away when that
    // script has user abort off.
    if (!ScriptEngine.running) HideDialogItemAway(dialog, kContinueItem);
    if (ScriptEngine.running && ScriptEngine.userAbortOff) HideDialogItemAway(dialog, kCancelItem);
    ShowDialog(dialog);
  }
  AlertBeep(kCautionAlert);
  int16_t item = 0;
  do ModalDialog(dialog, &item);  // a missing dialog answers item 1
  while (item < kModifyFindItem || item > kContinueItem);
  DisposeDialog(&dialog);
  return item;
}

}  // namespace

// The answer comes back in the two flags: Modify gives stopped false and modify true, Cancel
// leaves both true, and Continue leaves stopped true and modify false. With error capture on no
// dialog appears, and the result is the same as for Continue.
void AskFindFailure(FileRecord* file, int16_t messageIndex, Boolean* stopped, Boolean* modify) {
  *stopped = true;
  *modify = false;
  const int16_t item = ErrorCaptureOn ? kContinueItem : RunFindFailureDialog(messageIndex);
  switch (item) {
    case kModifyFindItem:
      if (ScriptEngine.running) {
        // The menu command runs before the script is paused, and the error is set last, so it is
        // the value left when this case ends. Without a running script only the flags change.
        DoMenuCommand(file, kViewMenu, kFindModeItem);
        PauseScript();
        SetScriptLastError(kScriptPausedForFind);
      }
      *modify = true;
      *stopped = false;
      break;
    case kCancelItem:
      *modify = true;
      if (ScriptEngine.running) HaltScript();
      break;
    default:
      // Message 3 sets error 401, message 4 sets 400, and any other index sets -1.
      SetScriptLastError(messageIndex == kNoRecordsMatch    ? 401
                         : messageIndex == kNoValidCriteria ? 400
                                                            : -1);
      break;
  }
}
