// Fetching the next step, and the script's share of the idle pass.
#include "cursor_stack.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "host_guest_protocol.h"
#include "script_engine.h"
#include "script_errors.h"
#include "stored_record_access.h"
#include "step_dispatch.h"
#include "ticks.h"

namespace {

ScriptState& S = ScriptEngine;

constexpr uint8_t kScriptCursor = 3;
constexpr uint8_t kElse = 69, kEndIf = 70, kEndLoop = 73, kComment = 89;

// Tick counts wrap: a moment has passed when the signed difference says so.
bool Passed(uint32_t now, uint32_t moment) { return int32_t(now - moment) > 0; }

}  // namespace

Boolean NextScriptStep() {
  if (!TriageStepError()) return 0;
  SetCursorKind(kScriptCursor);
  for (;;) {
    if (S.scriptFile != nullptr &&
        DbNextScriptStep(S.stepFileNumber, S.stepKey, &S.currentStep, S.scriptFile)) {
      const uint8_t code = S.currentStep.code;
      // A code no step has (a damaged or foreign file) performs nothing.
      if (code < kFirstStepCode || code > kLastStepCode) continue;
      if (code != kElse && code != kEndIf && code != kEndLoop && code != kComment)
        S.activeFile = S.scriptFile;
      S.currentStepCode = code;
      return 1;
    }
    if (S.scriptFile != nullptr && S.closeWhenDone && S.scriptFile->closingScriptStarted) {
      CloseWindowCommand(S.scriptFile);
      return 0;
    }
    if (!PopScriptCallFrame()) HaltScript();
    if (!S.running) return 0;
  }
}

void ScriptIdlePass() {
  if (S.running) {
    if (InPlaceObjectActive()) return;
    const uint32_t deadline = ToolkitTicks() + kIdleTicksPerPass;
    do {
      if (!NextScriptStep()) break;
      DispatchScriptStep(S.scriptFile);
      NetworkPoll(0);
    } while (!Passed(ToolkitTicks(), deadline));
  } else if (S.paused && S.resumeDeadline != 0 && Passed(ToolkitTicks(), S.resumeDeadline)) {
    ResumeScript();
  }
}
