// Ending whatever is edited in place before a command, a mode switch, a window change, a
// scroll or a script step that must not see a half-edited field or text.
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "layout_mode_services.h"
#include "port_stack.h"
#include "record_moves.h"
#include "tb_qte.h"
#include "tb_system.h"

// The session is the program's one edit: file names the caller's window, but whatever is
// being edited is ended, whichever window owns it.
Boolean DeactivateFieldEditor(FileRecord* file, Boolean commit) {
  (void)file;
  switch (EditKind) {
    case kEditKindField:
      // Leaving the field commits its text and its record; a failed validation keeps the
      // field active and the user in it.
      if (!commit) return 1;
      return LeaveRecordEdit(1, 1, 1, nullptr);
    case kEditKindLayout:
      EndLayoutObjectEditing();
      return 1;
    case kEditKindTabOrder:
    case kEditKindSizePalette:
    case kEditKindSmallText: {
      PushPort();
      FocusActiveEdit();
      if (auto* text = static_cast<QTEHandle>(ActiveTextEdit)) {
        Rect view;
        QTEGetViewRect(text, &view);
        if (EditOwner != nullptr && EditOwner->window != nullptr)
          ML_InvalRect(EditOwner->window->window, &view);
        QTEDeactivate(text);
      }
      EndTextEditSession();
      PopPort();
      return 1;
    }
    default:
      return 1;
  }
}
