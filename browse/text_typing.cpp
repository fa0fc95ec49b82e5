// Typing into a text record.
#include "text_typing.h"

#include "app_globals.h"
#include "tb_system.h"

uint8_t UndoKindOfKey(int16_t key) {
  if (key == 127 || key == 8) return kUndoDeleting;
  if (key == 27) return kUndoClearing;
  return kUndoTyping;
}

Boolean ContinuesTypingUndo(uint8_t presentKind, uint8_t newKind, Boolean clickedSince) {
  bool typingKind = presentKind == kUndoTyping || presentKind == kUndoDeleting ||
                    presentKind == kUndoClearing;
  // A step of another kind, or a click since the last key, makes the key open a new undo step.
  if (!typingKind || clickedSince) return 0;
  // Just this order splits the step: typing after a Clear, or Clear after Delete, still continues
  // the present one.
  if (presentKind == kUndoTyping && newKind == kUndoClearing) return 0;
  return 1;
}

void KeyIntoTextRecord(QTEHandle te, int16_t key, uint16_t modifiers, Boolean immediate) {
  ML_StopTimer(FrameWindow, kIdleTimerId);
  QTEKey(te, key, modifiers, immediate);
  ML_StartTimer(FrameWindow, kIdleTimerId, kIdleTimerMs);
}
