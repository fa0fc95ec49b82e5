// What a step's error leads to: the triage before the next step is fetched, the
// continue/cancel alerts, and the two steps that change how errors and interruptions are
// handled. The error slots are shared by a script and its sub-scripts.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int16_t kStepCancelledAlert = 1514;
constexpr int16_t kStepFailedAlert = 1516;
constexpr int16_t kInvalidRequestAlert = 1517;
constexpr int16_t kStepAgain = 3001;  // the step asked to be performed once more

// previousError := the last error, which is cleared; then the alert the number calls for,
// or a step back for 3001. False when the script no longer runs: none runs, it is paused,
// or the user cancelled.
Boolean TriageStepError();
// The continue/cancel alert about the step just performed; Cancel halts the script. Not
// shown while user abort is off or errors are captured.
void ScriptErrorAlert(int16_t alertId);
// Allow User Abort and Set Error Capture: both read option bit 19 (On); both give 0.
int16_t AllowUserAbortStep();
int16_t SetErrorCaptureStep();
