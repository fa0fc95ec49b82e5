// Clicks and keys into the active styled-text record.
#include "text_input.h"

#include "edit_session.h"
#include "error_alerts.h"
#include "layout_mode_passes.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "spelling_session.h"
#include "tb_events.h"
#include "tb_system.h"
#include "text_typing.h"

uint8_t TypingUndoKind = 0;
Boolean (*TypingCheckRunsFor)(FileRecord* file) = nullptr;

namespace {
constexpr int16_t kReturnKey = 13;
constexpr uint8_t kEscapeKeyItself = 0x35;
constexpr ErrorNumber kReadOnlyError = 201;
QTEHandle ActiveText() { return static_cast<QTEHandle>(ActiveTextEdit); }
void MarkRulers() {
  if (EditOwner != nullptr) MarkRulersDirty(EditOwner);
}
// Check-as-you-type hears the keys typed into a field or a layout text.
bool TypingChecked() { return EditKind == kEditKindField || EditKind == kEditKindLayout; }
}  // namespace

void ClickInActiveText(Point point, Boolean extend) {
  if (ActiveText() == nullptr) return;
  // The rulers' marks are drawn in XOR: hidden before the selection changes under them.
  if (EditOwner != nullptr) HideRulerPointerMarks(EditOwner);
  QTEClick(ActiveText(), point, extend);
  MarkRulers();
  TextUndoStale = 1;
}

void NoteTextChange(uint8_t kind) {
  LayoutWindowState* state = EditOwner != nullptr ? LayoutStateOf(EditOwner) : nullptr;
  const uint8_t present = state != nullptr ? state->undoKind : TypingUndoKind;
  if (!ContinuesTypingUndo(present, kind, TextUndoStale)) {
    if (EditOwner != nullptr) RecordUndoAction(EditOwner, ActiveTextEdit, kind);
  }
  // Continuing the step only updates its kind.
  if (state != nullptr) state->undoKind = kind;
  TypingUndoKind = kind;
  TextUndoStale = 0;
}

void TypeKeyInActiveText(int16_t key, uint16_t modifiers, uint8_t keyCode) {
  QTEHandle te = ActiveText();
  if (te == nullptr) return;
  if (key >= kLeftArrowKey && key <= kDownArrowKey) {
    QTEKey(te, key, modifiers, 1);
    MarkRulers();
    if (TypingChecked() && SpellingKeystrokeHook != nullptr) SpellingKeystrokeHook(uint8_t(key));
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
  if (keyCode == kEscapeKeyItself) return;
  NoteTextChange(UndoKindOfKey(key));
  // Under check-as-you-type the text is drawn once the typed word has been looked at.
  const Boolean checking = TypingChecked() && TypingCheckRunsFor != nullptr &&
                           EditOwner != nullptr && TypingCheckRunsFor(EditOwner);
  KeyIntoTextRecord(te, key, modifiers, !checking);
  if (EditKind == kEditKindField) Edit.changed = 1;
  MarkRulers();
  if (TypingChecked() && SpellingKeystrokeHook != nullptr) SpellingKeystrokeHook(uint8_t(key));
  if (checking) QTEUpdate(te);
}
