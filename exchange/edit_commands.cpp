// Cut, Copy, Paste, Clear and Select All of the Edit menu.
#include "edit_commands.h"

#include <cstring>

#include "container_clipboard.h"
#include "container_input.h"
#include "content_view.h"
#include "cursor_stack.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "layout_clipboard.h"
#include "layout_clicks.h"
#include "layout_window_state.h"
#include "object_creation.h"
#include "part_view.h"
#include "pending_services.h"
#include "port_stack.h"
#include "records_as_text.h"
#include "script_engine.h"
#include "selection_operations.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_scrap.h"
#include "text_format_compare.h"
#include "text_input.h"
#include "undo.h"

namespace {
// Carries out the Edit menu commands on whatever is active. Cut, Copy, Paste and Select All try a
// text edit first, then a container field, then the mode of the file; Clear looks at Layout mode
// before the container. What is active is read from shared globals (ActiveTextEdit, EditActivity,
// EditKind, Edit, EditOwner), while file matters when no edit takes the command. Changes to text
// run between BeginFieldChange and EndFieldChange, and Cut and Paste record their undo before
// that.
constexpr uint8_t kUndoCut = 6, kUndoPaste = 7, kUndoClear = 8;
constexpr ErrorNumber kReadOnly = 201;
constexpr int32_t kWholeText = 64000;
constexpr uint8_t kPointerKind = 10;

QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }
bool TextActive() { return Text() != nullptr && EditActivity != kEditContainer; }
bool ContainerActive() { return EditActivity == kEditContainer && EditKind == kEditKindField; }
// Applies to fields only; a layout text object is never read-only here.
bool ReadOnly() { return EditKind == kEditKindField && (Edit.flags & kEditReadOnly) != 0; }
FileRecord* ContainerHolder() {
  return Edit.containerFile != nullptr ? Edit.containerFile : EditOwner;
}
bool ContainerHoldsValue() { return Edit.containerKey[0] != 0; }

// The destructor takes the wait cursor off on every way out, including the early return in
// PasteCommand.
struct Busy {
  Busy() { PushCursor(kWaitCursor); }
  ~Busy() { PopCursor(); }
};

void CopyText() {
  if (EditActivity == kEditButtons || EditActivity == kEditPopUpMenu) {
    // A value-list control's field: its whole text, drawn as it was.
    const Boolean drawing = QTEGetEditDraw(Text());
    // Drawing is off while the selection grows, and then goes back to its earlier setting, which
    // may itself have been off. A running script keeps its own selection, so only that part is
    // copied.
    QTESetEditDraw(Text(), 0);
    if (!ScriptEngine.running) QTESetSelect(Text(), 0, kWholeText);
    QTECopy(Text());
    QTESetEditDraw(Text(), drawing);
  } else {
    QTECopy(Text());
  }
  // Has to follow the copy, because it reads the styles just put on the clipboard.
  PutTextStyleScrap();
}
}  // namespace

void PutTextStyleScrap() {
  if (EditKind != kEditKindField || EditOwner == nullptr) return;
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  if (description == nullptr) return;
  Handle styles = NewHandle(0);
  if (styles == nullptr) return;
  // Without style data on the clipboard there is nothing to compare and no mask is added.
  if (ML_GetScrap(styles, MakeResType('s', 't', 'y', 'l')) > 0) {
    TextFormat format = description->format;
    const LayoutWindowState* state = LayoutStateOf(EditOwner);
    const uint16_t mask = CompareTextWithFormat(EditOwner, styles, nullptr, &format, &Edit.object,
                                                state ? state->layoutSlot : -1, 0);
    ML_PutScrap(2, MakeResType('Z', 'T', 'S', 'T'), &mask);  // memory order
  }
  DisposeHandle(styles);
}

void PutObjectDescriptor(FileRecord* file) {
  // The descriptor is the OLE support library's to make; without it none is offered.
  (void)file;
}

void CutCommand(FileRecord* file, Boolean) {
  Busy busy;
  // Emptied before anything is tested, so a Cut that finds nothing to act on still loses the old
  // contents.
  ML_ZeroScrap();
  if (TextActive()) {
    if (ReadOnly()) {
      // A field that may not change is copied from, never cut.
      CopyText();
      ShowErrorAlert(kReadOnly);
    } else {
      // Recorded while the text is still whole; after QTECut the old state would be gone.
      RecordUndoAction(EditOwner, ActiveTextEdit, kUndoCut);
      BeginFieldChange();
      QTECut(Text());
      EndFieldChange();
      PutTextStyleScrap();
    }
  } else if (ContainerActive()) {
    // The field is emptied only when its value has reached the clipboard; a failed copy or an
    // empty field leaves it alone and sets the undo kind to 0.
    if (ContainerHoldsValue() && CopyContainerValue(ContainerHolder(), kContainerFieldClass, Edit.containerKey)) {
      // Emptying records the Cut for undo, with the value kept.
      ShowErrorAlert(ClearContainerField(kUndoCut));
    } else {
      SetUndoKind(EditOwner, 0);
    }
  } else if (file != nullptr && file->mode == kLayoutMode) {
    // Objects are deleted only after a successful copy, so a failure loses nothing. The undo kind
    // is set after the deletion, so Cut is the one that stays.
    if (CopySelectionToClipboard(file)) {
      DeleteSelectedObjects(file);
      SetUndoKind(file, kUndoCut);
    }
  }
  PutObjectDescriptor(file);
}

void CopyCommand(FileRecord* file, Boolean alternate) {
  Busy busy;
  ML_ZeroScrap();
  if (TextActive()) {
    CopyText();
  } else if (ContainerActive()) {
    // An empty container copies nothing, and the clipboard stays empty.
    if (ContainerHoldsValue()) CopyContainerValue(ContainerHolder(), kContainerFieldClass, Edit.containerKey);
  } else if (file != nullptr) {
    switch (file->mode) {
      case kBrowseMode:
      case kFindMode:
        CopyRecordsAsText(file, alternate);
        break;
      case kLayoutMode:
        CopySelectionToClipboard(file);
        break;
      default:
        CopyPreviewPage(file);
        break;
    }
  }
  PutObjectDescriptor(file);
}

void PasteCommand(FileRecord* file, Boolean alternate) {
  Busy busy;
  if (TextActive()) {
    if (ReadOnly()) {
      ShowErrorAlert(kReadOnly);
      return;
    }
    RecordUndoAction(EditOwner, ActiveTextEdit, kUndoPaste);
    // Find mode pastes unstyled whichever form of the command is used.
    const bool styled = !alternate && !(EditOwner != nullptr && EditOwner->mode == kFindMode);
    QTETextStyle style{};
    if (styled) {
      int32_t start = 0, end = 0;
      // The style at the start of the selection is fetched before the paste replaces that text.
      QTEGetSelect(Text(), &start, &end);
      int16_t height = 0, ascent = 0;
      QTEGetStyle(Text(), start, &style, &height, &ascent);
    }
    BeginFieldChange();
    QTEStylPaste(Text(), styled ? &style : nullptr, styled);
    EndFieldChange();
  } else if (ContainerActive()) {
    PasteIntoContainerField(EditOwner, alternate);
  } else if (file != nullptr && file->mode == kLayoutMode) {
    PasteIntoLayout(file, alternate);
  }
}

void ClearCommand(FileRecord* file, uint8_t undoKind) {
  // Deleting layout objects does not use undoKind; the value matters only for the edit below,
  // where 0 stands for a plain Clear.
  if (file != nullptr && file->mode == kLayoutMode && !TextActive()) {
    DeleteSelectedObjects(file);
    return;
  }
  if (EditActivity == kEditNone) return;
  BeginFieldChange();
  const int16_t error = ClearFieldSelection(undoKind != 0 ? undoKind : kUndoClear, 0);
  EndFieldChange();
  // Shown after EndFieldChange, so the change is closed before an alert can appear.
  ShowErrorAlert(error);
}

void SelectAllContents(FileRecord* file, Boolean alternate) {
  if (TextActive()) {
    FocusActiveEdit();
    const bool quiet = (EditOwner != nullptr && ContentViewOf(EditOwner) != nullptr &&
                        ContentViewOf(EditOwner)->contentPending) ||
                       EditActivity == kEditPopUpMenu;
    // The earlier setting is kept so that a quiet selection puts back what it found.
    const Boolean drawing = QTEGetEditDraw(Text());
    if (quiet) QTESetEditDraw(Text(), 0);
    QTESetSelect(Text(), 0, kWholeText);
    if (quiet) QTESetEditDraw(Text(), drawing);
    if (EditOwner != nullptr) MarkRulersDirty(EditOwner);
    TextUndoStale = 1;
  } else if (ContainerActive()) {
    // No real event stands behind the menu command, so ContainerAction gets a zeroed one.
    EventRecord none;
    std::memset(&none, 0, sizeof none);
    ContainerAction(&none);
  } else if (file != nullptr && file->mode == kLayoutMode) {
    FocusFileWindow(file, 4);
    DeselectPart(file);
    Boolean keep = 0;
    LayoutTool(file, &keep);
    // The alternate form's preference of kinds is not kept yet: every object.
    const uint8_t kind = alternate ? kPointerKind : ToolCreationKind(file);
    // The tool's kind becomes one bit of a 16-bit mask, and a kind of 16 or more has no bit there.
    // Kind 3 gives 0x08, which the next line widens to 0x18, taking in kind 4.
    uint16_t mask = kind == kPointerKind || kind >= 16 ? 0 : uint16_t(1u << kind);
    if (mask & 0x18) mask |= 0x18;  // rectangles and rounded rectangles together
    SelectObjectsByType(file, -1, 1, 1, mask);
    // Comes after the tool's kind has been read, since switching to the pointer first would lose
    // it.
    if (!keep) SelectLayoutTool(file, kPointerTool, 0);
    SelectionChanged(file, 1, 0);
  }
}
