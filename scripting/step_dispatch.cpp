// The step dispatcher and the steps of layout buttons.
#include "step_dispatch.h"

#include <cstring>

#include "command_dispatch.h"
#include "dde_conversation.h"
#include "dial_phone_step.h"
#include "error_alerts.h"
#include "field_steps.h"
#include "go_to_steps.h"
#include "message_steps.h"
#include "file_record.h"
#include "menu_state.h"
#include "edit_commands.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "script_errors.h"
#include "script_step.h"
#include "send_mail_step.h"
#include "send_message_step.h"
#include "step_table.h"
#include "window_steps.h"

namespace {

ScriptState& S = ScriptEngine;

constexpr int16_t kEditMenu = 3, kModeMenu = 4;
// In the dispatcher's numbering (the step table's Sort is its item 10).
constexpr int16_t kBrowseItem = 1, kPlainPasteItem = 19, kDeleteNoAskItem = 16, kSortItem = 11;
constexpr uint8_t kDeleteRecord = 9, kGoToField = 17, kUnsort = 21, kOpenHelp = 32,
                  kCopy = 47, kPaste = 48;
constexpr uint8_t kPasteLiteral = 61, kSpeak = 66, kPerformAppleScript = 67,
                  kExitRecord = 75, kSetField = 76, kPasteResult = 77, kRefreshWindow = 80,
                  kBeep = 93, kCopyAllRecords = 98, kCopyRecord = 101, kFlushCache = 102,
                  kDeletePortalRow = 104, kUpdateLink = 96;
constexpr uint8_t kGoToRecord = 16, kGoToPortalRow = 99, kFreezeWindow = 79, kViewAs = 30;
constexpr uint8_t kToggleWindow = 31, kGoToRelatedRecord = 74, kPauseResume = 62,
                  kShowMessage = 87, kShowMessageToo = 110, kSendMessage = 57,
                  kSendDdeExecute = 64, kSendMail = 63, kDialPhone = 65;
constexpr uint8_t kGoToLayout = 6, kOmit = 25, kPerformFind = 28, kScrollWindow = 81,
                  kSetZoomLevel = 97;
constexpr uint32_t kBringToFrontBit = 1u << 6;
constexpr uint8_t kIf = 68, kElse = 69, kEndIf = 70, kLoop = 71, kExitLoopIf = 72,
                  kEndLoop = 73, kAllowUserAbort = 85, kSetErrorCapture = 86,
                  kComment = 89, kHalt = 90, kExitScript = 103;
constexpr uint32_t kPlainPasteBit = 1u << 8;
constexpr uint32_t kSelectAllBit = 1u << 12;
constexpr uint16_t kHelpCommandBase = 9216;

// The table's menu and item are a default that Paste, Delete Record and Unsort may replace. Then
// the target field is entered or the contents are selected, and the enable test and the command
// come last, so a step found unavailable may already have moved to its field.
ErrorNumber PerformMenuStep(FileRecord* file, const StepTableEntry& entry) {
  ScriptStep& step = S.currentStep;
  int16_t menu = entry.menuId, item = entry.item;
  if (step.code == kPaste && (step.options & kPlainPasteBit)) {
    menu = kEditMenu;
    item = kPlainPasteItem;
  } else if (step.code == kDeleteRecord && (step.options & kStepNoDialog)) {
    menu = kModeMenu;
    item = kDeleteNoAskItem;
  } else if (step.code == kUnsort) {
    // The Sort command knows the Unsort step by the current step code.
    step.options |= kStepNoDialog;
    menu = kModeMenu;
    item = kSortItem;
  }
  // This runs before the enable test so that the test judges the state the command will work in.
  // An error here ends the step, which keeps the command from acting on some other field.
  if (step.options & kStepTargetField) {
    const ErrorNumber result = GoToFieldStep(file);
    if (result != kNoError) return result;
  } else if ((step.options & kSelectAllBit) && (TextEditActive() || step.code == kGoToField)) {
    // Used when the step names no target field: the contents of the current edit are selected.
    // With no edit under way the option is passed over, except for Go to Field.
    SelectAllContents(file, 0);
  }
  if (step.code == kOpenHelp) {
    // Help goes by command id, the base plus the item, so item 2 is sent as 9218. It returns
    // before the enable test below.
    HandleCommandId(uint16_t(kHelpCommandBase + item));
    return kNoError;
  }
  if (!IsCommandEnabled(file, menu, item)) return kStepUnavailable;
  DoMenuCommand(file, menu, item);
  return kNoError;
}

// Takes the steps whose table entry has no menu. The routines are handed at most the file and a
// flag, while the step's code, options and parameters stay in ScriptEngine.currentStep, which
// therefore has to be filled before the call.
ErrorNumber PerformEngineStep(FileRecord* file) {
  switch (S.currentStep.code) {
    case 1: return PerformScriptStep(file);
    case kIf: return IfStep(file);
    case kElse: return ElseStep();
    case kEndIf:
    case kComment: return kNoError;
    case kLoop: return LoopStep();
    case kExitLoopIf: return ExitLoopIfStep(file);
    case kEndLoop: return EndLoopStep();
    // Halting and leaving the script give no result of their own here, so both count as
    // successful.
    case kHalt: HaltScript(); return kNoError;
    case kExitScript: ExitLoopOrScript(1); return kNoError;
    case kAllowUserAbort: return AllowUserAbortStep();
    case kSetErrorCapture: return SetErrorCaptureStep();
    case kGoToField:
    case kExitRecord: return GoToFieldStep(file);
    case kSetField: return SetFieldStep(file);
    case kPasteResult: return PasteResultStep(file);
    case kPasteLiteral: return PasteLiteralStep(file);
    case kDeletePortalRow: return DeletePortalRowStep(file);
    case kUpdateLink: return UpdateLinkStep(file);
    case kCopyRecord: return CopyRecordStep(file, 0);
    case kCopyAllRecords: return CopyRecordStep(file, 1);
    case kBeep: return BeepStep();
    case kFlushCache: return FlushCacheStep();
    // Not available on this platform.
    case kSpeak:
    case kPerformAppleScript: return kStepUnavailable;
    case kGoToLayout: return GoToLayoutStep(file);
    case kGoToRecord: return GoToRecordStep(file);
    case kGoToPortalRow: return GoToPortalRowStep(file);
    case kOmit: return OmitStep(file);
    case kPerformFind: return PerformFindStep(file);
    case kScrollWindow: return ScrollWindowStep(file);
    case kSetZoomLevel: return SetZoomLevelStep(file);
    case kFreezeWindow: return FreezeWindowStep(file);
    case kViewAs: return ViewAsStep(file);
    case kToggleWindow: return ToggleWindowStep(file);
    case kGoToRelatedRecord: return GoToRelatedRecordStep(file);
    case kPauseResume: return PauseResumeStep(file);
    case kShowMessage:
    case kShowMessageToo: return ShowMessageStep(file);
    case kSendMessage: return SendMessageStep(file);
    case kSendDdeExecute: return SendDdeExecuteStep(file);
    case kSendMail: return SendMailStep(file);
    case kDialPhone: return DialPhoneStep(file);
    case kRefreshWindow:
      return RefreshWindow(file, (S.currentStep.options & kBringToFrontBit) != 0);
    default: return kStepNotBuilt;  // the steps still to come
  }
}

}  // namespace

ErrorNumber PerformCurrentStep(FileRecord* file) {
  ScriptStep& step = S.currentStep;
  // This copy outlives the step: DispatchScriptStep zeroes currentStep.code afterwards but leaves
  // currentStepCode.
  S.currentStepCode = step.code;
  if (step.code == 0) return kStepFailedSilently;
  if (file != nullptr && file->mode == kLayoutMode) {
    // Browse mode first, as a command of its own, without this step's options.
    const uint32_t options = step.options;
    step.options = 0;
    DoMenuCommand(file, kModeMenu, kBrowseItem);
    // Put back before the step itself is performed, since PerformMenuStep reads the options to
    // choose the item, the target field and the selection.
    step.options = options;
  }
  StepTableEntry entry;
  GetStepTableEntry(&entry, step.code);
  return entry.menuId != 0 ? PerformMenuStep(file, entry) : PerformEngineStep(file);
}

// The code and options are cleared after the report, so they are still set when the alert routine
// runs. The parameter areas are left as they are.
void DispatchScriptStep(FileRecord* file) {
  ShowErrorAlert(PerformCurrentStep(file));
  S.currentStep.code = 0;
  S.currentStep.options = 0;
}

// Copies the button into currentStep and dispatches it like any other step. The check for a field
// comes first, so a refused button leaves currentStep untouched.
void PerformButtonStep(FileRecord* file, const ButtonStep* button) {
  // The alert is for a step that offers option 0 while no text is being edited. Go to Field, Copy
  // and steps with a target field of their own are let through.
  if (!TextEditActive() && button->code != kGoToField && button->code != kCopy &&
      !(button->options & kStepTargetField) && StepOffersOption(button->code, 0)) {
    ShowErrorAlert(kButtonNeedsField);
    return;
  }
  ScriptStep& step = S.currentStep;
  step.code = button->code;
  step.options = button->options;
  // A length byte beyond the area is cut down to kFirstAreaMax, which bounds the copy below. The
  // area is zeroed first because it may still hold the parameter of an earlier step.
  const uint8_t length = button->params[0] > kFirstAreaMax ? kFirstAreaMax : button->params[0];
  std::memset(step.firstArea, 0, sizeof step.firstArea);
  step.firstArea[0] = length;
  std::memcpy(step.firstArea + 1, button->params + 1, length);
  DispatchScriptStep(file);
}
