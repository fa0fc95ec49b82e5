/*
 * Turns the current globals and the caller's facts into verdicts that the caller must carry out.
 * Asking can have effects: two of the checks may end field editing on the way. A refused
 * activation arms ClickIgnoreCount, and the notices that follow count it down.
 * LastOutsidePressTick is only read here, so recording a press is left to the caller.
 */
#include "document_window_rules.h"

#include "document_tables.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"

WindowRecord* ActiveDocumentWindow = nullptr;
Boolean DocumentClosingFlag = 0;
uint32_t LastOutsidePressTick = 0;
int16_t ClickIgnoreCount = 0;

Boolean SystemCommandRefused(FileRecord* file, uint16_t command) {
  const bool switching = command == kScNextWindow || command == kScPrevWindow;
  if (!switching && command != kScMinimize) return 0;
  if (ModelessDialog) return 1;
  if (switching && (OpenWindowCount <= 1 || ScriptEngine.running || ScriptEngine.paused)) return 1;
  // The commit attempt comes last, so a command refused for another reason leaves the field being
  // edited alone.
  return DeactivateFieldEditor(file, 1) ? 0 : 1;
}

ActivationStep DocumentActivationStep(const WindowRecord* self, const WindowRecord* losing) {
  if (ClickIgnoreCount != 0) {
    // From a count of 3, the next notice gives kReactivateLoser and leaves 2, two more give
    // kIgnored, and the fourth is judged afresh.
    const bool first = ClickIgnoreCount == kIgnoredActivationNotices;
    --ClickIgnoreCount;
    return first ? ActivationStep::kReactivateLoser : ActivationStep::kIgnored;
  }
  if (self == losing && (EditActivity == 2 || EditActivity == 5) &&
      !DeactivateFieldEditor(FileRecordOfWindow(self), 1)) {
    ClickIgnoreCount = kIgnoredActivationNotices;
    return ActivationStep::kRefused;
  }
  return ActivationStep::kProceed;
}

Boolean OutsidePressIgnored(Boolean outside, Boolean leftButtonUp, uint32_t now) {
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ticks,
  // still within 60.
  return outside && leftButtonUp && uint32_t(now - LastOutsidePressTick) <= kOutsidePressTicks;
}

HitTestRoute DocumentHitTestRoute(const HitTestFacts& f, uint32_t now) {
  if (OutsidePressIgnored(f.frontExists && f.outside, !f.leftDown, now)) return HitTestRoute::kNowhere;
  if (f.scriptPaused) return f.self ? HitTestRoute::kDefaultNoMinimise : HitTestRoute::kNowhere;
  // A press while a drag scrolls belongs to the drag: nothing is committed or recorded.
  if (!f.leftDown || f.dragUnderWay || !f.frontExists) return HitTestRoute::kDefault;
  if (!f.outside || f.popUpTracked) return HitTestRoute::kDefault;
  // A press leaving the front window must leave its field committed first.
  if (f.scriptRunning || f.modelessDialog) return HitTestRoute::kTakeTick;
  return HitTestRoute::kCommit;
}
