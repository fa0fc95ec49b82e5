// A press in a document window: a window behind comes forward; in the front window it goes
// to the status area, to the records area by mode, or to the rulers.
#include "content_clicks.h"
#include "document_input_rules.h"
#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "file_record.h"
#include "floating_windows.h"
#include "pending_services.h"
#include "port_stack.h"
#include "script_engine.h"
#include "spelling_typing.h"
#include "status_area.h"
#include "tb_events.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "window_search.h"

namespace {

// Turns a press into one action in three steps: facts about the window, the script and the point
// go into a plain struct, ChooseDocumentClick decides from that struct, and the switch carries the
// decision out. For a window that is not in front only frontWindow is worked out and the other
// facts stay zero. The script and the field editor can both veto a change of window, so selecting
// one may do nothing.
bool Inside(const Rect& r, Point p) {
  // Left and top edges count as inside, right and bottom do not: from left 0 to right 10, h = 9 is
  // in and h = 10 is out.
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

}  // namespace

Boolean BeepIfScriptPaused() {
  if (!ScriptEngine.paused) return 0;
  SysBeep(1);
  return 1;
}

Boolean SelectClickedWindow(WindowRecord* window) {
  if (!window) return 0;
  WindowRecord* front = FrontDocumentWindow();
  if (window->kind == kWindowKindDocument && window != front) {
    if (BeepIfScriptPaused()) return 0;
    // A refusal by the front file's field editor leaves the front window where it is.
    if (front && !DeactivateFieldEditor(FileRecordOfWindow(front), 1)) return 0;
  }
  SelectWindowRecord(window);
  return 1;
}

void DocumentMouseDown(WindowRecord* window, const EventRecord* event) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file || !event) return;
  DocumentClickFacts facts{};
  facts.frontWindow = window == FrontNonFloatingWindow();
  if (facts.frontWindow) {
    FocusFileWindow(file, 1);
    facts.scriptRunning = ScriptEngine.running;
    facts.oleActiveInPlace = EditOwner == file && (Edit.flags & kEditOleInPlace);
    Rect content{}, records{};
    Point origin{};
    GetWindowAreaRect(file, &content, &origin, 2);
    GetWindowAreaRect(file, &records, &origin, 3);
    facts.inContent = Inside(content, event->where);
    facts.tabOrderOrphaned = TabOrderModeOn() && !TabOrderDialogOpen();
    facts.inRecordsArea = Inside(records, event->where);
    facts.mode = file->mode;
  }
  const DocumentClick click = ChooseDocumentClick(facts);
  switch (click) {
    case DocumentClick::kSelectWindow:
      SelectClickedWindow(window);
      return;
    case DocumentClick::kCommitAndStop:
      DeactivateFieldEditor(file, 1);
      return;
    case DocumentClick::kStatusArea:
      StatusAreaClick(file, event->where);
      return;
    case DocumentClick::kBeep:
      SysBeep(1);
      return;
    case DocumentClick::kRuler:
      RulerMouseDown(file, event);
      return;
    // Both content cases leave by break, not return, so that they reach the spelling step after
    // the switch.
    case DocumentClick::kLayoutContent:
      LayoutMouseDown(file, event);
      break;
    case DocumentClick::kBrowseContent:
      BrowseMouseDown(file, event);
      break;
    case DocumentClick::kNothing:
      break;
  }
  // The click may have moved the caret: the word being typed starts again from it.
  if (TypingSpellCheckActive(file)) TrackLastTypedWord(1);
}
