// Clicks and keys into the active styled-text record.
#include "text_input.h"

#include "edit_session.h"
#include "error_alerts.h"
#include "layout_mode_passes.h"
#include "pending_services.h"
#include "spelling_session.h"
#include "tb_events.h"
#include "tb_system.h"
#include "text_typing.h"

uint8_t TypingUndoKind = 0;
Boolean TextClickedSince = 0;

namespace {
constexpr int16_t kReturnKey = 13;
constexpr ErrorNumber kReadOnlyError = 201;
QTEHandle ActiveText() { return static_cast<QTEHandle>(ActiveTextEdit); }
void MarkRulers() {
  if (EditOwner != nullptr) MarkRulersDirty(EditOwner);
}
}  // namespace

void ClickInActiveText(Point point, Boolean extend) {
  if (ActiveText() == nullptr) return;
  QTEClick(ActiveText(), point, extend);
  MarkRulers();
  TextClickedSince = 1;
}

void TypeKeyInActiveText(int16_t key, uint16_t modifiers) {
  QTEHandle te = ActiveText();
  if (te == nullptr) return;
  if (key >= kLeftArrowKey && key <= kDownArrowKey) {
    QTEKey(te, key, modifiers, 1);
    MarkRulers();
    if (EditKind == kEditKindField && SpellingKeystrokeHook != nullptr) SpellingKeystrokeHook(uint8_t(key));
    return;
  }
  if (EditKind == kEditKindField && (Edit.flags & kEditReadOnly)) {
    ShowErrorAlert(kReadOnlyError);
    return;
  }
  if (key == kReturnKey && (Edit.flags & kEditReturnRefused)) {
    SysBeep(1);
    return;
  }
  const uint8_t kind = UndoKindOfKey(key);
  if (ContinuesTypingUndo(TypingUndoKind, kind, TextClickedSince)) {
    TypingUndoKind = kind;
  } else {
    if (EditOwner != nullptr) RecordUndoAction(EditOwner, nullptr, kind);
    TypingUndoKind = kind;
  }
  TextClickedSince = 0;
  KeyIntoTextRecord(te, key, modifiers, 1);
  if (EditKind == kEditKindField) Edit.changed = 1;
  MarkRulers();
  if (EditKind == kEditKindField && SpellingKeystrokeHook != nullptr) SpellingKeystrokeHook(uint8_t(key));
}
