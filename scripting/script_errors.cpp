// The triage of a step's error and the two steps of error handling.
#include "script_errors.h"

#include <initializer_list>

#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_numbers.h"
#include "script_engine.h"
#include "step_table.h"
#include "stored_record_access.h"

namespace {

// Decides what the last step's error does to the script before another step is fetched.
// TriageStepError either moves the step position back or raises an alert, which may halt the
// script, so it reports the running flag as it stands afterwards. The two steps at the end set the
// flags that keep later alerts from appearing.
ScriptState& S = ScriptEngine;

constexpr uint32_t kStepOn = 1u << 19;
constexpr int16_t kContinueItem = 1;

bool InFailedSet(int16_t code) {
  for (int16_t n : {2, 4, 100, 104, 204, 300, 600, 700, 809, 810, 814, 2013})
    if (code == n) return true;
  return false;
}

// The next fetch returns the step just performed once more.
void StepBack() {
  const uint16_t number = StepNumberOfKey(S.stepKey);
  if (number != kBeforeFirstStep && number > 0) {
    unsigned char key[256];
    key[0] = 0;
    // This places the cursor on the current step, and DbPrevKey then moves it one back. The key
    // found is big-endian, so {3, 2, 1, 4} is step 260. With no earlier step, the level is rewound
    // instead.
    DbExistsWordKey(S.stepFileNumber, int16_t(number));
    if (DbPrevKey(S.stepFileNumber, key) && key[0] == 3 && key[1] == 2) {
      SetStepKeyNumber(S.stepKey, uint16_t(key[2] << 8 | key[3]));
      return;
    }
  }
  DbRewind(S.stepFileNumber);
  SetStepKeyNumber(S.stepKey, kBeforeFirstStep);
}

}  // namespace

void ScriptErrorAlert(int16_t alertId) {
  if (S.userAbortOff || ErrorCaptureOn) return;
  Str255 name;
  StepName(name, S.currentStepCode);
  const unsigned char empty[1] = {0};
  ParamText(name, empty, empty, empty);
  if (RunAlert(alertId, 0) != kContinueItem) HaltScript();
}

Boolean TriageStepError() {
  S.previousError = ScriptLastError;
  ScriptLastError = 0;
  const int16_t code = S.previousError;
  if (code == kStepAgain) {
    if (S.running && S.scriptFile != nullptr) StepBack();
  } else if (code == 404 || code == 406) {
    ScriptErrorAlert(kInvalidRequestAlert);
  } else if (InFailedSet(code)) {
    ScriptErrorAlert(kStepFailedAlert);
  } else if (code == kCancelled) {
    ScriptErrorAlert(kStepCancelledAlert);
  }
  return S.running;
}

int16_t AllowUserAbortStep() {
  // The flag has the opposite sense of the option: On clears it.
  S.userAbortOff = (S.currentStep.options & kStepOn) == 0;
  return kNoError;
}

int16_t SetErrorCaptureStep() {
  ErrorCaptureOn = (S.currentStep.options & kStepOn) != 0;
  return kNoError;
}
