// The editing record's error procedure in its window.
#include "edit_session.h"
#include "layout_mode_passes.h"
#include "layout_mode_services.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "shared_text_edit.h"
#include "text_edit_callbacks.h"

namespace {
constexpr uint8_t kUndoKindTyping = 1;
}  // namespace

// A layout text grown past its height limit takes back the last action unless it was
// typing, leaves no undo and ends the text's editing; not while the window is in the
// middle of an action (an undo replaying into the text runs to its end). The rest as
// EditingTextError.
void EditingTextErrorInWindow(QTEHandle te, int16_t code) {
  if (code != kQTEErrTooTall || EditKind != kEditKindLayout || EditOwner == nullptr) {
    EditingTextError(te, code);
    return;
  }
  LastTextEditError = code;
  LayoutWindowState* state = LayoutStateOf(EditOwner);
  if (state->undoRunning != 0) return;
  if (state->undoKind != kUndoKindTyping) PerformUndo(EditOwner);
  RecordUndoAction(EditOwner, nullptr, 0);
  EndLayoutObjectEditing();
}
