// If, Else, End If, Loop, End Loop, Exit Loop If and Perform Script. The jump keys were
// written when the script was saved; a jump key the steps level does not hold (a damaged
// or foreign file) ends the script rather than continue at an unknown step.
#include "engine_record_layer.h"
#include "open_document.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_dispatch.h"

namespace {

ScriptState& S = ScriptEngine;

// The next step fetched is the one after the step the jump key names.
ErrorNumber JumpToKey() {
  const ScriptStep& step = S.currentStep;
  const uint8_t* key = step.firstArea;
  if ((step.options & kStepJumpKey) && key[0] == 3 && key[1] == 2 &&
      DbExists(S.stepFileNumber, key)) {
    SetStepKeyNumber(S.stepKey, uint16_t(key[2] << 8 | key[3]));
    return kNoError;
  }
  HaltScript();
  return kStepFailedSilently;
}

}  // namespace

ErrorNumber IfStep(FileRecord* file) {
  Boolean truth = 0;
  const ErrorNumber result = EvaluateStepCondition(file, &truth);
  if (result != kNoError) return result;
  return truth ? kNoError : JumpToKey();
}

ErrorNumber ElseStep() { return JumpToKey(); }

ErrorNumber LoopStep() {
  // Without its record Exit Loop If would leave the whole script: report the shortage.
  return PushLoopRecord(S.currentStep.firstArea);
}

ErrorNumber EndLoopStep() { return JumpToKey(); }

ErrorNumber ExitLoopIfStep(FileRecord* file) {
  Boolean truth = 0;
  const ErrorNumber result = EvaluateStepCondition(file, &truth);
  if (result != kNoError) return result;
  if (truth) ExitLoopOrScript(0);
  return kNoError;
}

ErrorNumber PerformScriptStep(FileRecord* file) {
  if (S.running && !S.performSubScripts) return kNoError;
  // Another file's script: that file, open already or opened now (the user may locate it),
  // as the Open step opens its file.
  if (S.currentStep.options & kStepStoredFile) {
    Boolean wasOpen = 0;
    file = OpenReferencedFile(file, &S.currentStep.file, kOpenNormal, &wasOpen,
                              kRefLocateMissing | kRefGiveUpWhenRefused);
  }
  if (file == nullptr || !ActivateScriptWindow(file, 0)) return kCancelled;
  const Boolean subScripts = (S.currentStep.options & kStepSubScripts) != 0 || !S.running;
  return PerformScript(file, S.currentStep.firstArea, S.currentStep.options, 0, subScripts, 1);
}
